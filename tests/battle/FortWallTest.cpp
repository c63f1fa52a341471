// Fort critical draws and charge; wall blows, damage frames, repair, returned damage and
// invincibility.
#include <cstdlib>

#include "BattleFixture.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "units/Defence.h"
#include "units/Fort.h"

namespace {
// Forts and walls are built directly here, hit or charged by hand, and checked through their
// public fields. No test starts a battle, so the results depend on the level passed in and on the
// blows of the test itself. A wall is made after the sheet of its level has been loaded into the
// frame cache. Where time matters the wall is put on the stage and moved on in steps of 1/60 s.
eng::RefPtr<Defence> makeWall(int level) {
    const std::string sheet = "game/defenceres" + std::to_string(level);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");
    return Defence::createWithFrameName(level, 1);
}
}

TEST_F(BattleTest, FortCriticalFollowsTheDrawAgainstTheLevelsChance) {
    struct Case {
        int level;
        float multiple;
    };
    for (Case c : {Case{0, 1.0f}, Case{1, 1.5f}, Case{2, 2.0f}, Case{3, 3.0f}}) {
        auto fort = Fort::createWithFile(c.level);
        ASSERT_TRUE(fort);
        // The same seed is set twice: the first pass records the draws, the second lets the fort
        // take them. The comparison holds as long as the fort takes exactly one draw per call.
        srand48(99);
        std::vector<long> draws;
        for (int i = 0; i < 200; ++i) draws.push_back(lrand48() % 100);
        srand48(99);
        int crits = 0;
        for (long d : draws) {
            const float got = fort->getcritBycritChance();
            const float want = static_cast<float>(d) < fort->critChance ? c.multiple : 1.0f;
            EXPECT_FLOAT_EQ(got, want) << "level " << c.level;
            crits += got > 1.0f;
        }
        // Level 0 has a multiple of 1, so no result can exceed 1, whatever its chance is.
        if (c.level > 0) EXPECT_GT(crits, 0);
        else EXPECT_EQ(crits, 0);
    }
}

TEST_F(BattleTest, FortChargeStopsAtItsMaximum) {
    auto fort = Fort::createWithFile(3);
    ASSERT_TRUE(fort);
    EXPECT_EQ(fort->chargeMax, 300);
    for (int i = 0; i < 305; ++i) fort->addChareg();
    EXPECT_EQ(fort->charge, 300);
    fort->setRotation(33);
    fort->reset();
    EXPECT_EQ(fort->getRotation(), 0);
}

TEST_F(BattleTest, WallBlowCrossingTwoThresholdsShowsOnlyTheFirstFrame) {
    auto wall = makeWall(0);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->getChildrenCount(), 6u);
    EXPECT_FALSE(wall->beAttacking(60));
    // 100 - 60 leaves 40, a ratio of 0.4. The frame moves by one per blow, even when the ratio has
    // passed two thresholds.
    EXPECT_EQ(wall->hp, 40);
    EXPECT_EQ(wall->frame, 1);
    EXPECT_FLOAT_EQ(wall->lastRatio, 0.4f);
    EXPECT_EQ(wall->blowCount, 1);
    EXPECT_TRUE(wall->beAttacking(60));
}

TEST_F(BattleTest, LevelThreeWallRepairsOnceAtHalfThenFalls) {
    auto wall = makeWall(3);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->maxHp, 9000);
    // 18000 x (1 - 0.5) = 9000: exactly to 0.
    EXPECT_FALSE(wall->beAttacking(18000));
    // The blow that reaches 0 triggers the repair to half of 9000. canRepair then goes false, so
    // the next fatal blow is final.
    EXPECT_EQ(wall->hp, 4500);
    EXPECT_EQ(wall->frame, 1);
    EXPECT_FALSE(wall->canRepair);
    // Halved, the blow of 2 costs 1 point, just enough to take the wall below half and on to frame
    // 2.
    EXPECT_FALSE(wall->beAttacking(2));
    EXPECT_EQ(wall->hp, 4499);
    EXPECT_EQ(wall->frame, 2);
    // 9000 x 0.5 = 4500 is more than the 4499 left, and no repair remains.
    EXPECT_TRUE(wall->beAttacking(9000));
}

TEST_F(BattleTest, LevelTwoWallReducesAndReturnsDamage) {
    auto wall = makeWall(2);
    ASSERT_TRUE(wall);
    EXPECT_FALSE(wall->beAttacking(190));
    // 190 x 0.7 = 133 is taken. The returned share is 0.2 of the full 190, not of the reduced
    // blow.
    EXPECT_EQ(wall->hp, 3000 - 133);
    EXPECT_EQ(static_cast<int>(wall->returnDamage(190)), 38);
    for (int level : {0, 1, 3}) {
        auto other = makeWall(level);
        EXPECT_EQ(other->returnDamage(190), 0.0f) << level;
    }
}

TEST_F(BattleTest, InvincibilityLastsFiveSecondsAndStillCountsBlows) {
    auto wall = makeWall(1);
    ASSERT_TRUE(wall);
    stage()->addChild(wall);
    wall->beAttacking(100);
    wall->reset(true);
    EXPECT_EQ(wall->hp, wall->maxHp);
    EXPECT_EQ(wall->frame, 0);
    // One step short of 5 x 60 = 300, so the next step is the one that ends the invincibility.
    steps(299);
    EXPECT_TRUE(wall->invincible);
    EXPECT_FALSE(wall->beAttacking(500));
    EXPECT_EQ(wall->hp, wall->maxHp);
    // The blow before the reset is still counted, so reset restores hit points and frame but not
    // blowCount.
    EXPECT_EQ(wall->blowCount, 2);
    steps(1);
    EXPECT_FALSE(wall->invincible);
    wall->beAttacking(100);
    // Level 1 takes 0.8 of a blow: 100 costs 80.
    EXPECT_EQ(wall->hp, wall->maxHp - 80);
}

TEST_F(BattleTest, WallWithoutSidesChangesOnlyItsOwnFrame) {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game/defenceres0.plist",
                                                                  "game/defenceres0.png");
    // With 0 as the second argument the wall gets no child sprites, so frame changes must work
    // without them.
    auto wall = Defence::createWithFrameName(0, 0);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->getChildrenCount(), 0u);
    wall->beAttacking(30);
    EXPECT_EQ(wall->frame, 1);
    wall->reset(false);
    EXPECT_EQ(wall->frame, 0);
}
