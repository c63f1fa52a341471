// The beam's turned box against the field, the special boss's bonus, and a pending
// victory that survives beating the boss.
#include <cstdlib>

#include "FightFixture.h"

namespace {
constexpr float kDeg = 3.14159265f / 180.0f;

// A seed whose first draw modulo 100 is r.
long seedForRoll(int r) {
    for (long s = 1;; ++s) {
        srand48(s);
        if (lrand48() % 100 == r) return s;
    }
}
}

// Where a monster stands against the beam: `along` of the beam length from its start
// (plus `alongPts` past the monster box's reach when set), and on `side` of the axis at
// the beam's half width plus `boxes` times the unscaled box's reach plus `pts`.
struct BeamCase {
    const char* name;
    float degrees;
    float along, alongPts;
    int side;
    float boxes, pts;
    float scale;
    bool hidden;
    bool hit;
};

class BeamHits : public FightTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(BeamHits, RotatedBoxAgainstTheMonsterBox) {
    const BeamCase c = GetParam();
    GameScene* b = battleAt(1);
    bringLaser(b);
    const float theta = c.degrees * kDeg;
    const Beam beam = beamFor(theta);
    eng::RefPtr<Monster> m = placeMonster(0, 0, 0);
    ASSERT_TRUE(m);
    m->setScale(c.scale);
    m->arrangeStatus([&](MonsterStatus& s) { s.hidden = c.hidden; });
    // Reach of the upright box across and along the beam, unscaled.
    const float hw = m->getContentSize().width / 2, hh = m->getContentSize().height / 2;
    const float across = hw * std::fabs(std::cos(theta)) + hh * std::fabs(std::sin(theta));
    const float alongReach = c.scale * (hw * std::fabs(std::sin(theta)) + hh * std::fabs(std::cos(theta)));
    const float off = static_cast<float>(c.side) * (beam.width / 2 + c.boxes * across + c.pts);
    const float d = c.along * beam.length + (c.alongPts != 0 ? alongReach + c.alongPts : 0);
    centreAt(m, beam.at(d, off));
    const int hp = m->levelData.hp;
    b->shoutJiguang(std::tan(theta));
    EXPECT_EQ(m->status().dead || m->levelData.hp < hp, c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BeamHits,
    ::testing::Values(BeamCase{"Axis30", 30, 0.5f, 0, 0, 0, 0, 1, false, true},
                      BeamCase{"TouchingRight30", 30, 0.5f, 0, 1, 1, -1, 1, false, true},
                      BeamCase{"ClearRight30", 30, 0.5f, 0, 1, 1, 1, 1, false, false},
                      BeamCase{"ClearLeft30", 30, 0.5f, 0, -1, 1, 1, 1, false, false},
                      BeamCase{"TouchingLeftMinus40", -40, 0.3f, 0, -1, 1, -1, 1, false, true},
                      BeamCase{"PastTheEnd", 30, 1, 2, 0, 0, 0, 1, false, false},
                      BeamCase{"AtTheEnd", 30, 1, -2, 0, 0, 0, 1, false, true},
                      BeamCase{"ScaledUpReaches", 30, 0.5f, 0, 1, 2, 0, 3, false, true},
                      BeamCase{"ScaledDownMisses", 30, 0.5f, 0, 1, 1, -1, 0.5f, false, false},
                      BeamCase{"HiddenOnTheAxis", 0, 0.5f, 0, 0, 0, 0, 1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every monster the beam touches is struck in one shot, the others are not.
TEST_F(FightTest, BeamStrikesEveryMonsterItTouches) {
    GameScene* b = battleAt(1);
    bringLaser(b);
    const float theta = 20 * kDeg;
    const Beam beam = beamFor(theta);
    std::vector<eng::RefPtr<Monster>> inside, outside;
    for (float f : {0.2f, 0.5f, 0.8f}) {
        inside.emplace_back(placeMonster(0, 0, 0));
        centreAt(inside.back(), beam.at(f * beam.length, 0));
        outside.emplace_back(placeMonster(0, 0, 0));
        centreAt(outside.back(), beam.at(f * beam.length, beam.width + 80));
    }
    b->shoutJiguang(std::tan(theta));
    for (auto& m : inside) EXPECT_TRUE(m->status().dead);
    for (auto& m : outside) EXPECT_FALSE(m->status().dead);
    EXPECT_EQ(b->run().monsterKills, 3);
    EXPECT_EQ(b->field().monsters.size(), 3u);
}

struct BonusCase {
    int roll, drops, coins, gems;
};

class BossBonus : public FightTest, public ::testing::WithParamInterface<BonusCase> {};

// The roll picks the row; drops land around the boss with two draws each, only the last
// of a kind carrying the amount; the boss and its caption go, "T5" counts it.
TEST_P(BossBonus, LaserBeatsTheSpecialBoss) {
    const BonusCase c = GetParam();
    GameScene* b = battleAt(1);
    bringLaser(b);
    b->createSpecialBoss(-1);
    eng::RefPtr<eng::Node> boss = b->getChildByTag(GameScene::kSpecialBossTag);
    ASSERT_TRUE(boss);
    boss->stopAllActions();
    const Beam beam = beamFor(0);
    boss->setPosition(beam.at(beam.length / 2, 0));
    const int coins = Helper::getCoinNum(), gems = Helper::getGemNum();
    const long seed = seedForRoll(c.roll);
    srand48(seed);
    lrand48();
    std::vector<eng::Vec2> expected;
    for (int kind = 0; kind < 2; ++kind) {
        for (int j = 0; j < c.drops; ++j) {
            const float spread = 7.5f * static_cast<float>(j + 1);
            const float x = boss->getPositionX() - spread + static_cast<float>(lrand48() % (15 * (j + 1)));
            const float y = boss->getPositionY() - spread + static_cast<float>(lrand48() % (15 * (j + 1)));
            expected.emplace_back(x, y);
        }
    }
    srand48(seed);
    b->shoutJiguang(0);
    EXPECT_FALSE(b->getChildByTag(GameScene::kSpecialBossTag));
    EXPECT_FALSE(b->getChildByTag(GameScene::kSpecialCaptionTag));
    EXPECT_EQ(Helper::getTaskData("T5"), 1);
    ASSERT_EQ(b->field().dropsInFlight.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& d = b->field().dropsInFlight[i];
        const bool last = static_cast<int>(i % c.drops) == c.drops - 1;
        EXPECT_EQ(d.gem, static_cast<int>(i) >= c.drops) << i;
        EXPECT_EQ(d.amount, last ? (d.gem ? c.gems : c.coins) : 0) << i;
        EXPECT_FLOAT_EQ(d.node->getPositionX(), expected[i].x) << i;
        EXPECT_FLOAT_EQ(d.node->getPositionY(), expected[i].y) << i;
    }
    EXPECT_EQ(b->run().coinsCollected, c.coins);
    EXPECT_EQ(b->run().gemsCollected, c.gems);
    steps(90);
    EXPECT_TRUE(b->field().dropsInFlight.empty());
    EXPECT_EQ(Helper::getCoinNum(), coins + c.coins);
    EXPECT_EQ(Helper::getGemNum(), gems + c.gems);
}

INSTANTIATE_TEST_SUITE_P(Rolls, BossBonus,
                         ::testing::Values(BonusCase{0, 2, 20, 2}, BonusCase{49, 2, 20, 2},
                                           BonusCase{50, 4, 50, 5}, BonusCase{89, 4, 50, 5},
                                           BonusCase{90, 6, 100, 10}, BonusCase{96, 6, 100, 10},
                                           BonusCase{97, 10, 200, 20}, BonusCase{98, 10, 200, 20},
                                           BonusCase{99, 15, 500, 50}));

TEST_F(FightTest, BeamThatMissesLeavesTheBossJumping) {
    GameScene* b = battleAt(1);
    bringLaser(b);
    b->createSpecialBoss(0);
    eng::Node* boss = b->getChildByTag(GameScene::kSpecialBossTag);
    ASSERT_TRUE(boss);
    boss->stopAllActions();
    boss->setPosition(60, 600);
    b->shoutJiguang(std::tan(30 * kDeg));
    EXPECT_EQ(b->getChildByTag(GameScene::kSpecialBossTag), boss);
    EXPECT_TRUE(b->field().dropsInFlight.empty());
    EXPECT_EQ(Helper::getTaskData("T5"), 0);
    EXPECT_TRUE(b->getActionByTag(GameScene::kBossLeaveAction));
}

// The lesson always wins its small bonus, wherever the boss is; a later shot with the
// boss gone gives nothing.
TEST_F(FightTest, LaserLessonAlwaysWinsItsBonusOnce) {
    GameScene* b = battleAt(0);
    b->createSpecialBoss(-1);
    b->setTutorialStep(8);
    b->chargeAll(nullptr);
    steps(24);
    ASSERT_TRUE(b->run().jiguangReady);
    b->getChildByTag(GameScene::kSpecialBossTag)->setPosition(30, 650);
    b->shoutJiguang(std::tan(40 * kDeg));
    ASSERT_EQ(b->field().dropsInFlight.size(), 2u);
    EXPECT_EQ(b->run().coinsCollected, 0);
    EXPECT_EQ(b->run().gemsCollected, 1);
    EXPECT_FALSE(b->getChildByTag(GameScene::kSpecialBossTag));
    steps(76);
    b->chargeAll(nullptr); // the lesson is over with the boss gone
    EXPECT_TRUE(b->run().normalFortReady);
    b->showJiguangPaotai();
    steps(12);
    ASSERT_TRUE(b->run().jiguangReady);
    b->shoutJiguang(std::tan(40 * kDeg));
    EXPECT_EQ(Helper::getTaskData("T5"), 1);
    EXPECT_EQ(b->run().gemsCollected, 1);
}

// The last wave is cleared and the result is on its way when the boss is beaten: the
// result still comes 0.8 s after the clearing frame, or 0.8 s after the bonus when its
// delay was lost.
class PendingVictory : public FightTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PendingVictory, ShowsAfterTheBossIsBeaten) {
    const bool delayLost = GetParam();
    GameScene* b = battleAt(5);
    bringLaser(b);
    stepUntilRunning();
    steps(1);
    ASSERT_EQ(b->field().monsters.size(), 1u);
    b->field().monsters.front()->beAttack(21, 9999999, 1.0f);
    steps(1);
    ASSERT_TRUE(b->run().gameEnded);
    ASSERT_EQ(b->run().resultShown, -1);
    if (delayLost) b->stopActionByTag(GameScene::kRunDelayAction);
    b->createSpecialBoss(-1);
    eng::Node* boss = b->getChildByTag(GameScene::kSpecialBossTag);
    boss->stopAllActions();
    const Beam beam = beamFor(0);
    boss->setPosition(beam.at(beam.length / 2, 0));
    b->shoutJiguang(0);
    ASSERT_FALSE(b->getChildByTag(GameScene::kSpecialBossTag));
    steps(47);
    EXPECT_EQ(b->run().resultShown, -1);
    steps(1);
    EXPECT_EQ(b->run().resultShown, 1);
}

INSTANTIATE_TEST_SUITE_P(Delay, PendingVictory, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "DelayLost" : "DelayKept");
});
