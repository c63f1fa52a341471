/*
 * Brings the process-wide state the map depends on (director, settings, clock, audio, host bridge,
 * globals) to known values before a test, and releases or resets the shared services after it.
 * Between the two, tests open the map, advance it by whole director steps and send touches through
 * the dispatcher. The touch helpers share one finger position, so a drag is relative to the last
 * press or drag.
 */
#include "LevelMapFixture.h"

#include <cstdlib>
#include <ctime>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/PurchaseBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "menus/GameLoading.h"

// Static because the touch helpers are; it points at the current test's finger_ from the end of
// SetUp until TearDown, and the helpers must not be called outside that span.
eng::Vec2* LevelMapTest::fingerPtr = nullptr;

int RecordingHost::count(int item) const {
    int n = 0;
    for (const auto& r : requests) n += r.item == item;
    return n;
}

void LevelMapTest::SetUp() {
    // Local dates then come out the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    eng::Director::reset();
    eng::AudioEngine::setInstance(nullptr);
    eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    eng::Clock::setFixedTime(1781524800); // 2026-06-15 12:00 UTC
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(VORELUND_ASSET_ROOT);
    files->setSearchPaths({"hd_yingyu/cn"});
    // A fixed seed makes drand48 sequences repeat from run to run.
    srand48(11);
    eng::setLogQuiet(true);
    Helper::dataInit();
    scaleNumber = 1.0f;
    offset_w = offset_h = 0;
    whichScene = currentScene = 0;
    soundon = musicon = false;
    firstIn = false;
    fontBMG1 = "ziti/fontgreen.fnt";
    fontBMG2 = "ziti/fontwhite.fnt";
    // A cell is a fifteenth of the picture's width. If the picture does not load, both globals
    // keep their earlier values.
    if (auto atlas = eng::TextureCache::getInstance()->addImage("atlas0.png")) {
        atlasWidth = atlas->getContentSize().width / 15;
        atlasHeight = atlas->getContentSize().height;
    }
    // The bridge gets the address of a fixture member, so TearDown must detach it before the
    // fixture is destroyed.
    eng::HostBridge::setInstance(&host);
    PurchaseBridge::getInstance().reset();
    host.setAnswerHandler(
        [](int success, int item) { PurchaseBridge::getInstance().onAnswer(success, item); });
    // Route 3 matches the value whichScene takes on the map.
    GameLoading::setRoute(3, [] { return LevelMap::scene(); });
    fingerPtr = &finger_;
}

void LevelMapTest::TearDown() {
    // Factories outlive a test and may hold references to its locals, so they are cleared even
    // when the test stopped early.
    for (int tag : {LevelMap::kTagStore, LevelMap::kTagTask, LevelMap::kTagAtlas})
        LevelMap::setDialogFactory(tag, {});
    map = nullptr;
    scene.reset();
    eng::Director::reset();
    // Holds only once both the fixture's and the director's references to the scene are gone.
    EXPECT_EQ(LevelMap::sharedLevelMap(), nullptr);
    PurchaseBridge::getInstance().reset();
    eng::HostBridge::setInstance(nullptr);
    eng::setLogQuiet(false);
    eng::Clock::useSystemTime();
    eng::SettingsStore::setInstance(nullptr);
    fingerPtr = nullptr;
}

// May be called again within a test: scene and map then refer to the new map, and pointers taken
// from the old one should no longer be used.
LevelMap* LevelMapTest::openMap() {
    scene = LevelMap::scene();
    eng::Director::getInstance()->runWithScene(scene);
    steps(1);
    map = LevelMap::sharedLevelMap();
    return map;
}

void LevelMapTest::steps(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step();
}

void LevelMapTest::press(eng::Vec2 at) {
    *fingerPtr = at;
    eng::Director::getInstance()->getTouchDispatcher()->touchBegan(0, at);
}

void LevelMapTest::drag(eng::Vec2 by) {
    *fingerPtr = *fingerPtr + by;
    eng::Director::getInstance()->getTouchDispatcher()->touchMoved(0, *fingerPtr);
}

void LevelMapTest::release() {
    eng::Director::getInstance()->getTouchDispatcher()->touchEnded(0, *fingerPtr);
}

void LevelMapTest::tap(eng::Vec2 at, eng::Vec2 by) {
    press(at);
    // Without an offset no move event is sent at all.
    if (by.x != 0 || by.y != 0) drag(by);
    release();
}

// Depends on the current scroll, so take the point again after the map has moved.
eng::Vec2 LevelMapTest::levelPoint(int i) const {
    return map->getMapLayer()->convertToWorldSpace(LevelMap::levelPosition(i));
}

// The first entry of the pair is the life count, held as text.
int LevelMapTest::lives() const { return int(Helper::string2long(Helper::getLifeAndResttime()[0])); }

// Empty when no scene runs or the scene has no children.
std::string LevelMapTest::runningScreen() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running || running->getChildren().empty()) return "";
    return running->getChildren().front()->typeName();
}
