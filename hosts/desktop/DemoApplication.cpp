/*
 * Starts the demo and suspends it in the background. Launch configures the director, file lookup
 * and purchase answers before it runs the scene; the background and foreground handlers stop and
 * restart animation and music as a pair.
 */
#include "hosts/desktop/DemoApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "hosts/desktop/DemoScene.h"

namespace host {

bool DemoApplication::applicationDidFinishLaunching() {
    auto* director = eng::Director::getInstance();
    director->setDesignResolutionSize(480, 720, eng::ResolutionPolicy::ShowAll);
    eng::FileUtils::getInstance()->setSearchPaths({"hd_yingyu/cn"});
    eng::HostBridge::getInstance()->setAnswerHandler(
        [](int success, int item) { eng::log("demo: purchase %d success %d", item, success); });
    // Runs last, since the scene places its nodes in 480 by 720 coordinates and names its files by
    // relative path.
    director->runWithScene(createDemoScene());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void DemoApplication::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}

} // namespace host
