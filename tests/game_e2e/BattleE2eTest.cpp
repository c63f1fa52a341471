// The battle through the real program: fixture wave tables in an overlay folder, the
// battle opened with --level, taps and dumps at exact steps.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "Timeline.h"
#include "WaveTable.h"

namespace {
// Level index 4 (level 5) and 44 bring no new-item notice, so their battles start
// straight with the banners. With --level the launch, the loading scene and the 3 s of
// banners end on this step: the battle runs from it and spawns wave 0 on the next.
constexpr int kRunning = 210;
// Step 211. Offsets in the tests count from here, at 60 steps a second.
constexpr int kWave0 = kRunning + 1;
constexpr int kTick = 54; // one show-up tick of 0.9 s

// Writes the wave table before the start, since the program reads it from the overlay folder, and
// runs with a fixed seed so that the steps named in a test meet the same moments on each run.
GameOutcome play(const GameRun& game, int level, const std::vector<Wave>& waves, const Timeline& t) {
    game.overlayFile(waveTableName(level), waveTableCsv(waves));
    return game.run(t.script(),
                    "--no-render --seed 7 --level " + std::to_string(level) + " " + game.overlay());
}

const nlohmann::json& battleOf(const nlohmann::json& dump) { return dump["battle"]; }

// Levels 1-5 won: the right rack shows its chestnut (tap it at (325, 95)) and its lily
// (at (384, 129)).
std::string unlockFiveLevels() {
    std::string list = "1|1|1|1|1";
    for (int i = 5; i < 60; ++i) list += "|0";
    return "set 22321 string " + list;
}

// The dump lists the requests made to the host. Callers pass the character '8', which is compared
// by its code, 56; a request without an item counts as 0 and does not match.
bool hostAsked(const nlohmann::json& dump, int item) {
    for (const auto& r : dump["host"])
        if (r.value("item", 0) == item) return true;
    return false;
}
} // namespace

TEST(BattleE2e, MonsterWithDelayDAppearsAfterDPlusOneTicks) {
    GameRun game("battle_delay");
    const int delays[] = {0, 2, 3};
    Wave wave;
    for (int i = 0; i < 3; ++i)
        wave.push_back({.type = 0, .delay = delays[i], .startX = 100 + 140 * i, .startY = 650});
    Timeline t(game);
    t.dumpAt(kRunning, "running").dumpAt(kWave0, "wave0");
    // The steps on both sides of the change pin it exactly: delay 2 is still hidden at 211 + 162 -
    // 1 = 372 and shown at 373.
    for (int d : delays)
        t.dumpAt(kWave0 + kTick * (d + 1) - 1, "before" + std::to_string(d))
            .dumpAt(kWave0 + kTick * (d + 1), "at" + std::to_string(d));
    auto r = play(game, 4, {wave}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto running = game.dumpNamed("running");
    ASSERT_TRUE(running.contains("battle")) << r.output;
    EXPECT_TRUE(battleOf(running)["inGaming"]);
    EXPECT_EQ(battleOf(running)["waveIndex"], -1);
    const auto wave0 = game.dumpNamed("wave0");
    EXPECT_EQ(battleOf(wave0)["waveIndex"], 0);
    ASSERT_EQ(battleOf(wave0)["monsters"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const int d = delays[i];
        SCOPED_TRACE("delay " + std::to_string(d));
        const auto before = battleOf(game.dumpNamed("before" + std::to_string(d)))["monsters"][i];
        const auto at = battleOf(game.dumpNamed("at" + std::to_string(d)))["monsters"][i];
        EXPECT_TRUE(before["hidden"]);
        EXPECT_FALSE(before["active"]);
        EXPECT_FALSE(at["hidden"]);
        EXPECT_TRUE(at["active"]);
        EXPECT_FLOAT_EQ(at["y"].get<float>(), 650.0f); // the walk starts with the show-up
    }
}

// Reloading takes 12 steps. A tap after 6 turns the fort but adds no bullet, one after 11 is still
// too early, and one after 12 fires. The angles are measured from straight up at the point (240,
// 130): a tap at (340, 200) is 100 to the right and 70 up.
TEST(BattleE2e, TapFiresReloadsInAFifthOfASecondAndASecondTapOnlyTurns) {
    GameRun game("battle_tap");
    Timeline t(game);
    t.to(kRunning).cmd("tap 340 200").dumpAt(kRunning, "fired");
    t.to(kRunning + 6).cmd("tap 100 400").dumpAt(kRunning + 6, "turned");
    t.to(kRunning + 11).cmd("tap 240 500").dumpAt(kRunning + 11, "early");
    t.to(kRunning + 12).cmd("tap 240 500").dumpAt(kRunning + 12, "reloaded");
    // Delay 30 would show it 31 ticks, or 1674 steps, after the spawn, long past the last dump.
    auto r = play(game, 4, {{{.delay = 30}}}, t); // a monster that stays hidden keeps the wave open
    ASSERT_EQ(r.status, 0) << r.output;

    const auto fired = battleOf(game.dumpNamed("fired"));
    EXPECT_EQ(fired["shotCount"], 1);
    EXPECT_EQ(fired["bullets"].size(), 1u);
    EXPECT_NEAR(fired["fort"]["angle"].get<float>(), 55.008f, 0.01f); // atan(100 / 70)

    const auto turned = battleOf(game.dumpNamed("turned"));
    EXPECT_EQ(turned["shotCount"], 1);
    EXPECT_EQ(turned["bullets"].size(), 1u);
    EXPECT_NEAR(turned["fort"]["angle"].get<float>(), -27.408f, 0.01f); // atan(-140 / 270)

    EXPECT_EQ(battleOf(game.dumpNamed("early"))["shotCount"], 1);
    const auto reloaded = battleOf(game.dumpNamed("reloaded"));
    EXPECT_EQ(reloaded["shotCount"], 2);
    EXPECT_EQ(reloaded["fort"]["angle"].get<float>(), 0.0f);
}

// Both monsters stand on the same spot, so the shot meets them together and their order in the
// list decides. The second one must lose 10 and the first nothing, which also shows that an
// ordinary bullet is used up by one hit.
TEST(BattleE2e, CherryOverTwoMonstersHurtsTheLaterOne) {
    GameRun game("battle_cherry");
    Wave pair = {{.type = 0, .startX = 240, .startY = 600}, {.type = 0, .startX = 240, .startY = 600}};
    Timeline t(game);
    t.to(kWave0 + kTick + 5).cmd("tap 240 500").dumpAt(kWave0 + kTick + 40, "after");
    auto r = play(game, 4, {pair}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto b = battleOf(game.dumpNamed("after"));
    ASSERT_EQ(b["monsters"].size(), 2u);
    const int hp = b["monsters"][0]["maxHp"];
    EXPECT_EQ(b["monsters"][0]["hp"], hp);
    EXPECT_EQ(b["monsters"][1]["hp"], hp - 10); // a level-0 cherry's power
    EXPECT_TRUE(b["bullets"].empty());
    EXPECT_EQ(b["hitCount"], 1);
    EXPECT_EQ(b["fort"]["charge"], 2); // int(2 x 50 / 46): the level start's increment and the hit's
}

// The shot may strike the same monster more than once on its way through, so the loss is checked
// as a multiple of 40 and not as a fixed amount. A piercing hit also leaves hitCount and the
// charge alone, unlike the cherry above.
TEST(BattleE2e, ChestnutPiercesAColumnAndAddsNoCharge) {
    GameRun game("battle_chestnut");
    Wave column;
    for (int y : {540, 610, 680}) column.push_back({.type = 6, .startX = 240, .startY = y, .boss = 1});
    Timeline t(game);
    t.cmd(unlockFiveLevels());
    // The rack tap comes one step earlier because the next tap on the field fires what is loaded.
    // It does not count as a shot itself.
    t.to(kWave0 + kTick + 4).cmd("tap 325 95"); // loads the rack's chestnut
    t.to(kWave0 + kTick + 5).cmd("tap 240 600").dumpAt(kWave0 + kTick + 60, "after");
    auto r = play(game, 4, {column}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto b = battleOf(game.dumpNamed("after"));
    ASSERT_EQ(b["monsters"].size(), 3u);
    for (const auto& m : b["monsters"]) {
        const int lost = m["maxHp"].get<int>() - m["hp"].get<int>();
        EXPECT_GT(lost, 0);
        EXPECT_EQ(lost % 40, 0) << lost; // whole hits of a level-0 chestnut
    }
    EXPECT_TRUE(b["bullets"].empty()); // it left by the top
    EXPECT_EQ(b["shotCount"], 1);
    EXPECT_EQ(b["hitCount"], 0);
    EXPECT_EQ(b["fort"]["charge"], 1); // only the level start's increment, 50 / 46
}

TEST(BattleE2e, OnlyAnAreaFruitHitsADivingMonster) {
    struct Case {
        const char* rackTap; ///< the right-rack fruit to load first, or none: the basic cherry
        int damage;
    };
    // The same shot at the same spot with two fruits: the cherry does no damage and counts no hit,
    // while the lily takes 80 and counts one. Each case starts the program afresh.
    for (const Case c : {Case{"", 0}, Case{"tap 384 129", 80}}) {
        SCOPED_TRACE(c.rackTap);
        GameRun game("battle_diving");
        Timeline t(game);
        t.cmd(unlockFiveLevels());
        t.to(kWave0 + kTick + 4).cmd(c.rackTap);
        t.to(kWave0 + kTick + 5).cmd("tap 240 600").dumpAt(kWave0 + kTick + 30, "after");
        auto r = play(game, 4, {{{.type = 12, .startX = 240, .startY = 600, .boss = 1}}}, t);
        ASSERT_EQ(r.status, 0) << r.output;
        const auto b = battleOf(game.dumpNamed("after"));
        ASSERT_EQ(b["monsters"].size(), 1u);
        const auto& bug = b["monsters"][0];
        EXPECT_TRUE(bug["diving"]);
        EXPECT_EQ(bug["hp"].get<int>(), bug["maxHp"].get<int>() - c.damage); // a level-0 lily: 80
        EXPECT_EQ(b["hitCount"], c.damage > 0 ? 1 : 0);
    }
}

// The monster starts low enough to reach the wall within the run. At 30 steps after its show-up it
// is still walking and the wall has its 100; by 110 one blow has left 40.
TEST(BattleE2e, ABlowOfSixtyOnALevelZeroWallShowsOnlyFrameOne) {
    GameRun game("battle_wall0");
    Timeline t(game);
    t.dumpAt(kWave0 + kTick + 30, "walking").dumpAt(kWave0 + kTick + 110, "struck");
    auto r = play(game, 4, {{{.type = 0, .startX = 240, .startY = 200}}}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto walking = battleOf(game.dumpNamed("walking"));
    EXPECT_EQ(walking["wall"]["hp"], 100);
    const auto struck = battleOf(game.dumpNamed("struck"));
    EXPECT_TRUE(struck["monsters"][0]["arrived"]);
    EXPECT_EQ(struck["wall"]["hp"], 40);
    EXPECT_EQ(struck["wall"]["frame"], 1);
    EXPECT_EQ(struck["wall"]["blowCount"], 1);
    EXPECT_TRUE(struck["warningShown"]);
}

// Same approach as above, with 60 steps more: a second blow of 60 is more than the 40 left. The
// fall ends the battle, asks for item '8' and pauses the game until the host answers.
TEST(BattleE2e, AFallenWallAsksTheHostForTheRevive) {
    GameRun game("battle_fallen");
    Timeline t(game);
    t.dumpAt(kWave0 + kTick + 110, "standing").dumpAt(kWave0 + kTick + 170, "fallen");
    // The answer is given after the fallen dump, so that one still shows the pause. Two steps
    // later the refusal has settled the defeat.
    t.cmd("purchase decline").dumpAt(kWave0 + kTick + 172, "declined");
    auto r = play(game, 4, {{{.type = 0, .startX = 240, .startY = 200}}}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    EXPECT_FALSE(hostAsked(game.dumpNamed("standing"), '8'));
    const auto fallen = game.dumpNamed("fallen");
    EXPECT_TRUE(hostAsked(fallen, '8'));
    EXPECT_TRUE(battleOf(fallen)["gameEnded"]);
    EXPECT_TRUE(fallen["globals"]["paused"]);
    EXPECT_TRUE(GameRun::logHas(r, "game over"));
    const auto declined = game.dumpNamed("declined");
    EXPECT_FALSE(declined["globals"]["paused"]);
    EXPECT_EQ(battleOf(declined)["result"], 0); // the defeat
}

// Index 44 is level 45, where type 19 is in its top tier with an attack of 2000. Ten blows halved
// to 1000 are more than the wall can take, so the repair is used and the field frozen. The freeze
// lasts 5 s, or 300 steps, and the second dump comes 450 steps after the first, late enough for
// the attack to resume.
TEST(BattleE2e, ALevelThreeWallRepairsOnceAndFreezesTheField) {
    GameRun game("battle_wall3");
    Wave ghosts; // ten blows of 2000, halved by the wall
    for (int i = 0; i < 10; ++i) ghosts.push_back({.type = 19, .startX = 60 + 40 * i, .startY = 230});
    Timeline t(game);
    t.cmd("set DEF int 3");
    t.dumpAt(kWave0 + kTick + 150, "repaired").dumpAt(kWave0 + kTick + 600, "fallen");
    auto r = play(game, 44, {ghosts}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto repaired = battleOf(game.dumpNamed("repaired"));
    EXPECT_EQ(repaired["wall"]["level"], 3);
    EXPECT_EQ(repaired["wall"]["hp"], 4500);
    EXPECT_EQ(repaired["wall"]["frame"], 1);
    EXPECT_FALSE(repaired["gameEnded"]);
    ASSERT_EQ(repaired["monsters"].size(), 10u);
    for (const auto& m : repaired["monsters"]) {
        EXPECT_TRUE(m["arrived"]);
        EXPECT_TRUE(m["frozen"]);
        EXPECT_FLOAT_EQ(m["frozenTime"].get<float>(), 5.0f);
    }
    // Thawed, they bring it down again, and this time it stays down.
    const auto fallen = game.dumpNamed("fallen");
    EXPECT_TRUE(battleOf(fallen)["gameEnded"]);
    EXPECT_LT(battleOf(fallen)["wall"]["hp"].get<int>(), 1);
    EXPECT_TRUE(hostAsked(fallen, '8'));
}

// The end step is not known in advance, so a range of steps is dumped and searched for the first
// one with gameEnded. There waveIndex has moved from 0 to waveCount. The result stays at -1,
// undecided, for 47 more steps and becomes 1 on the 48th, which is 0.8 s.
TEST(BattleE2e, ClearingTheLastWaveShowsTheVictoryEightTenthsOfASecondLater) {
    GameRun game("battle_victory");
    constexpr int kFrom = kWave0 + kTick + 5, kTo = kFrom + 120;
    Timeline t(game);
    t.cmd("set 98721 string 2|0"); // one shot of 140 kills the level-5 egg
    t.to(kFrom).cmd("tap 240 500").dumpEvery(kFrom, kTo, "s");
    auto r = play(game, 4, {{{.type = 0, .startX = 240, .startY = 600}}}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    int ended = -1;
    for (int s = kFrom; s <= kTo && ended < 0; ++s)
        if (battleOf(game.dumpNamed("s" + std::to_string(s)))["gameEnded"]) ended = s;
    // Also catches the -1 of a search without success, and makes sure that the step before the end
    // was dumped.
    ASSERT_GT(ended, kFrom) << "the battle never ended";
    ASSERT_LE(ended + 48, kTo);
    const auto cleared = battleOf(game.dumpNamed("s" + std::to_string(ended - 1)));
    EXPECT_TRUE(cleared["monsters"].empty());
    EXPECT_EQ(cleared["waveIndex"], 0);
    const auto won = battleOf(game.dumpNamed("s" + std::to_string(ended)));
    EXPECT_EQ(won["waveIndex"], won["waveCount"]);
    EXPECT_FLOAT_EQ(won["lastProgress"].get<float>(), 1.0f);
    EXPECT_EQ(battleOf(game.dumpNamed("s" + std::to_string(ended + 47)))["result"], -1);
    EXPECT_EQ(battleOf(game.dumpNamed("s" + std::to_string(ended + 48)))["result"], 1);
}

// A boss entering is heard: its banner comes with a sound of its own.
TEST(BattleE2e, ABossEnteringIsHeard) {
    GameRun game("battle_boss_sound");
    Timeline t(game);
    // The second dump comes well before the boss shows itself at the first tick, so the sound
    // belongs to the spawn of the wave and not to the show-up.
    t.dumpAt(kRunning, "before").dumpAt(kWave0 + 2, "entered");
    auto r = play(game, 4, {{{.type = 0, .startY = 650, .boss = 1}}}, t);
    ASSERT_EQ(r.status, 0) << r.output;
    auto heard = [](const nlohmann::json& dump) {
        int n = 0;
        for (const auto& e : dump["audio"]["effects"]) n += e.dump().find("bossenter") != std::string::npos;
        return n;
    };
    EXPECT_EQ(heard(game.dumpNamed("before")), 0);
    EXPECT_EQ(heard(game.dumpNamed("entered")), 1);
}
