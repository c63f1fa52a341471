#pragma once
// Headless battle fixture: a fresh director, an in-memory profile, the generated asset
// tree behind a temp folder for fixture wave tables, a recording host bridge, fixed
// random seed and captured log lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "battle/GameScene.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Scene.h"

class RecordingBridge : public eng::HostBridge {
public:
    bool send(const eng::HostRequest& request) override {
        requests.push_back(request);
        return true;
    }
    std::vector<eng::HostRequest> requests;
};

/// Stands in for a battle under units on a bare stage: records what they raise.
class RecordingEvents : public BattleEvents {
public:
    void wallStruck(float damage, Monster&) override { blows.push_back(damage); }
    void monsterKilled(Monster& m, int, int) override { killed.emplace_back(&m); }
    void summonRequested(const eng::RefPtr<Monster>& m) override { summoned.push_back(m); }
    void monsterShownUp(Monster&) override {}
    void iceStarted() override {}
    void iceEnded() override {}
    bool monstersAttack() const override { return true; }
    bool lessonHoldsFreeze() const override { return false; }
    bool specialFruitTapped(Fruit&) override { return true; }
    void wallUnderAttack() override {}
    void wallRepaired() override {}

    std::vector<float> blows;
    MonsterList killed, summoned;
};

/// One wave row: (type, delay, start x, start y, stop x, stop y, boss) per monster.
struct FixtureMonster {
    int type = 0, delay = 0, startX = 240, startY = 700, stopX = 240, stopY = 187, boss = 0;
};

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void steps(int n);
    /// The host answers `item`; the answer reaches the battle at the next step.
    void answer(bool success, int item) { bridge.postAnswer(success ? 1 : 0, item); }
    /// Writes csv/csvlevel<level>.csv with one row per wave.
    void writeLevel(int level, const std::vector<std::vector<FixtureMonster>>& waves);
    /// A battle at `level` running in the director (startGame has run).
    GameScene* startBattle(int level);
    /// Steps until inGaming (at most 400 steps); returns the steps taken.
    int stepUntilRunning();
    /// A monster placed directly on the field, shown and walking nowhere.
    Monster* placeMonster(int type, float x, float y, bool boss = false);
    /// A stand-alone scene for unit tests that need the stage.
    eng::Scene* stage();
    bool logged(const std::string& needle) const;

    std::unique_ptr<TempDir> tmp;
    RecordingBridge bridge;
    eng::RefPtr<eng::Scene> scene;
    std::vector<std::string> logLines;
};
