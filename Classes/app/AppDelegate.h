#pragma once
#include "engine/scene/Application.h"

/// The game's application object: the launch sequence, background and foreground.
class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void openLevel(int levelIndex) override;
    ~AppDelegate() override;

private:
    void seedRandom();
    void applyLayout();
    void connectHost();
    /// The screens the loading scene opens, by scene id.
    void registerScreens();
    void registerDumpSections();
    int dumpHandle_ = -1;
};
