#pragma once
// What every host mode shares: set-up of stores, audio, the host bridge and the dump
// sections; launching the application; one fixed step; input; screenshots and dumps.
// The window loop and the script runner drive it.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Application.h"
#include "hosts/desktop/DesktopHostBridge.h"
#include "hosts/desktop/HostOptions.h"

namespace host {

class RecordingAudio;

class HostSession {
public:
    /// `renderer` may be null (--no-render); it must outlive the session.
    HostSession(const HostOptions& options, eng::Renderer* renderer);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    /// Installs audio (`audio`, or a null backend when empty), the stores, the bridge and
    /// the dump sections, then launches the application. False when launching failed.
    bool launch(std::unique_ptr<eng::AudioEngine> audio);
    /// Opens the store to install instead of the data folder's (set before launch, called
    /// by it once the log is captured; the browser's store).
    void setSettingsStore(std::function<std::unique_ptr<eng::SettingsStore>()> open) {
        openStore_ = std::move(open);
    }

    /// The surface in pixels (window drawable or offscreen buffer).
    void setFrameSize(int width, int height);
    /// One fixed step of game time, unless in the background or stopped.
    void step();
    /// Draws the running scene (no-op without renderer).
    void draw();
    bool isEnded() const;
    bool inBackground() const { return background_; }

    // Input in world points.
    void touchBegan(eng::Vec2 p);
    void touchMoved(eng::Vec2 p);
    void touchEnded(eng::Vec2 p);
    void touchCancelled(eng::Vec2 p);
    bool touchActive() const { return touchDown_; }
    void backKey();
    void enterBackground();
    void enterForeground();

    /// Draws a frame and writes the whole surface. False without renderer or on failure.
    bool screenshot(const std::string& path);
    bool dump(const std::string& path) const;
    bool hasRenderer() const { return renderer_ != nullptr; }

    DesktopHostBridge& bridge() { return bridge_; }

private:
    void installStores();
    void addOverlay();
    void installDumpSections();

    HostOptions options_;
    eng::Renderer* renderer_;
    DesktopHostBridge bridge_;
    RecordingAudio* audio_ = nullptr; ///< owned by AudioEngine's instance
    std::unique_ptr<eng::Application> app_;
    std::function<std::unique_ptr<eng::SettingsStore>()> openStore_;
    std::deque<std::string> logLines_;
    std::vector<int> dumpHandles_;
    bool background_ = false;
    bool touchDown_ = false;
    eng::Vec2 lastTouch_;
};

} // namespace host
