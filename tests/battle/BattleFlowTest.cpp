// Restarting, the special boss, depth order, the warning, label tints and the right rack.
#include <cstdlib>

#include "BattleFixture.h"
#include "app/BattleTutorialLink.h"
#include "app/Helper.h"
#include "data/FruitStats.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "units/Defence.h"

namespace {
// Tries seeds 1, 2, 3 and so on until the first draw after seeding falls on the wanted side of the
// 30 percent line: 29 modulo 100 counts as within, 30 as outside. The search leaves the generator
// one draw on, so the caller has to seed again with the result.
long seedWithFirstDraw(bool within30) {
    for (long s = 1;; ++s) {
        srand48(s);
        if ((lrand48() % 100 <= 29) == within30) return s;
    }
}
}

// The wave's monster, a projectile node, seven shots and the warning are put in place first, so
// the later checks show that startGame removed them and not that they were missing from the start.
TEST_F(BattleTest, RestartClearsTheFieldAndReplaysTheBanners) {
    writeLevel(5, {{FixtureMonster{}}, {FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    stepUntilRunning();
    steps(1);
    ASSERT_EQ(battle->field().monsters.size(), 1u);
    auto leftover = eng::Sprite::create("monster/monsterbullet9.png");
    battle->addChild(leftover, 53, GameScene::kProjectileTag);
    battle->arrangeRun([&](BattleRun& run) { run.shotCount = 7; });
    battle->showWarning();
    battle->startGame(5);
    EXPECT_TRUE(battle->field().monsters.empty());
    EXPECT_TRUE(battle->field().bullets.empty());
    EXPECT_FALSE(battle->getChildByTag(GameScene::kProjectileTag));
    EXPECT_FALSE(battle->getChildByTag(GameScene::kWarningTag));
    EXPECT_EQ(battle->run().waveIndex, -1);
    EXPECT_EQ(battle->run().shotCount, 0);
    EXPECT_FALSE(battle->run().inGaming);
    EXPECT_EQ(stepUntilRunning(), 180);
}

// With four waves the calls stand for 0.25, 0.5, 0.75 and 1.0. The roll at 0.5 is made to fail so
// that the second one, at 1.0 and so past four fifths, still has a boss to bring.
TEST_F(BattleTest, SpecialBossRollsAtHalfAndAgainAtFourFifths) {
    writeLevel(5, {{FixtureMonster{}}, {FixtureMonster{}}, {FixtureMonster{}}, {FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    ASSERT_EQ(battle->run().waveCount, 4);
    battle->updateProgress(1);
    // Seeding directly before the call makes the boss roll the first draw, the one the seed was
    // picked for; a draw in between would shift it.
    srand48(seedWithFirstDraw(false));
    battle->updateProgress(2);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kSpecialBossTag));
    battle->updateProgress(3); // 0.75: no roll
    srand48(seedWithFirstDraw(true));
    battle->updateProgress(4);
    EXPECT_TRUE(battle->getChildByTag(GameScene::kSpecialBossTag));
    EXPECT_TRUE(battle->getChildByTag(GameScene::kSpecialCaptionTag));
    EXPECT_TRUE(battle->run().specialBossShown);
    EXPECT_FLOAT_EQ(battle->run().lastProgress, 1.0f);
}

TEST_F(BattleTest, SpecialBossLeavesAfterTenSecondsByTheSideItFaces) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    battle->createSpecialBoss(0);
    eng::RefPtr<eng::Node> boss = battle->getChildByTag(GameScene::kSpecialBossTag);
    ASSERT_TRUE(boss);
    // At 60 steps a second, ten seconds are 600 steps: the caption still stands after 599 and goes
    // on the next one. The boss then gets half a second to jump out.
    steps(599);
    EXPECT_TRUE(battle->getChildByTag(GameScene::kSpecialCaptionTag));
    steps(1);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kSpecialCaptionTag));
    steps(30);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kSpecialBossTag));
    // Facing left at x = 100 it jumps by -(100 + half its width).
    battle->createSpecialBoss(-1);
    eng::RefPtr<eng::Node> again = battle->getChildByTag(GameScene::kSpecialBossTag);
    ASSERT_TRUE(again);
    again->stopAllActions();
    again->setRotationY(180);
    again->setPosition(100, 300);
    battle->jumpoutside();
    steps(30);
    // The reference held in again keeps the node readable after it left the battle. A boss 80 wide
    // would jump by -140 and end at -40, with its whole body past the left edge.
    EXPECT_NEAR(again->getPositionX(), -again->getContentSize().width / 2, 0.01f);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kSpecialBossTag));
}

TEST_F(BattleTest, DepthOrderPutsLowerFeetInFrontAndNeverBelowOne) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    std::vector<Monster*> crowd;
    // Monsters of one type, 5 points apart, have a strict order of feet, from 200 for the first to
    // 495 for the last. The depth falls by one for each from 50, so the fiftieth reaches 1 and the
    // rest share it; without the floor the last would get -9.
    for (int i = 0; i < 60; ++i) crowd.push_back(placeMonster(0, 240, 200.0f + 5 * i));
    stepUntilRunning();
    battle->reZorder(0.1f);
    EXPECT_EQ(crowd[0]->getLocalZOrder(), 50);
    EXPECT_EQ(crowd[1]->getLocalZOrder(), 49);
    EXPECT_EQ(crowd[59]->getLocalZOrder(), 1);
    battle->createSpecialBoss(-1);
    eng::Node* boss = battle->getChildByTag(GameScene::kSpecialBossTag);
    boss->stopAllActions();
    // The order goes by the foot, the centre less half the body height. This puts the boss's foot
    // level with that of a monster standing at 212, between crowd[2] at 210 and crowd[3] at 215,
    // so the boss takes 47 and pushes crowd[3] down to 46.
    boss->setPosition(240, 212 + boss->getContentSize().height / 2 -
                               crowd[0]->bodyHeight / 2); // foot between 2 and 3
    battle->reZorder(0.1f);
    EXPECT_EQ(crowd[0]->getLocalZOrder(), 50);
    EXPECT_EQ(crowd[2]->getLocalZOrder(), 48);
    EXPECT_EQ(boss->getLocalZOrder(), 47);
    EXPECT_EQ(crowd[3]->getLocalZOrder(), 46);
}

TEST_F(BattleTest, WarningEndsWhenNoMonsterStandsAtTheWall) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    Monster* m = placeMonster(0, 240, 187);
    stepUntilRunning();
    m->arrangeStatus([&](MonsterStatus& s) { s.arrived = true; });
    battle->defenceBeAttacting(10, m);
    EXPECT_TRUE(battle->getChildByTag(GameScene::kWarningTag));
    steps(1);
    EXPECT_TRUE(battle->run().warningShown);
    // The monster stays on the field, which shows that the warning depends on arrived and not on
    // the field being empty.
    m->arrangeStatus([&](MonsterStatus& s) { s.arrived = false; });
    steps(1);
    EXPECT_FALSE(battle->run().warningShown);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kWarningTag));
    EXPECT_EQ(battle->getChildByTag<Defence>(GameScene::kWallTag)->blowCount, 0);
}

TEST_F(BattleTest, LevelLabelsTurnOrangeFromLevelThirtyOnEveryStart) {
    writeLevel(30, {{FixtureMonster{}}});
    writeLevel(29, {{FixtureMonster{}}});
    GameScene* battle = startBattle(30);
    const eng::Color3B orange{255, 84, 0}, white{255, 255, 255};
    EXPECT_EQ(battle->getChildByTag(GameScene::kLevelLabelTag)->getColor(), orange);
    EXPECT_EQ(battle->getChildByTag(GameScene::kCoinCountTag)->getColor(), orange);
    battle->startGame(29);
    EXPECT_EQ(battle->getChildByTag(GameScene::kLevelLabelTag)->getColor(), white);
    EXPECT_EQ(battle->getChildByTag(GameScene::kGemCountTag)->getColor(), white);
}

// The racks hold what the store shows: the profile's fruit strings read as Helper reads
// them, one fruit per unlocked kind however many entries the string has.
TEST_F(BattleTest, TheRacksHoldTheProfilesFruitGrades) {
    struct Grade {
        int type, level;
    };
    struct Case {
        const char* name;
        const char* basic;
        const char* others;
        int unlockedUpTo;
        std::vector<Grade> left, right;
    };
    // Entries read type|level. In the last case 9|7 is held down to type 3, level 2; on the right,
    // 1 rises to 4, 30 drops to 19 and level -1 becomes 0. Places without an entry get types 8, 12
    // and 16 at level 0, as in the short string, and entries after the fourth are dropped.
    const Case cases[] = {
        {"all unlocked", "2|1", "5|2, 9|0, 13|1, 18|2,", 11, {{2, 1}}, {{5, 2}, {9, 0}, {13, 1}, {18, 2}}},
        {"two kinds unlocked", "0|0", "6|1, 10|2, 14|0, 19|1", 3, {{0, 0}}, {{6, 1}, {10, 2}}},
        {"a short string", "3|2", "5|2", 11, {{3, 2}}, {{5, 2}, {8, 0}, {12, 0}, {16, 0}}},
        {"a long string",
         "1|0",
         "4|1, 8|1, 12|1, 16|1, 17|2, 18|2",
         11,
         {{1, 0}},
         {{4, 1}, {8, 1}, {12, 1}, {16, 1}}},
        {"out of range", "9|7", "1|0, 8|-1, 15|1, 30|2", 11, {{3, 2}}, {{4, 0}, {8, 0}, {15, 1}, {19, 2}}},
    };
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    ASSERT_TRUE(battle);
    auto* profile = eng::SettingsStore::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty profile before its unlocks: the second opens levels only up to
        // 3, and unlocks left from the first would show all four right-rack kinds.
        profile->clear();
        profile->setString("98721", c.basic);
        profile->setString("93175", c.others);
        for (int i = 0; i <= c.unlockedUpTo; ++i) Helper::unlockLevel(i);
        battle->startGame(5);
        const FruitList& left = battle->field().leftFruits;
        ASSERT_EQ(left.size(), 4u);
        for (const auto& f : left) {
            EXPECT_EQ(f->type, c.left[0].type);
            EXPECT_EQ(f->levelData.level, c.left[0].level);
        }
        const FruitList& right = battle->field().rightFruits;
        ASSERT_EQ(right.size(), c.right.size());
        for (size_t i = 0; i < right.size(); ++i) {
            EXPECT_EQ(right[i]->type, c.right[i].type) << i;
            EXPECT_EQ(right[i]->levelData.level, c.right[i].level) << i;
        }
    }
}

TEST_F(BattleTest, RightRackFruitLoadsItselfAndCoolsDown) {
    writeLevel(5, {{FixtureMonster{}}});
    for (int i = 0; i <= 3; ++i) Helper::unlockLevel(i); // the first two right-rack entries show
    GameScene* battle = startBattle(5);
    placeMonster(0, 20, 700);
    stepUntilRunning();
    ASSERT_EQ(battle->field().rightFruits.size(), 2u);
    Fruit* chestnut = battle->field().rightFruits[0];
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    // The press lands on a rack button, which loads the fruit and keeps the tap from the field, so
    // the shot count stays at zero.
    touches->touchBegan(0, chestnut->getPosition());
    touches->touchEnded(0, chestnut->getPosition());
    Fruit* loadedFruit = battle->getChildByTag<Fruit>(GameScene::kLoadedFruitTag);
    ASSERT_TRUE(loadedFruit);
    EXPECT_EQ(loadedFruit->type, chestnut->type);
    EXPECT_TRUE(loadedFruit->ready);
    EXPECT_EQ(battle->run().shotCount, 0);
    const int cooldown = FruitStats::cooldown(chestnut->type);
    EXPECT_EQ(chestnut->cooldownLeft, cooldown);
    if (cooldown > 0) { EXPECT_TRUE(chestnut->getChildByTag(100)); }
    // A left-rack fruit is not a button: the tap reaches the field and fires.
    Fruit* basic = battle->field().leftFruits[0];
    touches->touchBegan(0, basic->getPosition());
    touches->touchEnded(0, basic->getPosition());
    EXPECT_EQ(battle->run().shotCount, 1);
}

TEST_F(BattleTest, SpotlightReachesTheLiveBattleUntilItGoes) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    ASSERT_TRUE(BattleTutorialLink::live());
    BattleTutorialLink::live()->setTutorialStep(4);
    EXPECT_EQ(battle->run().tutorialStep, 4);
    EXPECT_EQ(BattleTutorialLink::live()->tutorialLevelIndex(), 5);
    // Both the fixture's reference and the director have to let go before the scene can end. After
    // that battle points to a destroyed object, so only the static accessors are asked.
    scene.reset();
    eng::Director::reset();
    EXPECT_EQ(GameScene::getinstance(), nullptr);
    EXPECT_EQ(BattleTutorialLink::live(), nullptr);
}
