// The battle scene, frame by frame: start, waves, shooting, hits, the wall and the end.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "BattleFixture.h"
#include "app/Globals.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "units/Defence.h"
#include "units/Fort.h"

namespace {
// Presses and lifts at one point with no move between, through the dispatcher, so whatever takes
// the touch there decides what the tap does. Tests that need a shot without this route call
// controlfort themselves.
void tap(float x, float y) {
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(0, {x, y});
    touches->touchEnded(0, {x, y});
}
Fruit* loaded(GameScene* b) { return b->getChildByTag<Fruit>(GameScene::kLoadedFruitTag); }
}

TEST_F(BattleTest, StartReportsTheLevelAndRunsAfterTheTwoBanners) {
    writeLevel(5, {{FixtureMonster{}}});
    eng::SettingsStore::getInstance()->setBool("M16UNLOCK", true); // level 5's notice was seen
    GameScene* battle = startBattle(5);
    ASSERT_TRUE(battle);
    ASSERT_FALSE(bridge.requests.empty());
    EXPECT_EQ(bridge.requests[0].item, 'P');
    EXPECT_EQ(bridge.requests[0].a, 5);
    EXPECT_EQ(battle->run().waveIndex, -1);
    EXPECT_EQ(battle->run().waveCount, 1);
    EXPECT_EQ(battle->field().leftFruits.size(), 4u);
    EXPECT_TRUE(battle->getChildByTag<Defence>(GameScene::kWallTag));
    EXPECT_TRUE(battle->getChildByTag<Fort>(GameScene::kFortTag));
    EXPECT_EQ(stepUntilRunning(), 180);
}

// The whole wave joins the list hidden in its first step; a delay only decides when each monster
// shows. The show-up tick comes every 54 steps and a monster with delay d appears on tick d + 1:
// delay 0 at step 54, delay 2 at 162, delay 5 at 324.
TEST_F(BattleTest, MonstersAppearAfterTheirDelayInShowUpTicks) {
    std::vector<FixtureMonster> wave(3);
    wave[0].delay = 0;
    wave[1].delay = 2;
    wave[2].delay = 5;
    writeLevel(5, {wave});
    GameScene* battle = startBattle(5);
    stepUntilRunning();
    steps(1);
    ASSERT_EQ(battle->field().monsters.size(), 3u);
    EXPECT_EQ(battle->run().waveIndex, 0);
    MonsterList ms = battle->field().monsters;
    int shownAt[3] = {-1, -1, -1};
    // Runs two steps past the last expected tick, 326 in all. The check for a negative entry keeps
    // just the first step at which each monster was seen.
    for (int n = 1; n <= 54 * 6 + 2; ++n) {
        steps(1);
        for (int i = 0; i < 3; ++i) {
            if (shownAt[i] < 0 && !ms[i]->status().hidden) shownAt[i] = n;
        }
    }
    EXPECT_EQ(shownAt[0], 54);
    EXPECT_EQ(shownAt[1], 54 * 3);
    EXPECT_EQ(shownAt[2], 54 * 6);
    EXPECT_TRUE(ms[2]->isVisible());
    EXPECT_TRUE(ms[2]->status().active);
}

// Every row asks for a stop at 300 and none gets it: on this level the height comes from the type,
// and for type 19 also from the boss flag, 267 against 217.
TEST_F(BattleTest, StopHeightsByTypeAndTutorialWaves) {
    std::vector<FixtureMonster> wave;
    for (auto [type, boss] : {std::pair{19, 1}, {19, 0}, {2, 0}, {9, 0}, {0, 0}}) {
        FixtureMonster m;
        m.type = type;
        m.boss = boss;
        m.stopY = 300;
        wave.push_back(m);
    }
    writeLevel(5, {wave});
    GameScene* battle = startBattle(5);
    stepUntilRunning();
    steps(1);
    ASSERT_EQ(battle->field().monsters.size(), 5u);
    const float want[5] = {267, 217, 490, 430, 187};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(battle->field().monsters[i]->target.y, want[i]) << i;
}

TEST_F(BattleTest, BossesStopWithTheirHealthBarAndDamageNumbersUnderTheHudsTopRow) {
    // The summoners stand high; the others keep their type's stop height.
    const int types[] = {2, 6, 10, 14, 18, 9, 19, 0};
    std::vector<FixtureMonster> bosses(std::size(types));
    for (size_t i = 0; i < bosses.size(); ++i) bosses[i] = {types[i], 0, 240, 700, 240, 187, 1};
    writeLevel(5, {bosses});
    GameScene* battle = startBattle(5);
    stepUntilRunning();
    for (int i = 0; battle->field().monsters.empty() && i < 10; ++i) steps(1);
    ASSERT_EQ(battle->field().monsters.size(), bosses.size());
    const float ceiling = 650 + float(offset_h);
    for (size_t i = 0; i < std::size(types); ++i) {
        Monster* m = battle->field().monsters[i].get();
        const float typeStop = battle->getMypositionY(types[i]) + (types[i] == 19 ? 80 : 0) + float(offset_h);
        EXPECT_LE(m->target.y, typeStop) << "type " << types[i];
        // Stood at its stop point and hit hard: the bar and the risen number are seen whole.
        m->stopActionByTag(Monster::kWalkActionTag);
        // The walk is stopped first, or it could move the monster off its stop point during the 31
        // steps that let the number rise.
        m->setPosition(m->target);
        m->playBettackDamageAnimation(true, 99999);
        m->updatebloodprogress();
        steps(31);
        float top = 0;
        // Finds the highest edge among the two bar sprites and the number labels. Bounding boxes
        // are in the monster's own space, so each top is converted to world space before it is
        // compared with the ceiling.
        for (const auto& child : m->getChildren()) {
            const bool bar =
                child->getTag() == Monster::kBloodEmptyTag || child->getTag() == Monster::kBloodFillTag;
            if (!bar && !dynamic_cast<eng::LabelBMFont*>(child.get())) continue;
            top = std::max(top, m->convertToWorldSpace({0, child->getBoundingBox().maxY()}).y);
        }
        // If neither a bar nor a label were found, top would stay 0 and pass the ceiling check;
        // this line rules that out.
        EXPECT_GT(top, m->target.y) << "type " << types[i];
        EXPECT_LE(top, ceiling) << "type " << types[i];
    }
    // Where there is room the type's height holds; the highest (490) comes down only as
    // far as the font's line for a critical number needs.
    EXPECT_NEAR(battle->field().monsters[0]->target.y, 490 + float(offset_h), 5.0f);
    EXPECT_EQ(battle->field().monsters[5]->target.y, 430 + float(offset_h));
    EXPECT_EQ(battle->field().monsters[6]->target.y, 267 + float(offset_h));
}

// Level 0 has no banners, so it runs after zero steps. Its first wave keeps the 300 from the
// table, where the same type stops at 187 on level 5.
TEST_F(BattleTest, TutorialLevelUsesTheTablesStopHeightInWaveZero) {
    FixtureMonster m;
    m.stopY = 300;
    writeLevel(0, {{m}, {m}, {m}});
    GameScene* battle = startBattle(0);
    EXPECT_EQ(stepUntilRunning(), 0);
    steps(1);
    ASSERT_EQ(battle->field().monsters.size(), 1u);
    EXPECT_EQ(battle->field().monsters[0]->target.y, 300);
}

// The reload takes 12 steps, a fifth of a second, counted from the shot. The tap at step 6 turns
// the fort without firing and without restarting the count: the fruit is unready at step 11 and
// ready at step 12, and the next tap fires.
TEST_F(BattleTest, TapFiresReloadsInAFifthAndASecondTapOnlyTurns) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    placeMonster(0, 20, 700); // keeps the wave from starting
    stepUntilRunning();
    Fort* fort = battle->getChildByTag<Fort>(GameScene::kFortTag);
    ASSERT_TRUE(fort);
    ASSERT_TRUE(loaded(battle) && loaded(battle)->ready);
    tap(340, 200);
    EXPECT_EQ(battle->run().shotCount, 1);
    ASSERT_EQ(battle->field().bullets.size(), 1u);
    EXPECT_TRUE(battle->field().bullets[0]->fired);
    // Rotation is positive to the right of upright. 55.008 degrees is atan(100 / 70), which fits a
    // turning point at (240, 130): 100 across and 70 up to (340, 200).
    EXPECT_NEAR(fort->getRotation(), 55.008f, 0.01f);
    steps(6);
    tap(100, 400);
    EXPECT_EQ(battle->run().shotCount, 1);
    EXPECT_EQ(battle->field().bullets.size(), 1u);
    EXPECT_LT(fort->getRotation(), 0);
    steps(5);
    EXPECT_FALSE(loaded(battle)->ready);
    steps(1);
    EXPECT_TRUE(loaded(battle)->ready);
    tap(240, 500);
    EXPECT_EQ(battle->run().shotCount, 2);
}

TEST_F(BattleTest, TapBelowTheClampAimsAtTheLowestHeight) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    placeMonster(0, 20, 700);
    stepUntilRunning();
    const eng::Vec2 from = loaded(battle)->getPosition();
    tap(300, 150);
    ASSERT_EQ(battle->field().bullets.size(), 1u);
    Fruit* shot = battle->field().bullets[0];
    // The cherry flies 2000 pt/s along the line towards (300, 200).
    steps(2);
    const eng::Vec2 d = shot->getPosition() - from;
    // The ratio of x to y gives the direction whatever the distance, and it is compared with the
    // line to y = 200 although the tap was at 150. Two steps at 2000 points a second cover 66.7
    // points.
    EXPECT_NEAR(d.x / d.y, (300 - from.x) / (200 - from.y), 1e-3);
    EXPECT_NEAR(d.length(), 2 * 2000.0f / 60, 1.0f);
}

// The fruit at x = 245 is 5 points from both monsters, so distance cannot decide. A cherry spends
// itself on one target, and that is the one placed later in the list.
TEST_F(BattleTest, CherryOverTwoMonstersHurtsTheLaterOne) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    Monster* first = placeMonster(0, 240, 400, true);
    Monster* later = placeMonster(0, 250, 400, true);
    ASSERT_TRUE(first && later);
    const int hp = first->levelData.hp;
    battle->changeToSpecialFruit(0, 0);
    loaded(battle)->setPosition(245, 400);
    eng::Vec2 p(245, 700);
    battle->controlfort(p);
    ASSERT_EQ(battle->field().bullets.size(), 1u);
    battle->field().bullets[0]->setPosition(245, 400);
    // One collision pass is run by hand with no step before it, so the fruit and the monsters are
    // exactly where the test put them.
    battle->checkbullets();
    EXPECT_EQ(first->levelData.hp, hp);
    EXPECT_LT(later->levelData.hp, hp);
    EXPECT_TRUE(battle->field().bullets.empty());
    EXPECT_EQ(battle->run().hitCount, 1);
    // The level start's increment and the hit's.
    EXPECT_FLOAT_EQ(battle->run().energy, 2 * battle->energyIncrement());
    EXPECT_EQ(battle->getChildByTag<Fort>(GameScene::kFortTag)->charge,
              static_cast<int>(battle->run().energy));
}

TEST_F(BattleTest, CherryPassesADivingMonsterAndALilyHitsIt) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    Monster* bug = placeMonster(12, 240, 400, true);
    ASSERT_TRUE(bug && bug->status().diving);
    const int hp = bug->levelData.hp;
    for (int type : {0, 8}) {
        battle->changeToSpecialFruit(type, 0);
        eng::Vec2 p(240, 700);
        battle->controlfort(p);
        ASSERT_EQ(battle->field().bullets.size(), 1u) << type;
        battle->field().bullets.back()->setPosition(240, 400);
        battle->checkbullets();
        if (type == 0) {
            EXPECT_EQ(bug->levelData.hp, hp);
            EXPECT_EQ(battle->field().bullets.size(), 1u);
            // The cherry is still in flight after passing the monster; left there, it would make
            // the count of one bullet fail for the lily.
            battle->removeBullet(battle->field().bullets.back());
        } else {
            EXPECT_LT(bug->levelData.hp, hp);
            EXPECT_TRUE(battle->field().bullets.empty());
        }
    }
}

TEST_F(BattleTest, AnAreaBlastSparesMonstersThatHaveNotShownUp) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    Monster* shown = placeMonster(0, 240, 400, true);
    eng::RefPtr<Monster> hidden = placeMonster(0, 260, 440);
    ASSERT_TRUE(shown && hidden);
    // placeMonster shows its monsters, so the state before showing up is set by hand. The hidden
    // one stands about 45 points from the blast's centre; its full health shows that the blast
    // left it out and not that it survived a blow.
    hidden->arrangeStatus([&](MonsterStatus& s) {
        s.hidden = true;
        s.active = false;
    });
    const int hp = shown->levelData.hp;
    battle->changeToSpecialFruit(8, 0);
    eng::Vec2 p(240, 700);
    battle->controlfort(p);
    ASSERT_EQ(battle->field().bullets.size(), 1u);
    battle->field().bullets.back()->setPosition(240, 400);
    battle->checkbullets();
    EXPECT_LT(shown->levelData.hp, hp);
    EXPECT_FALSE(hidden->status().dead);
    EXPECT_EQ(hidden->levelData.hp, hidden->maxHp);
    EXPECT_EQ(battle->field().monsters.size(), 2u);
}

// The blast's walk kills two of four: they leave the layer at once and the field when the
// walk ends, reported once each; the survivors keep their places in the list.
TEST_F(BattleTest, MonstersKilledByABlastLeaveTheFieldAfterTheWalkAndTheRestKeepTheirOrder) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    // Counted references keep the two victims readable after the battle has let them go. The
    // bosses at 0 and 2 survive; 1 and 3 are cut to one health point, so the removals fall between
    // and after survivors and would reveal a skipped or shifted entry.
    eng::RefPtr<Monster> ms[4] = {placeMonster(0, 220, 400, true), placeMonster(0, 240, 410),
                                  placeMonster(0, 260, 400, true), placeMonster(0, 250, 420)};
    for (auto& m : ms) ASSERT_TRUE(m);
    ms[1]->levelData.hp = 1;
    ms[3]->levelData.hp = 1;
    const int kills = battle->run().monsterKills;
    battle->changeToSpecialFruit(8, 0);
    eng::Vec2 p(240, 700);
    battle->controlfort(p);
    ASSERT_EQ(battle->field().bullets.size(), 1u);
    battle->field().bullets.back()->setPosition(240, 405);
    battle->checkbullets();
    ASSERT_EQ(battle->field().monsters.size(), 2u);
    EXPECT_EQ(battle->field().monsters[0], ms[0]);
    EXPECT_EQ(battle->field().monsters[1], ms[2]);
    for (int i : {1, 3}) {
        EXPECT_TRUE(ms[i]->status().dead) << i;
        EXPECT_EQ(ms[i]->getParent(), nullptr) << i;
    }
    for (int i : {0, 2}) EXPECT_EQ(ms[i]->getParent(), battle) << i;
    EXPECT_EQ(battle->run().monsterKills, kills + 2);
}

// Each frame of overlap takes one full power from a monster, so its loss is a whole multiple:
// three frames at a power of 20 would cost 60. The number of frames depends on sizes and speed,
// hence only a lower bound of two.
TEST_F(BattleTest, ChestnutPiercesAColumnOnEveryFrameAndAddsNoCharge) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    eng::RefPtr<Monster> column[3] = {placeMonster(0, 240, 350, true), placeMonster(0, 240, 450, true),
                                      placeMonster(0, 240, 550, true)};
    const int hp = 10000;
    // Health is raised so that no monster dies and leaves the column while the fruit passes.
    for (auto& m : column) m->levelData.hp = hp;
    stepUntilRunning();
    battle->changeToSpecialFruit(4, 0);
    const int power = loaded(battle)->levelData.power;
    tap(240, 700);
    ASSERT_EQ(battle->field().bullets.size(), 1u);
    for (int n = 0; n < 60 && !battle->field().bullets.empty(); ++n) steps(1);
    EXPECT_TRUE(battle->field().bullets.empty());
    for (auto& m : column) {
        const int lost = hp - m->levelData.hp;
        EXPECT_GE(lost, 2 * power);
        EXPECT_EQ(lost % power, 0) << lost << " " << power;
    }
    EXPECT_EQ(battle->run().hitCount, 0);
    EXPECT_FLOAT_EQ(battle->run().energy, battle->energyIncrement()); // only the level start's
}

TEST_F(BattleTest, FruitLeavingByTheTopIsRemovedWhenItsLowerEdgeReachesTheTop) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    battle->changeToSpecialFruit(0, 0);
    eng::Vec2 p(240, 700);
    battle->controlfort(p);
    ASSERT_EQ(battle->field().bullets.size(), 1u);
    Fruit* f = battle->field().bullets[0];
    f->stopAllActions();
    const float hh = f->getContentSize().height / 2;
    // The lower edge is the centre less half the height. At 719.5 the fruit stays; at exactly 720
    // it goes, so the limit itself counts as outside.
    f->setPosition(240, 720 + hh - 0.5f);
    battle->checkbullets();
    EXPECT_EQ(battle->field().bullets.size(), 1u);
    f->setPosition(240, 720 + hh);
    battle->checkbullets();
    EXPECT_TRUE(battle->field().bullets.empty());
}

TEST_F(BattleTest, ClearingTheLastWaveShowsVictoryEightTenthsLater) {
    writeLevel(5, {{FixtureMonster{}}, {FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    stepUntilRunning();
    for (int wave = 0; wave < 2; ++wave) {
        steps(1);
        ASSERT_EQ(battle->field().monsters.size(), 1u);
        EXPECT_EQ(battle->run().waveIndex, wave);
        eng::RefPtr<Monster> m = battle->field().monsters[0];
        // A fresh monster stays hidden until its show-up tick. Showing it by hand lets the blow
        // land without waiting 54 steps.
        m->arrangeStatus([&](MonsterStatus& s) { s.hidden = false; });
        m->beAttack(21, 9999999, 1.0f);
        EXPECT_TRUE(battle->field().monsters.empty());
    }
    // After 48 steps, 0.8 seconds, the battle has ended with waveIndex at 2, one past the last
    // wave, but resultShown still reads -1 for nothing shown. The victory, 1, comes on step 49.
    steps(48);
    EXPECT_TRUE(battle->run().gameEnded);
    EXPECT_EQ(battle->run().waveIndex, 2);
    EXPECT_EQ(battle->run().resultShown, -1);
    steps(1);
    EXPECT_EQ(battle->run().resultShown, 1);
    EXPECT_FLOAT_EQ(battle->run().lastProgress, 1.0f);
}

TEST_F(BattleTest, FallenWallAsksForTheReviveAndTakesNoMoreDamage) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    Monster* m = placeMonster(0, 240, 187);
    stepUntilRunning();
    Defence* wall = battle->getChildByTag<Defence>(GameScene::kWallTag);
    ASSERT_TRUE(wall);
    // The wall starts at 100, so a blow of 150 brings it down. The director stays paused while the
    // answer to item '8' is outstanding, and that answer still arrives at a step taken during the
    // pause.
    battle->defenceBeAttacting(150, m);
    EXPECT_TRUE(logged("game over"));
    EXPECT_TRUE(battle->run().gameEnded);
    ASSERT_EQ(bridge.requests.back().item, '8');
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    const int hp = wall->hp;
    battle->defenceBeAttacting(150, m);
    EXPECT_EQ(wall->hp, hp);
    answer(false, '8');
    steps(1);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    EXPECT_EQ(battle->run().resultShown, 0);
    answer(true, '8'); // a late second answer changes nothing
    steps(1);
    EXPECT_TRUE(battle->run().gameEnded);
}

TEST_F(BattleTest, BoughtReviveRestoresTheWallAndClearsTheField) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    eng::RefPtr<Monster> m = placeMonster(5, 240, 187);
    stepUntilRunning();
    battle->defenceBeAttacting(150, m);
    answer(true, '8');
    steps(1);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    Defence* wall = battle->getChildByTag<Defence>(GameScene::kWallTag);
    EXPECT_FALSE(battle->run().gameEnded);
    EXPECT_EQ(wall->hp, wall->maxHp);
    EXPECT_TRUE(wall->invincible);
    steps(18);                     // the meteors land
    EXPECT_TRUE(m->status().dead); // the kill-all blow ignores its eat and block charges
    // The placed monster had kept the first wave back with waveIndex at -1; once it is dead the
    // field is empty and wave 0 starts.
    EXPECT_EQ(battle->run().waveIndex, 0);
}

TEST_F(BattleTest, WallReturnsDamageToMeleeButNotToRangedAttackers) {
    // Has to be stored before the battle starts, so that the wall is set up with it: 3000 health
    // here against 100 with no such entry.
    eng::SettingsStore::getInstance()->setInt("DEF", 2);
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    Monster* melee = placeMonster(0, 200, 187, true);
    Monster* ranged = placeMonster(9, 280, 430, true);
    const int meleeHp = melee->levelData.hp, rangedHp = ranged->levelData.hp;
    battle->defenceBeAttacting(190, melee);
    battle->defenceBeAttacting(190, ranged);
    // Of each blow of 190 the wall takes 133, or 70 percent. The melee attacker gets back 38, or
    // 20 percent, and the ranged one nothing, though the wall loses the same to both: 3000 - 266 =
    // 2734.
    EXPECT_EQ(melee->levelData.hp, meleeHp - 38);
    EXPECT_EQ(ranged->levelData.hp, rangedHp);
    EXPECT_EQ(battle->getChildByTag<Defence>(GameScene::kWallTag)->hp, 3000 - 2 * 133);
    EXPECT_TRUE(battle->run().warningShown);
}

TEST_F(BattleTest, ProjectileStrikesAfterItsShooterDied) {
    FixtureMonster spy;
    spy.type = 9;
    spy.startY = 431;
    writeLevel(5, {{spy}, {FixtureMonster{}}}); // the second wave keeps the battle going
    GameScene* battle = startBattle(5);
    stepUntilRunning();
    steps(1);
    ASSERT_EQ(battle->field().monsters.size(), 1u);
    eng::RefPtr<Monster> shooter = battle->field().monsters[0];
    Defence* wall = battle->getChildByTag<Defence>(GameScene::kWallTag);
    int n = 0;
    while (!battle->getChildByTag(GameScene::kProjectileTag) && n < 600) {
        steps(1);
        ++n;
    }
    ASSERT_TRUE(battle->getChildByTag(GameScene::kProjectileTag)) << "no projectile";
    EXPECT_TRUE(shooter->status().arrived);
    // The shooter dies with its projectile in the air and the wall still whole, so the later loss
    // cannot come from an earlier blow. The flight of exactly 120 steps, two seconds, ties the
    // loss to the projectile and not to the second wave's monster.
    shooter->beAttack(21, 9999999, 1.0f);
    EXPECT_TRUE(shooter->status().dead);
    EXPECT_EQ(wall->hp, wall->maxHp);
    int flight = 0;
    while (wall->hp == wall->maxHp && flight < 300) {
        steps(1);
        ++flight;
    }
    EXPECT_EQ(flight, 120);
    EXPECT_LT(wall->hp, wall->maxHp);
}

TEST_F(BattleTest, DumpHasTheBattleSection) {
    writeLevel(5, {{FixtureMonster{}}});
    GameScene* battle = startBattle(5);
    // No step is run after the start, so the placed monster is the only one in the dump; the
    // wave's own has not entered yet.
    placeMonster(3, 100, 300);
    const auto dump = eng::DumpRegistry::collect();
    ASSERT_TRUE(dump.contains("battle"));
    const auto& b = dump["battle"];
    EXPECT_EQ(b["currentLevel"], 5);
    ASSERT_EQ(b["monsters"].size(), 1u);
    EXPECT_EQ(b["monsters"][0]["type"], 3);
    EXPECT_EQ(b["wall"]["hp"], 100);
    EXPECT_EQ(b["fort"]["chargeMax"], 500);
    EXPECT_EQ(battle->dumpState()["waveCount"], 1);
}
