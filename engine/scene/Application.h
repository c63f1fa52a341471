#pragma once
// The game's application object, driven by the host: launch once the renderer, audio
// and stores are set up, background / foreground as the window or activity goes away
// and comes back. One instance at a time; getInstance() returns the live one.
//
// The game library defines createApplication(); the desktop host falls back to its demo
// when no game is linked in.
#include <memory>
#include <string>

namespace eng {

/// What the host was told on its command line (development and tests).
struct LaunchOptions {
    int level = -1;       ///< --level N: open the battle at level index N after launch
    long seed = -1;       ///< --seed N (-1: none given)
    std::string dataDir;  ///< profile store folder
    std::string assetDir; ///< asset root
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The live application, or null.
    static Application* getInstance();

    /// Builds and runs the first scene. False stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app left the screen: the host stops stepping after this returns.
    virtual void applicationDidEnterBackground() = 0;
    /// The app is back: the host steps again after this returns.
    virtual void applicationWillEnterForeground() = 0;
    /// After launch, when --level was given. The default logs that it is unsupported.
    virtual void openLevel(int levelIndex);

    void setLaunchOptions(LaunchOptions options) { options_ = std::move(options); }
    const LaunchOptions& launchOptions() const { return options_; }

private:
    LaunchOptions options_;
};

} // namespace eng

/// Defined by the game library (global namespace).
std::unique_ptr<eng::Application> createApplication();
