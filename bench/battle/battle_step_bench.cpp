// One battle step (logic only, no renderer) with 100 monsters walking and 50 fruits in
// flight over a running battle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Globals.h"
#include "app/Helper.h"
#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystemCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/scene/Director.h"
#include "units/Defence.h"
#include "units/UnitFx.h"

namespace {
std::string writeFixtureLevel() {
    const auto dir = std::filesystem::temp_directory_path() / "vorelund_battle_bench";
    std::filesystem::create_directories(dir / "csv");
    std::ofstream(dir / "csv" / "csvlevel5.csv")
        << "h\nh\n0,0,0,0,0,1,0,240,700,240,187,0,0\n1,0,0,0,0,1,0,240,700,240,187,0,0\n";
    return dir.string();
}

GameScene* setUpBattle(int monsterCount, int fruitCount) {
    eng::Director::reset();
    eng::setLogQuiet(true);
    eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    auto* files = eng::FileUtils::getInstance();
    const char* assets = std::getenv("VORELUND_ASSETS"); // a release build may reuse another tree
    files->setResourceRoot(assets ? assets : VORELUND_ASSET_ROOT);
    files->setSearchPaths({writeFixtureLevel(), "hd_yingyu/cn"});
    fontBMG2 = "ziti/fontwhite.fnt";
    soundon = false;
    srand48(1);
    Helper::setCurrentLevel(5);
    eng::Director::getInstance()->runWithScene(GameScene::scene());
    GameScene* battle = GameScene::getinstance();
    for (int i = 0; i < 200 && !battle->run().inGaming; ++i) eng::Director::getInstance()->step();
    if (auto* wall = battle->getChildByTag<Defence>(GameScene::kWallTag)) wall->invincible = true;
    for (int i = 0; i < monsterCount; ++i) {
        int type = i % 20;
        if (type % 4 == 2) type -= 1; // no summoners: the field keeps its size
        auto m = Monster::createWithFile(type, 5, false);
        m->setPosition(static_cast<float>(40 + (i * 37) % 400), static_cast<float>(420 + (i * 53) % 280));
        m->target = {m->getPositionX(), 187};
        m->showDelay = 0;
        m->setVisible(false);
        battle->addChild(m, 0);
        m->setBottomY();
        battle->addMonster(m);
        m->isAttacking();
    }
    // Fruits sweep sideways under the wall line, where no monster stands: every one is
    // tested against every monster each step, none hits or leaves. (A hit's sparks read
    // particle files, which is the particle system's cost, not the battle's.)
    for (int i = 0; i < fruitCount; ++i) {
        int type = (i * 3) % 20;
        if (type == 15 || type == 19) type -= 3; // their 80-point boxes would reach the wall line
        auto f = Fruit::createWithFile(type, 0, 1);
        f->setScale(0.5f);
        f->setPosition(static_cast<float>(60 + (i * 7) % 360), static_cast<float>(60 + (i * 11) % 60));
        battle->addChild(f, 53);
        battle->addBullet(f);
        f->fired = true;
        f->playMoveAnimation();
        f->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.5f, {60, 0}), eng::MoveBy::create(0.5f, {-60, 0}))));
    }
    for (int i = 0; i < 60; ++i) eng::Director::getInstance()->step(); // everyone has shown up
    return battle;
}

void BM_BattleStep(benchmark::State& state) {
    GameScene* battle = setUpBattle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        eng::Director::getInstance()->step();
        benchmark::DoNotOptimize(battle->field().monsters.size());
    }
    state.counters["monsters"] = static_cast<double>(battle->field().monsters.size());
    state.counters["kills"] = static_cast<double>(battle->run().monsterKills);
    state.counters["shots"] = static_cast<double>(battle->run().hitCount);
    state.counters["fruits"] = static_cast<double>(battle->field().bullets.size());
    eng::Director::reset();
}

// The same field with one shot landing on a monster every step: the fruit's creation, its
// hit, the sparks, the damage number and the hurt animation, plus the effects of the
// earlier hits still playing. (A player fires at most five times a second.)
void BM_BattleStepWithAHitEachStep(benchmark::State& state) {
    GameScene* battle = setUpBattle(100, 50);
    for (auto& m : battle->field().monsters) m->levelData.hp = 1 << 30;
    size_t next = 0;
    for (auto _ : state) {
        Monster* target = battle->field().monsters[next++ % battle->field().monsters.size()];
        auto f = Fruit::createWithFile(0, 0, 1);
        f->setScale(0.5f);
        f->setPosition(target->getPosition());
        battle->addChild(f, 53);
        battle->addBullet(f);
        f->fired = true;
        eng::Director::getInstance()->step();
    }
    state.counters["monsters"] = static_cast<double>(battle->field().monsters.size());
    state.counters["hits"] = static_cast<double>(battle->run().hitCount);
    eng::Director::reset();
}

// The three spark emitters of one hit; with the argument 0, as if every file were read
// and parsed again (the particle cache emptied before each hit).
void BM_HitSparks(benchmark::State& state) {
    setUpBattle(0, 0);
    auto holder = eng::Node::create();
    const bool cached = state.range(0) != 0;
    for (auto _ : state) {
        if (!cached) eng::ParticleSystemCache::getInstance()->purge();
        for (const char* plist : {"lizixiaoguo/guaiwufasan.plist", "lizixiaoguo/fasanxingxingxunsu.plist",
                                  "lizixiaoguo/fasanxunsu.plist"})
            UnitFx::addParticle(holder, plist, {0, 0});
        benchmark::DoNotOptimize(holder->getChildrenCount());
        holder->removeAllChildren(true);
    }
    eng::Director::reset();
}
}

BENCHMARK(BM_BattleStepWithAHitEachStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitSparks)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleStep)->Args({100, 50})->Args({20, 10})->Unit(benchmark::kMicrosecond);
