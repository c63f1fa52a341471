/*
 * Starts the game, connects its parts and hands control to the loading scene. Launch runs in a
 * fixed order: random seed and layout first, then search paths, save notice, texts and daily
 * tasks, then the host, dump and screen registrations, and the first scene last. The target screen
 * travels in the global whichScene, set just before a loading scene is made, both at launch and in
 * openLevel. The destructor undoes the registrations for the dump, the host answers and the save
 * notice.
 */
#include "app/AppDelegate.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/PurchaseBridge.h"
#include "app/SaveFailureNotice.h"
#include "app/ScreenLayout.h"
#include "app/WordsContainer.h"
#include "atlas/LayerAtlas.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "battle/GameScene.h"
#include "menus/DailyTask.h"
#include "menus/GameLoading.h"
#include "menus/MainScene.h"
#include "menus/LevelMap.h"
#include "store/Store.h"

std::unique_ptr<eng::Application> createApplication() { return std::make_unique<AppDelegate>(); }

AppDelegate::~AppDelegate() {
    // The handle stays -1 until registerDumpSections has run, so an object destroyed before launch
    // removes nothing.
    if (dumpHandle_ >= 0) eng::DumpRegistry::remove(dumpHandle_);
    eng::HostBridge::getInstance()->setAnswerHandler(nullptr);
    SaveFailureNotice::uninstall();
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Must come before createTasks, whose draws use lrand48; seeded later, a fixed seed would no
    // longer repeat them.
    seedRandom();
    applyLayout();
    eng::FileUtils::getInstance()->setSearchPaths({"hd_yingyu/cn"});
    SaveFailureNotice::install(); // before the launch's first writes
    WordsContainer::init();
    eng::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
    Helper::createTasks();
    connectHost();
    registerDumpSections();
    // The routes have to exist before the loading scene runs, as it opens its target through them.
    registerScreens();
    whichScene = 1;
    eng::Director::getInstance()->runWithScene(GameLoading::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void AppDelegate::seedRandom() {
    long seed = launchOptions().seed;
    // A seed of 0 or more makes the lrand48 sequence repeatable; a negative one falls back to the
    // clock.
    srand48(seed >= 0 ? seed : static_cast<long>(eng::Clock::now()));
}

void AppDelegate::applyLayout() {
    auto* director = eng::Director::getInstance();
    eng::Size frame = director->getFrameSize();
    ScreenLayout layout = ScreenLayout::compute(frame.width, frame.height);
    // Publishes the layout to the globals before a screen is built, since screens place their
    // content by them.
    layout.applyToGlobals();
    director->setContentScaleFactor(1.0f);
    director->setDesignResolutionSize(layout.designWidth, layout.designHeight,
                                      eng::ResolutionPolicy::ShowAll);
}

void AppDelegate::registerScreens() {
    // Routes and dialog factories are functions, so registering them builds no screen; each call
    // makes a new one.
    GameLoading::setRoute(1, [] { return MainScene::scene(); });
    GameLoading::setRoute(2, [] { return GameScene::scene(); });
    GameLoading::setRoute(3, [] { return LevelMap::scene(); });
    LevelMap::setDialogFactory(LevelMap::kTagAtlas,
                               [] { return eng::RefPtr<eng::Node>(LayerAtlas::create()); });
    LevelMap::setDialogFactory(LevelMap::kTagTask,
                               [] { return eng::RefPtr<eng::Node>(DailyTask::create()); });
    LevelMap::setDialogFactory(LevelMap::kTagStore, [] { return eng::RefPtr<eng::Node>(Store::create()); });
}

void AppDelegate::connectHost() {
    // Resets the bridge before the handler is connected, so an answer arriving through it can't be
    // wiped by the reset.
    PurchaseBridge::getInstance().reset();
    eng::HostBridge::getInstance()->setAnswerHandler(
        [](int success, int item) { PurchaseBridge::getInstance().onAnswer(success, item); });
}

void AppDelegate::registerDumpSections() {
    // The lambda reads the globals when it is called, not when it is registered, so a dump shows
    // the values of that moment.
    dumpHandle_ = eng::DumpRegistry::add("globals", [] {
        auto* director = eng::Director::getInstance();
        // The outer list becomes a JSON object because each entry is a pair starting with a
        // string; the number pairs inside, such as designSize, become arrays.
        return nlohmann::json{
            {"currentScene", currentScene},
            {"whichScene", whichScene},
            {"com_w", com_w},
            {"com_h", com_h},
            {"offset_w", offset_w},
            {"offset_h", offset_h},
            {"scaleNumber", scaleNumber},
            {"soundon", soundon},
            {"musicon", musicon},
            {"firstIn", firstIn},
            {"designSize", {director->getWinSize().width, director->getWinSize().height}},
            {"windowSize", {director->getFrameSize().width, director->getFrameSize().height}},
            {"paused", director->isPaused()}};
    });
}

void AppDelegate::openLevel(int levelIndex) {
    // Development shortcut: the level map's start path without the map.
    Helper::setCurrentLevel(levelIndex);
    // Scene id 2 is the battle route; the level must already be stored when the battle is built.
    whichScene = 2;
    eng::Director::getInstance()->replaceScene(GameLoading::scene());
}
