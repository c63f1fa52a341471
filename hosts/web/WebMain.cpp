// vorelund in the browser: a WebGL 1 canvas drawn by the GLES2 renderer, touch and mouse
// as the one finger, Escape and the page's back gesture as the back key, page hidden and
// shown as background and foreground, fixed 1/60 s steps driven by requestAnimationFrame,
// the purchase simulator as an HTML overlay and the state hook of the browser tests.
// The page script (shell/app.js) owns the DOM side: sizes, history, overlay, audio.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/web/WebAudio.h"
#include "engine/base/Log.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/web/LocalStorageSlot.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/scene/Director.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/HostSession.h"
#include "hosts/desktop/ScriptParser.h"
#include "hosts/desktop/ScriptRunner.h"

// clang-format off
EM_JS(void, vl_page_show_purchase, (const char* title, const char* detail), {
    vorelundPage.showPurchase(UTF8ToString(title), UTF8ToString(detail));
});
EM_JS(void, vl_page_hide_purchase, (), { vorelundPage.hidePurchase(); });
EM_JS(void, vl_page_ready, (), { vorelundPage.ready(); });
EM_JS(void, vl_page_ended, (), { vorelundPage.ended(); });
EM_JS(void, vl_page_fail, (const char* message), { vorelundPage.fail(UTF8ToString(message)); });
// Canvas-relative pixels of a point in CSS client coordinates.
EM_JS(void, vl_page_to_canvas, (double x, double y, float* out), {
    const c = Module.canvas, r = c.getBoundingClientRect();
    HEAPF32[out >> 2] = (x - r.left) * c.width / Math.max(r.width, 1);
    HEAPF32[(out >> 2) + 1] = (y - r.top) * c.height / Math.max(r.height, 1);
});
// clang-format on

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxCatchUpSteps = 4; // as the desktop host: a late tab does not replay minutes
constexpr const char* kCanvas = "#canvas";
constexpr const char* kStorageItem = "vorelund.settings";

struct Page {
    std::unique_ptr<eng::GLES2Renderer> renderer;
    std::unique_ptr<host::HostSession> session;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    double last = 0, acc = 0;
    int width = 0, height = 0;
    bool prompting = false;
    bool contextLost = false;
    long touchId = -1; ///< the finger that is the game's touch, -1 when none
    bool mouseDown = false;
    std::string dumpText;
};

Page* page = nullptr;

eng::Vec2 world(double clientX, double clientY) {
    float px[2];
    vl_page_to_canvas(clientX, clientY, px);
    return eng::Director::getInstance()->convertToGL({px[0], px[1]});
}

void syncFrameSize() {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (w == page->width && h == page->height) return;
    page->width = w;
    page->height = h;
    page->session->setFrameSize(w, h);
}

/// The purchase simulator: the page's overlay for the oldest waiting request, once.
void showPurchasePrompt() {
    host::DesktopHostBridge& bridge = page->session->bridge();
    if (page->prompting || !bridge.hasPending()) return;
    page->prompting = true;
    std::string detail = host::DesktopHostBridge::describe(bridge.oldestPending().item);
    vl_page_show_purchase("PURCHASE", detail.c_str());
}

void frame() {
    host::HostSession& s = *page->session;
    if (s.isEnded()) {
        emscripten_cancel_main_loop();
        vl_page_ended();
        return;
    }
    syncFrameSize();
    showPurchasePrompt();
    double now = emscripten_performance_now() / 1000.0;
    page->acc += now - page->last;
    page->last = now;
    for (int steps = 0; page->acc >= kStep && steps < kMaxCatchUpSteps; ++steps) {
        page->acc -= kStep;
        s.step();
    }
    if (page->acc >= kStep) page->acc = 0; // too far behind: drop the rest instead of spiralling
    if (!page->contextLost) s.draw();
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    host::HostSession& s = *page->session;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (page->touchId >= 0 || page->mouseDown) continue; // a second finger is ignored
            page->touchId = t.identifier;
            s.touchBegan(world(t.clientX, t.clientY));
            continue;
        }
        if (t.identifier != page->touchId) continue;
        eng::Vec2 p = world(t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            s.touchMoved(p);
        } else {
            page->touchId = -1;
            if (type == EMSCRIPTEN_EVENT_TOUCHEND) s.touchEnded(p);
            else s.touchCancelled(p);
        }
    }
    // No scrolling, zooming or mouse events made up from the touch; a touchcancel cannot
    // be cancelled (asking for it prints a console error).
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    host::HostSession& s = *page->session;
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    eng::Vec2 p = world(e->clientX, e->clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (page->touchId >= 0) return EM_FALSE;
        page->mouseDown = true;
        s.touchBegan(p);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (page->mouseDown) s.touchMoved(p);
        return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (!page->mouseDown) return EM_FALSE;
        page->mouseDown = false;
        s.touchEnded(p);
        return EM_TRUE;
    default: return EM_FALSE;
    }
}

EM_BOOL onContextLost(int, const void*, void*) {
    page->contextLost = true;
    eng::log("web: the WebGL context was lost");
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    emscripten_webgl_make_context_current(page->gl);
    page->renderer->contextRecreated();
    page->contextLost = false;
    eng::log("web: the WebGL context was restored");
    return EM_TRUE;
}

bool createContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE; // the letterbox bars are the renderer's black clear
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_TRUE; // clipping nodes
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    attrs.enableExtensionsByDefault = EM_FALSE;
    page->gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (page->gl <= 0) return false;
    emscripten_webgl_make_context_current(page->gl);
    return true;
}

void installCallbacks() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, onMouse);
    // Moves and releases outside the canvas still belong to the drag.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, onContextRestored);
}

} // namespace

// Called by the page script.
extern "C" {

/// Escape, or the browser's back gesture: the open purchase prompt's Cancel, else the back key.
EMSCRIPTEN_KEEPALIVE void vl_back() {
    if (!page || !page->session) return;
    if (page->prompting) {
        page->prompting = false;
        vl_page_hide_purchase();
        page->session->bridge().answerOldest(false);
        return;
    }
    page->session->backKey();
}

EMSCRIPTEN_KEEPALIVE void vl_purchase_answer(int accept) {
    if (!page || !page->prompting) return;
    page->prompting = false;
    vl_page_hide_purchase();
    page->session->bridge().answerOldest(accept != 0);
}

/// visibilitychange: hidden is the background (a touch in progress is cancelled).
EMSCRIPTEN_KEEPALIVE void vl_visibility(int hidden) {
    if (!page || !page->session) return;
    if (hidden) {
        page->touchId = -1;
        page->mouseDown = false;
        page->session->enterBackground();
    } else {
        page->session->enterForeground();
        page->last = emscripten_performance_now() / 1000.0;
        page->acc = 0;
    }
}

/// The automation dump as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* vl_dump() {
    if (!page) return "{}";
    page->dumpText =
        eng::DumpRegistry::collect().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return page->dumpText.c_str();
}

/// Runs an automation script (the headless runner's commands) at once, its waits as
/// steps without waiting; the browser tests use it to reach a state quickly. Returns ""
/// or what went wrong (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* vl_run_script(const char* text) {
    if (!page || !page->session) return "no game";
    host::ScriptParser::Result parsed = host::ScriptParser::parse(text);
    page->dumpText = parsed.error;
    if (!parsed.ok) return page->dumpText.c_str();
    host::ScriptRunner runner(std::move(parsed.commands), *page->session);
    for (long steps = 0;;) {
        host::ScriptRunner::Status status = runner.next(steps);
        if (status == host::ScriptRunner::Status::Failed) {
            page->dumpText = runner.error();
            break;
        }
        if (status == host::ScriptRunner::Status::Finished) break;
        for (long i = 0; i < steps && !page->session->isEnded(); ++i) page->session->step();
    }
    page->last = emscripten_performance_now() / 1000.0;
    page->acc = 0;
    return page->dumpText.c_str();
}

} // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::HostOptions options;
    std::string error;
    if (!host::HostOptions::parse(args, options, error)) {
        vl_page_fail(("The page's options are wrong: " + error).c_str());
        return 2;
    }
    if (options.assetDir.empty()) options.assetDir = "/assets";
    page = new Page();
    if (!createContext()) {
        vl_page_fail("This browser cannot show the game: WebGL is not available.");
        return 3;
    }
    page->renderer = eng::GLES2Renderer::create();
    if (!page->renderer) {
        vl_page_fail("This browser cannot show the game: its WebGL could not run the game's shaders.");
        return 3;
    }
    page->session = std::make_unique<host::HostSession>(options, page->renderer.get());
    page->session->setSettingsStore([] {
        return std::make_unique<eng::SnapshotSettingsStore>(
            std::make_unique<eng::LocalStorageSlot>(kStorageItem));
    });
    syncFrameSize();
    if (!page->session->launch(eng::WebAudio::create())) {
        vl_page_fail("The game could not start.");
        return 1;
    }
    page->width = page->height = 0; // launching set the desktop's default size
    syncFrameSize();
    installCallbacks();
    page->last = emscripten_performance_now() / 1000.0;
    vl_page_ready();
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}
