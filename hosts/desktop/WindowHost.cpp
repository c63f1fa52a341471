/*
 * Runs the game in an SDL window. runWindow() opens the window and its GL context, creates the
 * renderer, launches a session and then loops: EventPump passes input and window changes to the
 * session, a script may issue its next commands, measured real time is turned into fixed steps,
 * and one frame is drawn and shown. The session, the prompt and the script all work within this
 * one loop, so a script's waits count game steps, not wall-clock time. Objects are declared so
 * that they are destroyed in reverse order of need: session, renderer, then GL context and window.
 */
#include "hosts/desktop/WindowHost.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/mixer/MixerAudio.h"
#include "engine/base/Log.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/scene/Director.h"
#include "hosts/desktop/HostSession.h"
#include "hosts/desktop/PurchaseOverlay.h"
#include "hosts/desktop/ScriptRunner.h"

namespace host {
namespace {

constexpr double kStep = 1.0 / 60.0;
// Limits the steps run for one drawn frame; four cover about 67 ms.
constexpr int kMaxCatchUpSteps = 4;

// Owns the SDL objects. The context goes before its window and SDL_Quit() comes last; null members
// are skipped, so this also cleans up after openWindow() stopped halfway.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    ~Window() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// On false `w` keeps whatever was already created, and its destructor releases it.
bool openWindow(const HostOptions& o, Window& w) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vorelund: SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing, and a game nobody
    // can see never ends; such a driver is used only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "vorelund: no display (video driver \"%s\"); use --headless --script FILE\n",
                     driver.c_str());
        return false;
    }
    // The hint and the GL attributes apply to windows created afterwards, so they must stay ahead
    // of SDL_CreateWindow().
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w.window = SDL_CreateWindow("Vorelund", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window || !(w.gl = SDL_GL_CreateContext(w.window))) {
        std::fprintf(stderr, "vorelund: no GLES2 window: %s\n", SDL_GetError());
        return false;
    }
    // Asks for vertical sync. Game speed does not depend on it, since runWindow() measures the
    // time that passed.
    SDL_GL_SetSwapInterval(1);
    return true;
}

/// Turns SDL events into session calls; false when the window closed.
class EventPump {
public:
    EventPump(Window& w, HostSession& s) : w_(w), s_(s) {}

    // Empties the event queue once per frame. A quit event returns at once and leaves the events
    // behind it unhandled.
    bool poll() {
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_QUIT) return false;
            handle(e);
        }
        return true;
    }
    // Passes the size in drawable pixels, not window points, which differ on a high-DPI display.
    void syncFrameSize() {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(w_.window, &dw, &dh);
        s_.setFrameSize(dw, dh);
    }

private:
    eng::Vec2 world(int x, int y) const {
        // Mouse coordinates are window points; the drawable may be larger (high DPI).
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(w_.window, &ww, &wh);
        SDL_GL_GetDrawableSize(w_.window, &dw, &dh);
        // With an 800x600 window and a 1600x1200 drawable, a click at (100, 50) becomes pixel
        // (200, 100), which the director then converts to its own coordinates.
        eng::Vec2 pixel{float(x) * float(dw) / float(ww), float(y) * float(dh) / float(wh)};
        return eng::Director::getInstance()->convertToGL(pixel);
    }
    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) s_.touchBegan(world(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion events also arrive with no button held; only those during a touch are passed
            // on.
            if (s_.touchActive()) s_.touchMoved(world(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) s_.touchEnded(world(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding the key down sends one back press.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE))
                s_.backKey();
            break;
        case SDL_WINDOWEVENT: window(e.window); break;
        default: break;
        }
    }
    void window(const SDL_WindowEvent& e) {
        switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: syncFrameSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: s_.enterBackground(); break; // cancels a touch in progress
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Focus can come back while the window is still minimised; the game then stays in the
            // background.
            if (!(SDL_GetWindowFlags(w_.window) & SDL_WINDOW_MINIMIZED)) s_.enterForeground();
            break;
        default: break;
        }
    }
    Window& w_;
    HostSession& s_;
};

/// The purchase simulator's prompt: which request it shows, if any.
struct Prompt {
    bool showing = false;
    // Means something only while `showing` is true.
    size_t record = 0;
};

/// Shows the prompt for the oldest waiting request, once; takes it away when that request
/// was answered otherwise (a script's `purchase` line).
void showPurchasePrompt(HostSession& session, Prompt& prompt) {
    DesktopHostBridge& bridge = session.bridge();
    if (prompt.showing) {
        // Comparing records, not just hasPending(), notices that the shown request was answered
        // while another waits. The old prompt is then removed and the next one put up in this same
        // call.
        if (bridge.hasPending() && bridge.oldestPendingRecord() == prompt.record) return;
        prompt.showing = false;
        eng::Director::getInstance()->setNotificationNode(nullptr);
    }
    if (!bridge.hasPending()) return;
    const eng::HostRequest& r = bridge.oldestPending();
    std::string detail = DesktopHostBridge::describe(r.item);
    prompt = {true, bridge.oldestPendingRecord()};
    // The callback holds references to the bridge and to the caller's Prompt, so both must outlive
    // the overlay's use. Clearing `showing` lets the next frame prompt for the next waiting
    // request.
    auto overlay = PurchaseOverlay::create("PURCHASE", detail, [&bridge, &prompt](bool accept) {
        bridge.answerOldest(accept);
        prompt.showing = false;
        eng::Director::getInstance()->setNotificationNode(nullptr);
    });
    eng::Director::getInstance()->setNotificationNode(overlay);
}

} // namespace

// Returns 3 when the window or the renderer cannot be created, 1 when the launch or a script
// command fails, and 0 otherwise.
int runWindow(const HostOptions& options, std::vector<ScriptCommand> script) {
    Window w;
    if (!openWindow(options, w)) return 3;
    std::unique_ptr<eng::GLES2Renderer> renderer = eng::GLES2Renderer::create();
    if (!renderer) return 3;
    int status = 0;
    {
        // The enclosing block ends the session and all that refers to it while the renderer and
        // the GL context still exist.
        HostSession session(options, renderer.get());
        EventPump pump(w, session);
        pump.syncFrameSize();
        std::unique_ptr<eng::AudioEngine> audio = eng::MixerAudio::create();
        if (!session.launch(std::move(audio))) return 1;
        pump.syncFrameSize();

        ScriptRunner runner(std::move(script), session);
        // Goes by the script option, not by the command list: a script file with only comments
        // finishes on the first pass and closes the window.
        bool scripted = !options.script.empty();
        long scriptSteps = 0;
        Prompt prompt;
        double acc = 0;
        Uint64 last = SDL_GetPerformanceCounter();
        while (pump.poll() && !session.isEnded()) {
            // The next commands are fetched only once the steps of the last wait have all run.
            if (scripted && scriptSteps == 0) {
                ScriptRunner::Status s = runner.next(scriptSteps);
                if (s == ScriptRunner::Status::Failed) {
                    std::fprintf(stderr, "vorelund: script %s: %s\n", options.script.c_str(),
                                 runner.error().c_str());
                    status = 1;
                    break;
                }
                if (s == ScriptRunner::Status::Finished) break;
            }
            if (options.purchases == PurchasePolicy::Manual) showPurchasePrompt(session, prompt);
            Uint64 now = SDL_GetPerformanceCounter();
            acc += double(now - last) / double(SDL_GetPerformanceFrequency());
            last = now;
            int steps = 0;
            // Whole steps are taken out and the remainder is carried over: 0.04 s runs two steps
            // and leaves about 0.007 s. After a stall of 0.11 s four steps run, and the 0.043 s
            // left over, more than one step, is dropped below.
            while (acc >= kStep && steps < kMaxCatchUpSteps) {
                acc -= kStep;
                ++steps;
                // In the background time is used up without stepping, so no burst of steps follows
                // on return. A script's wait stands still meanwhile, as its count falls only with
                // real steps.
                if (!session.inBackground()) {
                    session.step();
                    if (scriptSteps > 0) --scriptSteps;
                }
            }
            if (acc >= kStep) acc = 0; // too far behind: drop the rest instead of spiralling
            session.draw();
            SDL_GL_SwapWindow(w.window);
            // Keeps the loop from taking a full CPU core while nothing moves.
            if (session.inBackground()) SDL_Delay(50);
        }
    }
    return status;
}

} // namespace host
