// Monster abilities frame by frame: eating, rage, the diving cycle, summoning, rebirth.
#include <cstdlib>

#include "BattleFixture.h"
#include "data/MonsterStats.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "units/Defence.h"

namespace {
// Monsters are driven step by step through their special abilities, and their status, animation
// and distance walked are compared with exact step counts. Most tests put one monster on a bare
// stage, already shown and walking; those about the field, rebirth or shots start a real battle.
// Hits go in through beAttack, while summons are called directly instead of waiting for their
// timer. Where a result is random, the test seeds the generator and repeats the draws in the same
// order as the monster. Many checks come in pairs, one step before a change and on the step
// itself.
constexpr int kTick = 54;   // 0.9 s
// Steps are 1/60 s long, so 0.9 s is 54 steps and 3 s is 180.
constexpr int kCycle = 180; // 3 s

// A monster without a skeleton gives an empty name, so a comparison fails instead of reading
// through null.
std::string animationOf(const Monster* m) {
    return m->skeleton ? m->skeleton->getCurrentAnimationName() : "";
}
// This asks whether the walk action is running, not which animation plays; the tests check the two
// separately.
bool walking(const Monster* m) { return m->getActionByTag(Monster::kWalkActionTag) != nullptr; }
}

class AbilityTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frozenarr.plist", "frozenarr.png");
    }
    /// A shown monster on a bare stage, walking from (240, y) down to (240, 187).
    Monster* walker(int type, float y = 600, int levelIndex = 0) {
        // The local reference ends with this function. The stage keeps the monster alive
        // afterwards, so the returned pointer is good until the monster leaves its parent.
        auto m = Monster::createWithFile(type, levelIndex, false);
        if (!m) return nullptr;
        m->setPosition(240, y);
        m->target = {240, 187};
        // A new monster starts hidden. Setting the status by hand saves the ticks that would
        // otherwise have to show it.
        m->arrangeStatus([&](MonsterStatus& s) {
            s.hidden = false;
            s.active = true;
        });
        stage()->addChild(m);
        m->setBottomY();
        // Position and target must be set by now, because the walk leads from one to the other.
        m->moveBySpeed(37);
        return m;
    }
    /// Points walked down over n steps.
    static float walked(Monster* m, int n) {
        // Walking down lowers y, so the difference is positive. At speed 37, 30 steps give about
        // 18.5.
        const float y = m->getPositionY();
        steps(n);
        return y - m->getPositionY();
    }
};

TEST_F(AbilityTest, AnEaterBitesPausesOneAndAHalfSecondsThenWalksOn) {
    for (auto [type, bite] : {std::pair{4, "boar1_bite"}, {5, "boar2_bite"}, {7, "boar4_bite"}}) {
        SCOPED_TRACE(type);
        Monster* m = walker(type);
        ASSERT_TRUE(m);
        steps(3);
        const int hp = m->levelData.hp;
        m->beAttack(0, 10, 1.0f);
        // The eaten hit costs its charge and no hit points.
        EXPECT_EQ(m->levelData.hp, hp);
        EXPECT_EQ(m->status().eatCharges, 0);
        EXPECT_FALSE(walking(m));
        EXPECT_EQ(animationOf(m), bite);
        // The pause is 1.5 x 60 = 90 steps: still standing after 89, walking on the 90th.
        steps(89);
        EXPECT_FALSE(walking(m));
        steps(1);
        EXPECT_TRUE(walking(m));
        EXPECT_EQ(animationOf(m), m->animationName("_walking"));
        m->removeFromParent();
    }
}

TEST_F(AbilityTest, AFrozenEaterStaysPut) {
    Monster* m = walker(4);
    m->beAttack(7, 10, 1.0f); // the freeze comes first, then the bite is eaten
    EXPECT_TRUE(m->status().frozen);
    EXPECT_EQ(m->status().eatCharges, 0);
    // 120 steps go past the 90-step bite but stay inside the 180-step freeze, so the end of the
    // bite must not restart the walk.
    EXPECT_EQ(walked(m, 120), 0.0f);
}

TEST_F(AbilityTest, RageByTypeAfterAHitThatDoesNoDamage) {
    struct Case {
        int type;
        bool rages;
        int speed, attackFactor;
        float ringY;
    };
    for (const Case c : {Case{8, true, 74, 1, 10}, Case{9, true, 37, 2, 10}, Case{11, true, 74, 2, -15},
                         Case{0, false, 37, 1, 0}}) {
        SCOPED_TRACE(c.type);
        Monster* m = walker(c.type);
        const int attack = m->levelData.attack;
        const size_t children = m->getChildrenCount();
        // Zero damage keeps the hit points out of the test: being hit is enough to start the rage.
        m->beAttack(0, 0, 1.0f);
        EXPECT_EQ(m->status().raged, c.rages);
        EXPECT_EQ(m->levelData.attack, attack * c.attackFactor);
        // 30 steps are half a second, so a doubled speed of 74 covers about 37 points.
        EXPECT_NEAR(walked(m, 30), c.speed / 2.0f, 0.5f);
        m->beAttack(0, 0, 1.0f); // rage starts once
        // A second rage would double the attack again, to four times its first value for types 9
        // and 11.
        EXPECT_EQ(m->levelData.attack, attack * c.attackFactor);
        if (!c.rages) {
            // A type without rage must gain no child, neither a ring nor a damage label.
            EXPECT_EQ(m->getChildrenCount(), children);
        } else {
            eng::Node* ring = nullptr;
            // The ring is recognised by its z order of -1.
            for (const auto& child : m->getChildren())
                if (child->getLocalZOrder() == -1) ring = child.get();
            ASSERT_TRUE(ring);
            EXPECT_FLOAT_EQ(ring->getPositionX(), m->getContentSize().width / 2);
            EXPECT_FLOAT_EQ(ring->getPositionY(), c.ringY);
            // The 30 steps taken inside walked() have completed the fade by now, so this check has
            // to follow the distance check.
            EXPECT_EQ(ring->getOpacity(), 122); // faded in 0.5 s, and it stays
        }
        m->removeFromParent();
    }
}

TEST_F(AbilityTest, ARagedRunnerIsFasterWhenSlowedAndAfterAHurt) {
    Monster* m = walker(8);
    m->beAttack(0, 0, 1.0f);
    m->beAttack(5, 0, 1.0f); // slowed to 0.8: (int)(0.8 x 37) doubled
    EXPECT_TRUE(m->status().slowed);
    // 0.8 x 37 = 29.6 is cut to 29 before doubling, which gives 58 and not 59.
    EXPECT_NEAR(walked(m, 30), 58 / 2.0f, 0.5f);
    // Enough hit points to survive the next hit, whatever the level data says.
    m->levelData.hp = 1000;
    m->beAttack(0, 1, 1.0f); // a hurt stops it for 0.8 s, then it runs at 100, slowed
    // 48 steps are the whole 0.8 s of the hurt.
    EXPECT_EQ(walked(m, 48), 0.0f);
    // 100 x 0.8 = 80 points a second, so 40 in half a second.
    EXPECT_NEAR(walked(m, 30), 80 / 2.0f, 0.5f);
}

TEST_F(AbilityTest, AWalkRestartedAfterAnInterruptionKeepsTheSlow) {
    // Each row interrupts the walk in a different way and has a slow running when the walk starts
    // again.
    struct Case {
        const char* name;
        int skill, damage; ///< the interrupting hit; fruit 5 slows to 0.8 and hurts when it damages
        int slowAt;        ///< step of a separate slowing hit, -1 when the first one slows
        int restartAt;     ///< step at which the interruption restarts the walk
    };
    for (const Case c :
         {Case{"hurt", 5, 1, -1, 48}, Case{"dizziness", 16, 0, 60, 180}, Case{"freeze", 7, 0, 60, 210}}) {
        SCOPED_TRACE(c.name);
        Monster* m = walker(0);
        m->levelData.hp = 100000;
        m->beAttack(c.skill, c.damage, 1.0f);
        // For the dizziness and the freeze the slow comes 60 steps later, so that its 180 steps
        // last until step 240 and still cover the measured distance.
        if (c.slowAt >= 0) {
            steps(c.slowAt);
            m->beAttack(5, 0, 1.0f);
        }
        // Runs to two steps past the restart. The hurt row waits 48 - 0 + 2 = 50 steps, the
        // dizziness row 180 - 60 + 2 = 122; max turns the -1 into 0.
        steps(c.restartAt - std::max(c.slowAt, 0) + 2);
        ASSERT_TRUE(m->status().slowed);
        // 0.8 x 37 cut to 29 a second gives about 9.7 points in 20 steps. A restart at full speed
        // would give about 12.3 and fail.
        EXPECT_NEAR(walked(m, 20), 29 * 20 / 60.0f, 0.5f);
        m->removeFromParent();
    }
}

TEST_F(AbilityTest, ARagedMonsterAtTheWallDoesNotMove) {
    Monster* m = walker(8, 187);
    // The monster already stands at its target height; arrived marks it as being at the wall,
    // where rage must not start a new walk.
    m->arrangeStatus([&](MonsterStatus& s) { s.arrived = true; });
    m->beAttack(0, 0, 1.0f);
    EXPECT_TRUE(m->status().raged);
    EXPECT_EQ(walked(m, 30), 0.0f);
}

TEST_F(AbilityTest, ABugDivesThreeSecondsAndSurfacesThree) {
    Monster* m = walker(12, 700);
    // walker() has shown the monster, so it is hidden again: the first tick then brings it up in
    // the normal way and starts the diving cycle.
    m->arrangeStatus([&](MonsterStatus& s) { s.hidden = true; });
    m->isAttacking();
    steps(kTick);
    ASSERT_FALSE(m->status().hidden);
    EXPECT_TRUE(m->status().diving);
    // One step is held back, so that the surfacing falls exactly on the next one.
    EXPECT_GT(walked(m, kCycle - 1), 0.0f);
    steps(1);
    EXPECT_FALSE(m->status().diving);
    EXPECT_FALSE(walking(m));
    EXPECT_EQ(animationOf(m), "bug1_waiting");
    EXPECT_TRUE(m->skeleton->isCurrentAnimationLooping());
    // On the surface it waits for a whole cycle without moving, then dives on the next step.
    EXPECT_EQ(walked(m, kCycle - 1), 0.0f);
    steps(1);
    EXPECT_TRUE(m->status().diving);
    EXPECT_TRUE(walking(m));
    EXPECT_EQ(animationOf(m), "bug1_walking");
}

TEST_F(AbilityTest, ABugHitWhileSurfacedWalksOnAndKeepsItsCycle) {
    for (int type : {12, 13}) {
        SCOPED_TRACE(type);
        Monster* m = walker(type, 700);
        m->arrangeStatus([&](MonsterStatus& s) { s.hidden = true; });
        m->isAttacking();
        // 54 steps to show up and 180 under ground end on the step that surfaces the bug.
        steps(kTick + kCycle);
        ASSERT_FALSE(m->status().diving);
        m->levelData.hp = 100000;
        m->beAttack(0, 1, 1.0f);
        ASSERT_TRUE(m->status().hurting);
        // The hurt ends well within these 179 steps. The bug must then return to waiting, not
        // walking, since it is still on the surface.
        steps(kCycle - 1);
        EXPECT_FALSE(m->status().hurting);
        EXPECT_EQ(animationOf(m), m->animationName("_waiting"));
        // The last step of the cycle starts the walk but does not yet move the bug.
        EXPECT_EQ(walked(m, 1), 0.0f);
        EXPECT_TRUE(m->status().diving); // the cycle's next tick: under ground and walking again
        EXPECT_GT(walked(m, kCycle - 1), 0.0f);
        steps(1);
        EXPECT_FALSE(m->status().diving);
        EXPECT_FALSE(walking(m));
        m->removeFromParent();
    }
}

TEST_F(AbilityTest, AFrozenBugKeepsItsDivingState) {
    Monster* m = walker(13, 700);
    m->arrangeStatus([&](MonsterStatus& s) { s.hidden = true; });
    m->isAttacking();
    // Stops 10 steps before the bug would surface. The 20 steps below then carry the frozen bug
    // past that moment, with most of the freeze still to run.
    steps(kTick + kCycle - 10);
    ASSERT_TRUE(m->status().diving);
    m->beAttack(7, 0, 1.0f);
    ASSERT_TRUE(m->status().frozen);
    steps(20);
    EXPECT_TRUE(m->status().diving);
}

TEST_F(AbilityTest, ABugThatSurfacesAtItsStopPointStaysUp) {
    // Only 3 points above its target of 187, so the bug is there before it first surfaces.
    Monster* m = walker(15, 190);
    m->arrangeStatus([&](MonsterStatus& s) { s.hidden = true; });
    m->isAttacking();
    steps(kTick + kCycle);
    EXPECT_FALSE(m->status().diving);
    // Two more cycle ticks pass; a bug with nowhere left to walk must not dive again.
    steps(2 * kCycle);
    EXPECT_FALSE(m->status().diving);
}

TEST_F(AbilityTest, TheSummonerBugDivesUntilItsFirstSummon) {
    auto events = std::make_shared<RecordingEvents>();
    Monster* m = walker(14, 700);
    m->setEvents(events);
    m->arrangeStatus([&](MonsterStatus& s) { s.hidden = true; });
    m->isAttacking();
    // 54 + 360 steps cover two moments at which the other bugs would have surfaced and dived
    // again.
    steps(kTick + 2 * kCycle);
    EXPECT_TRUE(m->status().diving);
    m->callMonsterBase(3.0f);
    // The summon brings it up at once, without waiting for a cycle tick.
    EXPECT_FALSE(m->status().diving);
    EXPECT_EQ(events->summoned.size(), 1u);
}

TEST_F(AbilityTest, SummonsTakeTheirTypeStopHeightAndTierFromTheDraw) {
    struct Case {
        int summoner;
        bool stageOne; ///< the draw's r mod 100 is above 59
        int type;
        // Summoned types 9 and 13 stop at 430, the others in the table go down to 187.
        float stopY;
        const char* call;
    };
    const Case cases[] = {{2, true, 1, 187, "ball3_call"},     {2, false, 0, 187, "ball3_call"},
                          {10, true, 9, 430, "octopus3_call"}, {10, false, 8, 187, "octopus3_call"},
                          {14, true, 13, 430, "bug3_call"},    {18, false, 16, 187, "ghost3_call"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summoner * 10 + c.stageOne);
        auto events = std::make_shared<RecordingEvents>();
        // Level number 46 puts every summoner in tier 2; its summons are made with that
        // tier as their level index (level number 3): an egg there is in tier 2, the rest in 0.
        auto summoner = Monster::createWithFile(c.summoner, 45, false);
        ASSERT_TRUE(summoner);
        summoner->setPosition(240, 490);
        stage()->addChild(summoner, 7);
        summoner->setEvents(events);
        long seed = 1;
        long r = 0, x = 0;
        // Tries seeds until the first draw falls on the wanted side of 59. The second draw gives
        // x, from 40 to 479. Both must be taken in the order in which callMonsterBase takes them.
        for (;; ++seed) {
            srand48(seed);
            r = lrand48();
            x = lrand48() % 440 + 40;
            if ((r % 100 > 59) == c.stageOne) break;
        }
        // Setting the seed again gives the summoner the two draws just computed.
        srand48(seed);
        summoner->callMonsterBase(3.0f);
        EXPECT_EQ(animationOf(summoner), c.call);
        ASSERT_EQ(events->summoned.size(), 1u);
        Monster* s = events->summoned[0];
        EXPECT_EQ(s->type, c.type);
        ASSERT_EQ(summoner->levelData.tier, 2);
        EXPECT_EQ(s->levelData.tier, c.type == 0 ? 2 : 0);
        EXPECT_EQ(s->levelData.tier, MonsterStats::chooseTier(c.type, 2));
        EXPECT_FALSE(s->isBoss);
        EXPECT_EQ(s->target, eng::Vec2(static_cast<float>(x), c.stopY));
        // The summoned monster starts at the summoner's height of 490 but at the drawn x, so it
        // walks straight down.
        EXPECT_EQ(s->getPosition(), eng::Vec2(static_cast<float>(x), 490));
        EXPECT_EQ(s->showDelay, 1);
        EXPECT_TRUE(s->status().hidden);
        EXPECT_FALSE(s->isVisible());
        summoner->removeFromParent();
    }
}

// The battle puts a summoned monster on its layer at z 0 and on its field; it shows up on
// the second 0.9 s tick.
TEST_F(AbilityTest, ASummonedMonsterJoinsTheBattle) {
    writeLevel(6, {{FixtureMonster{}}});
    GameScene* battle = startBattle(6);
    Monster* summoner = placeMonster(2, 240, 490);
    ASSERT_TRUE(summoner);
    summoner->callMonsterBase(3.0f);
    ASSERT_EQ(battle->field().monsters.size(), 2u);
    // The summoner is first on the field and the summoned monster is appended behind it.
    Monster* s = battle->field().monsters[1];
    EXPECT_EQ(s->getParent(), battle);
    EXPECT_EQ(s->getLocalZOrder(), 0);
    EXPECT_GT(s->bodyWidth, 0.0f); // setBottomY ran
    // A showDelay of 1 uses up the first tick, so after 107 of 108 steps the monster is still
    // hidden.
    steps(2 * kTick - 1);
    EXPECT_TRUE(s->status().hidden);
    steps(1);
    EXPECT_FALSE(s->status().hidden);
}

TEST_F(AbilityTest, AFrozenSummonerSkipsItsSummons) {
    auto events = std::make_shared<RecordingEvents>();
    Monster* m = walker(6, 490);
    m->setEvents(events);
    m->beAttack(7, 0, 1.0f);
    ASSERT_TRUE(m->status().frozen);
    m->callMonsterBase(3.0f);
    EXPECT_TRUE(events->summoned.empty());
}

TEST_F(AbilityTest, GhostsAreRebornOnceWithAShareOfTheirHitPoints) {
    struct Case {
        int type;
        float share;
    };
    writeLevel(6, {{FixtureMonster{}}});
    startBattle(6);
    GameScene* battle = GameScene::getinstance();
    // Keeps the wall standing, and so the battle running, through all three ghosts.
    battle->getChildByTag<Defence>(GameScene::kWallTag)->hp = 1000000;
    for (const Case c : {Case{16, 0.5f}, Case{17, 0.8f}, Case{19, 1.0f}}) {
        SCOPED_TRACE(c.type);
        // The reference keeps the ghost readable after its second death, when the battle has let
        // go of it.
        eng::RefPtr<Monster> m = placeMonster(c.type, 240, 500);
        ASSERT_TRUE(m);
        m->moveBySpeed(37);
        m->target = {240, 187};
        m->beAttack(7, 0, 1.0f); // a freeze, to see every status cleared
        const float w = m->bodyWidth, h = m->bodyHeight;
        EXPECT_EQ(m->status().meteorTargets, 2);
        m->beAttack(21, 9999999, 1.0f);
        EXPECT_FALSE(m->status().dead);
        EXPECT_TRUE(m->rebornDone);
        EXPECT_TRUE(m->status().hidden);
        EXPECT_FALSE(m->status().active);
        EXPECT_FALSE(m->isVisible());
        EXPECT_FALSE(m->status().frozen);
        EXPECT_EQ(m->status().meteorTargets, 1);
        // The share is taken from maxHp and the fraction dropped: half of 25 would be 12.
        EXPECT_EQ(m->levelData.hp, static_cast<int>(static_cast<float>(m->maxHp) * c.share));
        EXPECT_FLOAT_EQ(m->bodyWidth, w * 0.7f);
        EXPECT_FLOAT_EQ(m->bodyHeight, h * 0.7f);
        EXPECT_EQ(m->getChildByTag(Monster::kIceTag), nullptr);
        ASSERT_TRUE(m->skeleton);
        EXPECT_EQ(m->skeleton->getParent(), m.get());
        auto* fill = m->getChildByTag<eng::ProgressTimer>(Monster::kBloodFillTag);
        ASSERT_TRUE(fill);
        EXPECT_FALSE(fill->isVisible());
        EXPECT_FLOAT_EQ(fill->getPercentage(), c.share * 100);
        EXPECT_FLOAT_EQ(fill->getPositionY(), m->getContentSize().height / 2 + m->bodyHeight / 2);
        // The reborn ghost is the same object and still on the field, not a new monster.
        ASSERT_EQ(battle->field().monsters.back(), m);
        // One tick is enough to show it again; rebirth adds no delay.
        steps(kTick);
        EXPECT_FALSE(m->status().hidden);
        EXPECT_TRUE(m->isVisible());
        EXPECT_GT(walked(m, 30), 0.0f);
        m->beAttack(21, 9999999, 1.0f); // the second death is final
        EXPECT_TRUE(m->status().dead);
        EXPECT_EQ(m->getParent(), nullptr);
        // The field must be empty before the next case, which expects its own ghost at the back.
        EXPECT_TRUE(battle->field().monsters.empty());
    }
}

TEST_F(AbilityTest, AShotOfAnUnrebornBossIsDoubledAndOneOfARebornBossIsNot) {
    writeLevel(6, {{FixtureMonster{}}});
    GameScene* battle = startBattle(6);
    battle->getChildByTag<Defence>(GameScene::kWallTag)->hp = 1000000; // the shots must not end the battle
    eng::RefPtr<Monster> m = placeMonster(17, 240, 430, true);
    ASSERT_TRUE(m);
    // Clears leftover shots first, so that the one returned was fired after the call. It is held
    // by reference because the test looks at it after it has landed.
    auto shotOf = [&] {
        while (eng::Node* old = battle->getChildByTag(GameScene::kProjectileTag)) old->removeFromParent();
        if (!m->status().arrived) m->moveLogic(0.05f); // at its stop point: the ranged clock starts
        eng::Node* shot = nullptr;
        // The limit turns a shot that never comes into a failed assertion instead of an endless
        // loop.
        for (int n = 0; n < 400 && !shot; ++n) {
            steps(1);
            shot = battle->getChildByTag(GameScene::kProjectileTag);
        }
        return eng::RefPtr<eng::Node>(shot);
    };
    auto first = shotOf();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getLocalZOrder(), 53);
    EXPECT_FLOAT_EQ(first->getScale(), 2.0f);
    // The flight lasts 120 steps: at 119 the shot is almost at its end height, and the next step
    // removes it.
    steps(119);
    EXPECT_NEAR(first->getPositionY(), 200, 2.0f);
    steps(1);
    EXPECT_EQ(first->getParent(), nullptr);

    m->beAttack(21, 9999999, 1.0f);
    ASSERT_TRUE(m->rebornDone);
    // A reborn boss is hidden at first and has to show up before it can shoot.
    steps(kTick);
    ASSERT_FALSE(m->status().hidden);
    auto second = shotOf();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(second->getScale(), 1.0f);
    steps(119);
    // The single-size shot ends near 248, higher than the 200 of the doubled one.
    EXPECT_NEAR(second->getPositionY(), 248, 2.0f);
}
