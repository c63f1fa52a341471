// The fight through the real program: the charge button and the beam, the prop buttons,
// read back from the dumps at exact steps.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "Timeline.h"
#include "WaveTable.h"

namespace {
// Level index 4 starts without notices: running at this step, wave 0 on the next.
constexpr int kRunning = 210;
constexpr int kWave0 = kRunning + 1;
constexpr int kShown = kWave0 + 54; // a delay-0 monster shows up one tick later

GameOutcome play(const GameRun& game, const std::vector<Wave>& waves, const Timeline& t, int seed = 7) {
    game.overlayFile(waveTableName(4), waveTableCsv(waves));
    return game.run(t.script(),
                    "--no-render --seed " + std::to_string(seed) + " --level 4 " + game.overlay());
}

int requests(const nlohmann::json& dump, int item) {
    int n = 0;
    for (const auto& r : dump["host"]) n += r.value("item", 0) == item;
    return n;
}
}

// A full bar from the profile: the charge button brings the laser fort, the tap fires one
// beam straight up that strikes the column above the fort and spares the monster aside.
TEST(FightE2e, ChargedLaserStrikesTheColumnItTouches) {
    GameRun game("fight_laser");
    Wave field = {{.type = 0, .startX = 240, .startY = 420},
                  {.type = 0, .startX = 240, .startY = 560},
                  {.type = 0, .startX = 400, .startY = 500, .stopX = 400}};
    Timeline t(game);
    t.cmd("set 68132 float 600");
    t.to(kShown + 1).cmd("tap 240 20").dumpAt(kShown + 25, "ready");
    t.cmd("tap 240 600").dumpAt(kShown + 26, "fired").dumpAt(kShown + 26 + 76, "back");
    auto r = play(game, {field}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto ready = game.dumpNamed("ready")["battle"];
    EXPECT_TRUE(ready["jiguangReady"]);
    EXPECT_FALSE(ready["chargeButtonVisible"]);
    const auto fired = game.dumpNamed("fired");
    ASSERT_EQ(fired["battle"]["monsters"].size(), 1u);
    EXPECT_FLOAT_EQ(fired["battle"]["monsters"][0]["x"].get<float>(), 400.0f); // the one aside
    EXPECT_EQ(fired["battle"]["monsterKills"], 2);
    EXPECT_TRUE(fired["battle"]["laser"]["beam"]);
    EXPECT_FLOAT_EQ(fired["profile"]["68132"].get<float>(), 0.0f);
    const auto back = game.dumpNamed("back")["battle"];
    EXPECT_TRUE(back["normalFortReady"]);
    EXPECT_FALSE(back["laser"]["present"]);
    EXPECT_TRUE(back["chargeButtonVisible"]);
}

// Freeze-all before any monster shows up does nothing, not even a purchase request; once
// one shows up it freezes it and spends a prop. Kill-all then ends a ghost only with its
// second meteor.
TEST(FightE2e, PropButtonsOnTheField) {
    GameRun game("fight_props");
    Wave ghost = {{.type = 16, .startX = 240, .startY = 560}};
    Timeline t(game);
    t.cmd("set 65581 int 1363").cmd("set 54541 int 1363"); // two of each
    t.to(kWave0 + 1).cmd("tap 445 532").dumpAt(kWave0 + 2, "early");
    t.to(kShown + 1).cmd("tap 445 532").dumpAt(kShown + 2, "frozen");
    t.cmd("tap 445 460").dumpAt(kShown + 2 + 18, "first");
    t.to(kShown + 2 + 90).cmd("tap 445 460").dumpAt(kShown + 2 + 90 + 18, "second");
    auto r = play(game, {ghost}, t);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto early = game.dumpNamed("early");
    EXPECT_EQ(early["battle"]["frozenNum"], 2);
    EXPECT_EQ(requests(early, '7'), 0);
    EXPECT_EQ(requests(early, 'Q'), 0);
    const auto frozen = game.dumpNamed("frozen");
    EXPECT_EQ(frozen["battle"]["frozenLabel"], "1");
    EXPECT_TRUE(frozen["battle"]["monsters"][0]["frozen"]);
    EXPECT_EQ(requests(frozen, 'Q'), 1);
    const auto first = game.dumpNamed("first")["battle"];
    ASSERT_EQ(first["monsters"].size(), 1u); // its second life
    EXPECT_TRUE(first["monsters"][0]["hidden"]);
    EXPECT_EQ(first["killallNum"], 1);
    const auto second = game.dumpNamed("second")["battle"];
    EXPECT_TRUE(second["monsters"].empty());
    EXPECT_EQ(second["killallNum"], 0);
}

// Meteors clear the only wave; the victory is due 0.8 s later and, with this seed, the
// special boss comes at the same time. The laser beats it inside that window: its bonus
// drops, and the victory still shows on time.
TEST(FightE2e, VictoryPendingWhileTheLaserBeatsTheSpecialBoss) {
    GameRun game("fight_pending");
    Timeline t(game);
    t.cmd("set 68132 float 600").cmd("set 54541 int 1363");
    t.to(kShown + 1).cmd("tap 240 20");
    t.to(kShown + 26).cmd("tap 445 460"); // the meteor lands 18 steps later
    const int cleared = kShown + 26 + 19; // the frame that finds the field empty
    t.dumpAt(cleared + 1, "boss").cmd("tap 74 370").dumpAt(cleared + 2, "beaten");
    t.dumpAt(cleared + 47, "waiting").dumpAt(cleared + 48, "result");
    auto r = play(game, {{{.type = 0, .startX = 240, .startY = 560}}}, t, 2);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto boss = game.dumpNamed("boss")["battle"];
    ASSERT_FALSE(boss["specialBoss"].is_null());
    EXPECT_TRUE(boss["gameEnded"]);
    const auto beaten = game.dumpNamed("beaten");
    EXPECT_TRUE(beaten["battle"]["specialBoss"].is_null());
    EXPECT_FALSE(beaten["battle"]["dropsInFlight"].empty());
    EXPECT_EQ(beaten["profile"]["T5"], 1);
    EXPECT_EQ(game.dumpNamed("waiting")["battle"]["result"], -1);
    EXPECT_EQ(game.dumpNamed("result")["battle"]["result"], 1);
}
