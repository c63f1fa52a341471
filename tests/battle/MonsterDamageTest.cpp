// Monster damage order, status effects, ticks, death and drops.
#include <cstdlib>

#include "BattleFixture.h"
#include "app/Helper.h"
#include "data/MonsterStats.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/SettingsStore.h"

namespace {
/// The (n+1)-th draw after seeding, mod 100.
long drawAfter(long seed, int n) {
    srand48(seed);
    // The first n draws are thrown away, so n = 0 gives the first draw and n = 1 the second.
    for (int i = 0; i < n; ++i) lrand48();
    return lrand48() % 100;
}
/// A seed whose second draw (caDamage's, after caSkills') is below or above 20.
long seedWithSecondDraw(bool below) {
    // Starts at 1 and takes the first seed that fits. A draw of exactly 20 counts as not below.
    for (long s = 1;; ++s) {
        if ((drawAfter(s, 1) < 20) == below) return s;
    }
}
int labelsShowing(const eng::Node* m, const std::string& text) {
    int n = 0;
    for (const auto& child : m->getChildren()) {
        // Looks at direct children and compares the whole text, so "-10" does not match "-105".
        if (auto* label = dynamic_cast<eng::LabelBMFont*>(child.get()); label && label->getString() == text)
            ++n;
    }
    return n;
}
}

// Monsters here stand still on a bare stage, so their hit points and status change through hits
// and ticks alone.
class MonsterTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frozenarr.plist", "frozenarr.png");
    }
    Monster* make(int type, bool boss = false, int levelIndex = 0) {
        // Only the stage owns the monster once this returns. A test that kills one and reads it
        // afterwards has to hold its own reference.
        auto m = Monster::createWithFile(type, levelIndex, boss);
        if (!m) return nullptr;
        m->setPosition(240, 400);
        // The target is the monster's own position, so it has no way to walk.
        m->target = {240, 400};
        m->arrangeStatus([&](MonsterStatus& s) { s.hidden = false; });
        stage()->addChild(m);
        m->setBottomY();
        return m;
    }
};

TEST_F(MonsterTest, EatThenBlockThenFullDamage) {
    Monster* m = make(5);
    ASSERT_TRUE(m);
    const int hp = m->levelData.hp;
    m->beAttack(0, 10, 1.0f);
    EXPECT_EQ(m->levelData.hp, hp);
    EXPECT_EQ(m->status().eatCharges, 0);
    // The eaten hit leaves the block charge alone: one hit uses up one defence, and the eat comes
    // first.
    EXPECT_EQ(m->status().blockCharges, 1);
    m->beAttack(0, 10, 1.0f);
    EXPECT_EQ(m->levelData.hp, hp);
    // With both charges gone, the third hit is the first to cost hit points.
    EXPECT_EQ(m->status().blockCharges, 0);
    EXPECT_EQ(labelsShowing(m, "block"), 1);
    m->beAttack(0, 10, 1.0f);
    EXPECT_EQ(m->levelData.hp, hp - 10);
    EXPECT_EQ(labelsShowing(m, "-10"), 1);
}

TEST_F(MonsterTest, DodgeDependsOnTheDamageDraw) {
    for (bool below : {true, false}) {
        Monster* m = make(1);
        ASSERT_TRUE(m);
        const int hp = m->levelData.hp;
        // The first round logs a miss. Without clearing, that line would still be found in the
        // second round, which expects none.
        logLines.clear();
        // The seed is set after the monster is made, so draws taken while making it cannot shift
        // the one that decides the dodge.
        srand48(seedWithSecondDraw(below));
        m->beAttack(0, 10, 1.0f);
        EXPECT_EQ(m->levelData.hp, below ? hp : hp - 10);
        EXPECT_EQ(labelsShowing(m, "Miss"), below ? 1 : 0);
        EXPECT_EQ(labelsShowing(m, "-10"), below ? 0 : 1);
        EXPECT_EQ(logged("miss miss missssssssssssssss"), below);
    }
}

TEST_F(MonsterTest, ReductionAndCriticalScaleTheHit) {
    Monster* m = make(3);
    ASSERT_TRUE(m);
    // A second draw of 20 or more keeps a dodge from hiding the scaled damage.
    srand48(seedWithSecondDraw(false));
    const int hp = m->levelData.hp;
    m->beAttack(0, 100, 1.5f);
    EXPECT_EQ(m->levelData.hp, hp - 105); // 100 x 0.7 x 1.5
    EXPECT_EQ(labelsShowing(m, "-105"), 1);
}

TEST_F(MonsterTest, InstantKillSkills) {
    struct Case {
        int monsterType;
        bool boss;
        int skill;
        int power;
        float crit;
    };
    // Ordinary monsters die even at a power of 5. The bosses lose 3 x 50 = 150 and 3 x 40 = 120,
    // whatever the critical factor.
    for (Case c : {Case{7, false, 11, 5, 1.0f}, Case{7, false, 19, 5, 2.0f}, Case{3, true, 11, 50, 2.0f},
                   Case{19, true, 19, 40, 1.0f}}) {
        Monster* m = make(c.monsterType, c.boss);
        ASSERT_TRUE(m);
        srand48(seedWithSecondDraw(false));
        const int hp = m->levelData.hp;
        // Death takes the monster off the stage, so this reference is what keeps the status checks
        // below valid.
        eng::RefPtr<Monster> keep(m);
        m->beAttack(c.skill, c.power, c.crit);
        if (c.boss) {
            // 3 x power, ignoring reduction and multiplier.
            EXPECT_EQ(m->levelData.hp, hp - 3 * c.power) << c.monsterType;
            EXPECT_FALSE(m->status().dead);
        } else {
            EXPECT_TRUE(m->status().dead) << c.monsterType;
        }
    }
}

TEST_F(MonsterTest, LaserAndMeteorIgnoreDefences) {
    Monster* boss = make(7, true);
    ASSERT_TRUE(boss);
    const int bossHp = boss->levelData.bossHp;
    boss->beAttack(22, 99999, 1.0f);
    // A boss loses half of bossHp, not the 99999 passed in. The half is an integer: 101 would lose
    // 50 and keep 51.
    EXPECT_EQ(boss->levelData.hp, bossHp - bossHp / 2);
    // The laser goes past the eat and block charges without using them up.
    EXPECT_EQ(boss->status().eatCharges, 1);
    EXPECT_EQ(boss->status().blockCharges, 1);
    Monster* piggy = make(5);
    eng::RefPtr<Monster> keep(piggy);
    piggy->beAttack(21, 9999999, 1.0f);
    EXPECT_TRUE(piggy->status().dead);
    // The charge is still there, so the meteor killed the monster without being eaten.
    EXPECT_EQ(piggy->status().eatCharges, 1);
}

TEST_F(MonsterTest, FreezeAllUsesUpACharge) {
    Monster* m = make(4);
    ASSERT_TRUE(m);
    m->beAttack(20, 0, 1.0f);
    // The hit counts as eaten, yet the freeze still takes hold.
    EXPECT_EQ(m->status().eatCharges, 0);
    EXPECT_TRUE(m->status().frozen);
    EXPECT_TRUE(m->getChildByTag(Monster::kIceTag));
    // This freeze lasts 5 x 60 = 300 steps, longer than the 3 s that fruit 7 gives.
    steps(299);
    EXPECT_TRUE(m->status().frozen);
    steps(1);
    EXPECT_FALSE(m->status().frozen);
    EXPECT_FALSE(m->getChildByTag(Monster::kIceTag));
}

// What each fruit's hit does besides damage, as its skill text promises, for a skill draw
// below 20 and one above: the skill table's rows read by one function per effect.
TEST_F(MonsterTest, EachFruitsHitHasItsSkillsEffects) {
    // The defaults mean no effect, so a row names just what its fruit does and every other field
    // is still checked.
    struct Effects {
        float slowRate = 0;
        bool frozen = false;
        float burn = 0, poison = 0;
        bool dizzy = false;
    };
    struct Case {
        int fruit;
        Effects lucky, unlucky; ///< draw 0-19, draw 20-99
    };
    // Fruits 1 to 3 need the lucky draw, the later ones have the same effect on both sides. Burn
    // and poison are amounts per tick for a power of 100.
    const Case cases[] = {
        {0, {}, {}},
        {1, {.slowRate = 0.2f}, {}},
        {2, {.slowRate = 0.5f}, {}},
        {3, {.frozen = true}, {}},
        {4, {}, {}},
        {5, {.slowRate = 0.2f}, {.slowRate = 0.2f}},
        {6, {.slowRate = 0.5f}, {.slowRate = 0.5f}},
        {7, {.frozen = true}, {.frozen = true}},
        {8, {}, {}},
        {9, {.burn = 20}, {.burn = 20}},
        {10, {.burn = 50}, {.burn = 50}},
        {11, {}, {}},
        {12, {.poison = 60}, {.poison = 60}},
        {13, {.poison = 60}, {.poison = 60}},
        {14, {.poison = 100}, {.poison = 100}},
        {15, {.poison = 100}, {.poison = 100}},
        {16, {.dizzy = true}, {.dizzy = true}},
        {17, {.dizzy = true}, {.dizzy = true}},
        {18, {.dizzy = true}, {.dizzy = true}},
        {19, {.dizzy = true}, {.dizzy = true}},
    };
    // caSkills is called directly below, so its draw is the first after seeding and the search
    // uses n = 0.
    long luckySeed = 1, unluckySeed = 1;
    while (drawAfter(luckySeed, 0) >= 20) ++luckySeed;
    while (drawAfter(unluckySeed, 0) < 20) ++unluckySeed;
    for (const Case& c : cases) {
        for (bool lucky : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "fruit " << c.fruit << (lucky ? " lucky" : " unlucky"));
            // Each draw gets a new monster, because an effect left from the one before would hide
            // a missing one.
            Monster* m = make(0);
            ASSERT_TRUE(m);
            srand48(lucky ? luckySeed : unluckySeed);
            // Going round beAttack leaves out the damage and its draw, so the status shows the
            // skill alone.
            m->caSkills(c.fruit, 100);
            const Effects& want = lucky ? c.lucky : c.unlucky;
            const MonsterStatus& s = m->status();
            EXPECT_EQ(s.slowed, want.slowRate > 0);
            EXPECT_FLOAT_EQ(s.slowRate, want.slowRate);
            EXPECT_EQ(s.frozen, want.frozen);
            EXPECT_EQ(s.burning, want.burn > 0);
            EXPECT_FLOAT_EQ(s.burnDamage, want.burn);
            EXPECT_EQ(s.poisoned, want.poison > 0);
            EXPECT_FLOAT_EQ(s.poisonDamage, want.poison);
            EXPECT_EQ(s.dizzy, want.dizzy);
            // Each timed effect is set to 3 s, and its time stays 0 when it did not take hold.
            EXPECT_FLOAT_EQ(s.slowTime, want.slowRate > 0 ? 3 : 0);
            EXPECT_FLOAT_EQ(s.frozenTime, want.frozen ? 3 : 0);
            EXPECT_FLOAT_EQ(s.dizzyTime, want.dizzy ? 3 : 0);
            m->removeFromParent();
        }
    }
}

TEST_F(MonsterTest, SecondSlowRestartsTheClockAndReplacesTheRate) {
    Monster* m = make(0);
    ASSERT_TRUE(m);
    m->beAttack(5, 1, 1.0f);
    EXPECT_FLOAT_EQ(m->status().slowRate, 0.2f);
    steps(120);
    m->beAttack(6, 1, 1.0f);
    EXPECT_FLOAT_EQ(m->status().slowRate, 0.5f);
    // The first slow would have ended at step 180. At step 299 the slow still holds, so the second
    // hit restarted the clock, and it ends at step 300.
    steps(179);
    EXPECT_TRUE(m->status().slowed);
    steps(1);
    EXPECT_FALSE(m->status().slowed);
    EXPECT_FLOAT_EQ(m->status().slowRate, 0);
}

TEST_F(MonsterTest, BurnTicksAreTruncatedAndStopAfterThree) {
    struct Case {
        int power;
        int perTick;
    };
    // A tick takes a fifth of the power with the fraction dropped: 9 gives 1.8 and so 1, 4 gives
    // 0.8 and so 0, 20 gives 4.
    for (Case c : {Case{9, 1}, Case{4, 0}, Case{20, 4}}) {
        Monster* m = make(0);
        ASSERT_TRUE(m);
        m->levelData.hp = 1000;
        srand48(seedWithSecondDraw(false));
        m->beAttack(9, c.power, 1.0f);
        // Read after the hit itself, so the differences below come from the burn ticks alone.
        const int afterHit = m->levelData.hp;
        EXPECT_TRUE(m->status().burning);
        for (int tick = 1; tick <= 3; ++tick) {
            // Nothing may change for 59 steps; the tick falls on the 60th.
            steps(59);
            EXPECT_EQ(m->levelData.hp, afterHit - (tick - 1) * c.perTick)
                << "power " << c.power << " tick " << tick;
            steps(1);
            EXPECT_EQ(m->levelData.hp, afterHit - tick * c.perTick)
                << "power " << c.power << " tick " << tick;
        }
        EXPECT_FALSE(m->status().burning);
        // A fourth second passes to show that no tick follows the third.
        steps(60);
        EXPECT_EQ(m->levelData.hp, afterHit - 3 * c.perTick);
        // A tick that takes nothing must not put up a label either.
        if (c.perTick == 0) { EXPECT_EQ(labelsShowing(m, "-0"), 0); }
    }
}

TEST_F(MonsterTest, DizzinessWaitsForAFreezeToEnd) {
    Monster* m = make(0);
    ASSERT_TRUE(m);
    m->beAttack(7, 1, 1.0f); // freeze 3 s
    steps(60);
    m->beAttack(16, 1, 1.0f); // dizzy; its first end at 3 s finds the freeze over
    // Step 180 ends the freeze given at step 0, while the dizziness from step 60 runs on to step
    // 240.
    steps(120);
    EXPECT_FALSE(m->status().frozen);
    EXPECT_TRUE(m->status().dizzy);
    steps(60);
    EXPECT_FALSE(m->status().dizzy);
}

TEST_F(MonsterTest, TierFollowsTheLevelIndex) {
    for (int type : {0, 7, 13, 19}) {
        // The expected tier is asked from MonsterStats with the same type and level index, so the
        // test follows the table and holds no tier numbers of its own.
        for (int level : {0, 10, 30, 59}) {
            auto m = Monster::createWithFile(type, level, false);
            ASSERT_TRUE(m);
            EXPECT_EQ(m->levelData.tier, MonsterStats::chooseTier(type, level)) << type << " " << level;
            EXPECT_EQ(m->maxHp, m->levelData.hp);
        }
    }
}

TEST_F(BattleTest, DropsFollowTheDrawOrder) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    ASSERT_TRUE(battle);
    Monster* boss = placeMonster(2, 240, 400, true);
    ASSERT_TRUE(boss);
    // A copy, because the boss is gone from the field by the time the ranges have served.
    const mo_level data = boss->levelData;
    const int coinsBefore = Helper::getCoinNum(), gemsBefore = Helper::getGemNum();
    srand48(777);
    lrand48();
    lrand48();
    lrand48(); // caSkills, caDamage, r1
    // The range includes both ends: from 3 to 5 the coins are 3 + draw % 3. Coins are drawn before
    // gems, and swapping the two would change both results.
    const int coins = data.bossCoinRange[0] +
                      static_cast<int>(lrand48() % (data.bossCoinRange[1] - data.bossCoinRange[0] + 1));
    const int gems = data.bossGemRange[0] +
                     static_cast<int>(lrand48() % (data.bossGemRange[1] - data.bossGemRange[0] + 1));
    // The same seed again, so that the boss's death takes the draws just worked out.
    srand48(777);
    boss->beAttack(21, 9999999, 1.0f);
    // The run counts the drops at the moment of death, before they have flown to the counters.
    EXPECT_EQ(battle->run().coinsCollected, coins);
    EXPECT_EQ(battle->run().gemsCollected, gems);
    steps(90); // credited when the drops reach the counters
    EXPECT_EQ(Helper::getCoinNum(), coinsBefore + coins);
    EXPECT_EQ(Helper::getGemNum(), gemsBefore + gems);
    EXPECT_EQ(battle->run().bossKills, 1);
    EXPECT_TRUE(battle->field().monsters.empty());
}

TEST_F(BattleTest, TutorialCoinReplacesTheDrawnCoins) {
    writeLevel(0, {{FixtureMonster{}}});
    GameScene* battle = startBattle(0);
    ASSERT_TRUE(battle);
    // The step must be set before the boss dies, since the drops are settled at its death.
    battle->setTutorialStep(3);
    Monster* boss = placeMonster(0, 240, 400, true);
    ASSERT_TRUE(boss);
    boss->beAttack(21, 9999999, 1.0f);
    // Exactly one coin whatever was drawn; the gems still come from the boss's own range.
    EXPECT_EQ(battle->run().coinsCollected, 1);
    EXPECT_GT(battle->run().gemsCollected, 0);
}

TEST_F(BattleTest, MonsterKilledByItsOwnBurnTickDropsAndLeaves) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    ASSERT_TRUE(battle);
    Monster* n = placeMonster(0, 240, 400);
    ASSERT_TRUE(n);
    n->levelData.hp = 25;
    // Half of 40 is 20 a tick, so 25 hit points go to 5 and the second tick kills.
    n->caSkills(10, 40); // burn 20 per tick, no hit
    steps(60);
    EXPECT_EQ(n->levelData.hp, 5);
    steps(60);
    // The field and the kill count are checked instead of the monster, as its pointer may no
    // longer be valid after the second tick.
    EXPECT_TRUE(battle->field().monsters.empty());
    EXPECT_EQ(battle->run().monsterKills, 1);
}
