/*
 * Sets up a battle test around the real game code, with settings in memory, a host bridge owned by
 * the fixture and level tables written to a temporary directory. A test usually writes a level,
 * starts the battle and steps the Director until the fight runs, or places monsters by hand. Much
 * of the state is global, so SetUp resets it before a test and TearDown unhooks what points into
 * the fixture.
 */
#include "BattleFixture.h"

#include <cstdlib>
#include <sstream>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/PurchaseBridge.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"

void BattleTest::SetUp() {
    eng::Director::reset();
    eng::DumpRegistry::clear();
    eng::SpriteFrameCache::getInstance()->removeAll();
    eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    tmp = std::make_unique<TempDir>();
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(VORELUND_ASSET_ROOT);
    // The temporary directory comes first in the search, so a level written by a test hides the
    // game's table of the same name.
    files->setSearchPaths({tmp->path(), "hd_yingyu/cn"});
    eng::HostBridge::setInstance(&bridge);
    PurchaseBridge::getInstance().reset();
    bridge.setAnswerHandler(
        [](int success, int item) { PurchaseBridge::getInstance().onAnswer(success, item); });
    fontBMG1 = "ziti/fontgreen.fnt";
    fontBMG2 = "ziti/fontwhite.fnt";
    soundon = false;
    atlasWidth = 16;
    atlasHeight = 24;
    scaleNumber = 1.0f;
    offset_w = offset_h = 0;
    whichScene = currentScene = 0;
    // A fixed seed makes the drand48 family give the same draws in every test.
    srand48(4242);
    eng::setLogQuiet(true);
    eng::setLogHook([this](const std::string& line) { logLines.push_back(line); });
}

void BattleTest::TearDown() {
    scene.reset();
    eng::Director::reset();
    eng::DumpRegistry::clear();
    // The bridge belongs to the fixture, so the global pointer to it has to go before the fixture
    // does.
    eng::HostBridge::setInstance(nullptr);
    PurchaseBridge::getInstance().reset();
    eng::setLogHook({});
    eng::setLogQuiet(false);
    eng::SettingsStore::setInstance(nullptr);
    tmp.reset();
}

void BattleTest::steps(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step();
}

namespace {
// Builds one table cell from a field of every monster: delays 0 and 2 become "0|2". An empty wave
// gives "0", so the cell is never blank.
template <class F> std::string joined(const std::vector<FixtureMonster>& wave, F field) {
    std::string out;
    for (size_t i = 0; i < wave.size(); ++i) out += (i ? "|" : "") + std::to_string(field(wave[i]));
    return out.empty() ? "0" : out;
}
}

void BattleTest::writeLevel(int level, const std::vector<std::vector<FixtureMonster>>& waves) {
    std::ostringstream csv;
    // Two heading rows come before the waves, and each wave row must keep their 13 columns in this
    // order.
    csv << "wave_id,a,b,types,list,count,delays,sx,sy,tx,ty,c,boss\n";
    csv << "wave,unused,unused,types,unused,count,delays,sx,sy,tx,ty,unused,boss\n";
    for (size_t w = 0; w < waves.size(); ++w) {
        const auto& wave = waves[w];
        csv << w << ",0,0," << joined(wave, [](auto& m) { return m.type; }) << ","
            << joined(wave, [](auto&) { return 0; }) << "," << wave.size() << ","
            << joined(wave, [](auto& m) { return m.delay; }) << ","
            << joined(wave, [](auto& m) { return m.startX; }) << ","
            << joined(wave, [](auto& m) { return m.startY; }) << ","
            << joined(wave, [](auto& m) { return m.stopX; }) << ","
            << joined(wave, [](auto& m) { return m.stopY; }) << "," << joined(wave, [](auto&) { return 0; })
            << "," << joined(wave, [](auto& m) { return m.boss; }) << "\n";
    }
    tmp->write("csv/csvlevel" + std::to_string(level) + ".csv", csv.str());
}

GameScene* BattleTest::startBattle(int level) {
    // The scene is created without a level argument, so the level has to be set first.
    Helper::setCurrentLevel(level);
    scene = GameScene::scene();
    eng::Director::getInstance()->runWithScene(scene);
    return GameScene::getinstance();
}

int BattleTest::stepUntilRunning() {
    GameScene* battle = GameScene::getinstance();
    int n = 0;
    // Gives up after 400 steps. A result of 400 can therefore mean the fight never began, and 0
    // that there is no battle or it was already running.
    while (battle && !battle->run().inGaming && n < 400) {
        steps(1);
        ++n;
    }
    return n;
}

Monster* BattleTest::placeMonster(int type, float x, float y, bool boss) {
    GameScene* battle = GameScene::getinstance();
    auto m = Monster::createWithFile(type, 0, boss);
    if (!m || !battle) return nullptr;
    m->setPosition(x, y);
    // The target is the monster's own position, so it is placed as if it had already arrived, and
    // the status below makes it visible and active without a wave.
    m->target = {x, y};
    m->arrangeStatus([&](MonsterStatus& s) {
        s.hidden = false;
        s.active = true;
    });
    battle->addChild(m, 1);
    m->setBottomY();
    battle->addMonster(m);
    return m;
}

eng::Scene* BattleTest::stage() {
    // An existing scene is kept, so after startBattle this returns the battle's scene.
    if (!scene) {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    return scene;
}

bool BattleTest::logged(const std::string& needle) const {
    // Searches all lines since SetUp for a part of the text, not just the latest one.
    for (const auto& line : logLines) {
        if (line.find(needle) != std::string::npos) return true;
    }
    return false;
}
