/*
 * Sets up the engine's shared instances for one run, launches the application and feeds it steps,
 * input and background changes. launch() must come first: it installs the log hook, stores, audio,
 * bridge and dump sections before the application is created, then adds the overlay and opens a
 * requested level. Afterwards the caller alternates step(), draw() and the input calls, which go
 * to the director. The background flag stops stepping, and a single tracked touch keeps press and
 * release events paired. The destructor takes the shared instances down again.
 */
#include "hosts/desktop/HostSession.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/null/NullAudio.h"
#include "engine/base/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#ifndef ENG_NO_SQLITE
#include "engine/platform/SqliteSettingsStore.h"
#endif
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/DemoApplication.h"
#include "hosts/desktop/PngWriter.h"
#include "hosts/desktop/RecordingAudio.h"
#include "hosts/desktop/SceneDumper.h"

namespace host {
namespace {

// Past this count the oldest line is dropped for each new one, which bounds the "log" section of
// the dump.
constexpr size_t kMaxLogLines = 20000;

// XDG_DATA_HOME wins over HOME, and a variable that is set but empty counts as unset. With
// neither, the empty result makes installStores() choose the memory store.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vorelund";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/vorelund";
    return {};
}

} // namespace

HostSession::HostSession(const HostOptions& options, eng::Renderer* renderer)
    : options_(options), renderer_(renderer), bridge_(options.purchases) {}

// The order matters. The dump providers capture this session, so they go first; the application is
// destroyed while the director, bridge and audio are still installed. The log hook goes last, so
// lines logged during the teardown still land in logLines_, which lives until this body ends.
HostSession::~HostSession() {
    for (int h : dumpHandles_) eng::DumpRegistry::remove(h);
    app_.reset();
    eng::Director::reset();
    eng::Director::getInstance()->setRenderer(nullptr);
    eng::HostBridge::setInstance(nullptr);
    eng::AudioEngine::setInstance(nullptr);
    eng::setLogHook({});
}

void HostSession::installStores() {
    // Clock and seed are fixed before the application is created, so its launch code already runs
    // under them.
    if (options_.time) eng::Clock::setFixedTime(*options_.time);
    if (options_.seed) srand48(*options_.seed);
    auto* files = eng::FileUtils::getInstance();
    if (!options_.assetDir.empty()) files->setResourceRoot(options_.assetDir);
    // A supplied opener takes precedence over the folder: the writable path is not set here and
    // --data has no effect on the store.
    if (openStore_) {
        eng::SettingsStore::setInstance(openStore_());
        return;
    }
    // Headless runs without --data keep the profile in memory so they leave no trace.
    std::string dir = options_.dataDir;
    // Only a windowed run falls back to the per-user folder. Headless with --data keeps that
    // folder; headless without it leaves `dir` empty and takes the branch below.
    if (dir.empty() && !options_.headless) dir = defaultDataDir();
    if (dir.empty()) {
        eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
        return;
    }
    files->setWritablePath(dir);
#ifndef ENG_NO_SQLITE
    eng::SettingsStore::setInstance(eng::SqliteSettingsStore::openInDirectory(dir));
#endif
}

void HostSession::installDumpSections() {
    using eng::DumpRegistry;
    // The handles are kept for the destructor. Each provider reads its state when it is called,
    // not when it is registered.
    auto add = [this](const char* name, DumpRegistry::Provider p) {
        dumpHandles_.push_back(DumpRegistry::add(name, std::move(p)));
    };
    add("globals", [this] {
        auto* d = eng::Director::getInstance();
        return nlohmann::json{{"designSize", {d->getWinSize().width, d->getWinSize().height}},
                              {"windowSize", {d->getFrameSize().width, d->getFrameSize().height}},
                              {"steps", d->getTotalSteps()},
                              {"clock", eng::Clock::now()},
                              {"background", background_}};
    });
    add("profile", [] { return eng::DumpRegistry::settingsSection(*eng::SettingsStore::getInstance()); });
    add("host", [this] { return bridge_.toJson(); });
    add("audio", [this] { return audio_ ? audio_->toJson() : nlohmann::json::object(); });
    add("log", [this] { return nlohmann::json(logLines_); });
    add("scene", [] { return SceneDumper::dump(eng::Director::getInstance()->getRunningScene()); });
}

// The log hook comes first so that messages from opening the store are captured. After a false
// return, what was installed stays in place until the destructor runs.
bool HostSession::launch(std::unique_ptr<eng::AudioEngine> audio) {
    eng::setLogHook([this](const std::string& line) {
        logLines_.push_back(line);
        if (logLines_.size() > kMaxLogLines) logLines_.pop_front();
    });
    installStores();
    auto recording =
        std::make_unique<RecordingAudio>(audio ? std::move(audio) : std::make_unique<eng::NullAudio>());
    // Keep the plain pointer before ownership moves to the engine: toJson() is not reached through
    // the AudioEngine interface here.
    audio_ = recording.get();
    eng::AudioEngine::setInstance(std::move(recording));
    // The bridge is a member, so the engine holds a pointer into this session until the destructor
    // clears it.
    eng::HostBridge::setInstance(&bridge_);
    installDumpSections();

    auto* director = eng::Director::getInstance();
    director->setRenderer(renderer_);
    director->setFrameSize(float(options_.width), float(options_.height));
    app_ = options_.demo ? std::make_unique<DemoApplication>() : createApplication();
    if (!app_) {
        eng::log("host: no application to run");
        return false;
    }
    eng::LaunchOptions launch;
    // An option left off reaches the application as -1, which is also what an explicit "--seed -1"
    // gives.
    launch.level = options_.level.value_or(-1);
    launch.seed = options_.seed.value_or(-1);
    launch.dataDir = eng::FileUtils::getInstance()->getWritablePath();
    launch.assetDir = options_.assetDir;
    app_->setLaunchOptions(launch);
    if (!app_->applicationDidFinishLaunching()) {
        eng::log("host: the application did not finish launching");
        return false;
    }
    addOverlay();
    // Opened after the overlay joined the search paths, so the level's own files can come from it.
    if (options_.level) app_->openLevel(*options_.level);
    return true;
}

// The application sets its own search paths while launching; the overlay goes in front
// of them afterwards, so any asset it holds replaces the generated one.
void HostSession::addOverlay() {
    if (options_.overlayDir.empty()) return;
    auto* files = eng::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    // Made absolute against the working directory, so the entry does not depend on how a relative
    // search path is resolved.
    paths.insert(paths.begin(), std::filesystem::absolute(options_.overlayDir).string());
    files->setSearchPaths(paths);
}

void HostSession::setFrameSize(int width, int height) {
    eng::Director::getInstance()->setFrameSize(float(width), float(height));
}

// Waiting purchase answers are handed over just before the director's step, so they arrive at a
// fixed point in game time. While stepping is held back, they are not drained here either.
void HostSession::step() {
    auto* director = eng::Director::getInstance();
    if (background_ || !director->isAnimating() || director->isEnded()) return;
    bridge_.drainAnswers();
    director->step();
}

void HostSession::draw() {
    if (renderer_) eng::Director::getInstance()->drawFrame();
}

bool HostSession::isEnded() const { return eng::Director::getInstance()->isEnded(); }

void HostSession::touchBegan(eng::Vec2 p) {
    // A new press while one is down (a script without `up`) ends the old one first.
    if (touchDown_) touchEnded(lastTouch_);
    touchDown_ = true;
    lastTouch_ = p;
    eng::Director::getInstance()->getTouchDispatcher()->touchBegan(0, p);
}

void HostSession::touchMoved(eng::Vec2 p) {
    // Moves without a press are dropped, including those of a finger still down after
    // enterBackground() cancelled its touch.
    if (!touchDown_) return;
    lastTouch_ = p;
    eng::Director::getInstance()->getTouchDispatcher()->touchMoved(0, p);
}

void HostSession::touchEnded(eng::Vec2 p) {
    if (!touchDown_) return;
    // Cleared before dispatching, so a handler that gets back into this session cannot end the
    // same touch twice.
    touchDown_ = false;
    eng::Director::getInstance()->getTouchDispatcher()->touchEnded(0, p);
}

void HostSession::touchCancelled(eng::Vec2 p) {
    if (!touchDown_) return;
    touchDown_ = false;
    eng::Director::getInstance()->getTouchDispatcher()->touchCancelled(0, p);
}

void HostSession::backKey() { eng::Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked(); }

void HostSession::enterBackground() {
    if (background_) return;
    // The touch is cancelled rather than ended, since no release took place. It goes out before
    // the application hears of the background.
    if (touchDown_) touchCancelled(lastTouch_);
    background_ = true;
    if (app_) app_->applicationDidEnterBackground();
}

void HostSession::enterForeground() {
    if (!background_) return;
    // The flag is still set during this call, as it is during applicationDidEnterBackground(), so
    // step() does nothing inside either callback.
    if (app_) app_->applicationWillEnterForeground();
    background_ = false;
}

bool HostSession::screenshot(const std::string& path) {
    if (!renderer_) {
        eng::log("screenshot: no renderer in this run; %s not written", path.c_str());
        return false;
    }
    // Drawn right before reading, so the pixels show the state after the latest step even if no
    // frame was drawn since.
    draw();
    return writePng(path, renderer_->readPixels());
}

bool HostSession::dump(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        eng::log("dump: cannot write %s", path.c_str());
        return false;
    }
    out << eng::DumpRegistry::collectText() << "\n";
    return bool(out);
}

} // namespace host
