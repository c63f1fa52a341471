/*
 * Builds and removes the engine around each menu test and provides the input and query helpers.
 * SetUp puts replaceable services in place, such as the settings store, clock, audio and host,
 * before loading the game data; TearDown takes them away again. Tests call runMainMenu before the
 * helpers that read `menu`, and time passes only through steps.
 */
#include "MenuFixture.h"

#include <cstdlib>
#include <ctime>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/PurchaseBridge.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemToggle.h"

void MenuTest::SetUp() {
    // With the zone fixed to UTC, the clock time set below gives the same local day and hour on
    // every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    eng::Director::reset();
    eng::SpriteFrameCache::getInstance()->removeAll();
    eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    eng::Clock::setFixedTime(1781524800); // 2026-06-15 12:00 UTC
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(VORELUND_ASSET_ROOT);
    files->setSearchPaths({"hd_yingyu/cn"});
    auto sink = std::make_unique<eng::NullAudio>();
    // The pointer is kept before ownership moves to the engine. It is valid until TearDown
    // replaces the instance.
    audio = sink.get();
    eng::AudioEngine::setInstance(std::move(sink));
    eng::HostBridge::setInstance(&host);
    PurchaseBridge::getInstance().reset();
    fontBMG1 = "ziti/fontgreen.fnt";
    fontBMG2 = "ziti/fontwhite.fnt";
    scaleNumber = 1.0f;
    offset_w = offset_h = 0;
    whichScene = 1;
    currentScene = 0;
    firstIn = false;
    // A fixed seed makes random draws the same in each run.
    srand48(99);
    eng::setLogQuiet(true);
    eng::setLogHook([this](const std::string& line) { logLines.push_back(line); });
    // Needs the new store in place. The two switches are set afterwards, so tests start with both
    // on whatever was loaded.
    Helper::dataInit();
    musicon = soundon = true;
}

void MenuTest::TearDown() {
    // The menu goes away with the director's scenes, so the pointer is dropped first. The scenes
    // are cleared while audio and host are still installed.
    menu = nullptr;
    eng::Director::reset();
    PurchaseBridge::getInstance().reset();
    eng::HostBridge::setInstance(nullptr);
    eng::AudioEngine::setInstance(nullptr);
    // The hook captures this fixture and must not outlive it.
    eng::setLogHook({});
    eng::setLogQuiet(false);
    eng::Clock::useSystemTime();
    eng::SettingsStore::setInstance(nullptr);
}

void MenuTest::runMainMenu() {
    eng::Director::getInstance()->runWithScene(MainScene::scene());
    steps(1);
    menu = MainScene::getInstance();
    ASSERT_NE(menu, nullptr);
    // Forgets the sounds of building the menu, so clicks() counts only what the test causes.
    audio->clearCalls();
}

void MenuTest::steps(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step();
}

void MenuTest::tap(eng::Vec2 point) {
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    // Press and release come at the same point with no frame between them, so a button's effect is
    // visible on return.
    touches->touchBegan(0, point);
    touches->touchEnded(0, point);
}

void MenuTest::backKey() { eng::Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked(); }

// Counts only the toggles among the menu's items. Returns null when there are fewer than index +
// 1.
eng::MenuItemToggle* MenuTest::toggle(int index) const {
    int seen = 0;
    for (const auto& child : menu->getMenu()->getChildren())
        if (auto* t = dynamic_cast<eng::MenuItemToggle*>(child.get()))
            if (seen++ == index) return t;
    return nullptr;
}

int MenuTest::clicks() const {
    int n = 0;
    for (const auto& file : audio->effectsPlayed())
        if (file == effect_click) ++n;
    return n;
}

bool MenuTest::storedBool(const char* key) const {
    return eng::SettingsStore::getInstance()->getBool(key, true);
}
