// The pause layer and the result through the real program: fixture levels in an overlay
// folder, the battle opened with --level, taps at the design points of the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"
#include "WaveTable.h"

namespace {
using nlohmann::json;

constexpr int kLevel = 4; // no new-item notice: the battle runs 3.5 s after launch

std::string taps(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "tap 240 560\nwait 0.3\n";
    return s;
}

// One monster walking straight down the fort's line, so shots straight up all hit; six
// hits kill it. A second wave, when asked for, keeps the battle open afterwards.
GameOutcome play(const GameRun& game, const std::string& script, bool secondWave = false) {
    std::vector<Wave> waves = {{{.type = 0, .startY = 650}}};
    // Start and stop x are both 400, which keeps this monster out of the x = 240 column the taps
    // aim at.
    if (secondWave) waves.push_back({{.type = 0, .delay = 20, .startX = 400, .startY = 650, .stopX = 400}});
    // The table is written before run() starts the program. The fixed seed and launch time keep
    // the battle the same from run to run.
    game.overlayFile(waveTableName(kLevel), waveTableCsv(waves));
    return game.run(script, "--no-render --seed 7 --time 1781524800 --level " + std::to_string(kLevel) + " " +
                                game.overlay());
}

// Splits a '|' list and keeps empty pieces, the one after a closing bar included: "0|1|" gives
// "0", "1" and "". A missing key gives one empty string, so at() with a higher index throws
// instead of reading past the end.
std::vector<std::string> fields(const json& dump, const std::string& key) {
    std::vector<std::string> out;
    const std::string text = dump["profile"].value(key, "");
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        out.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

// Stored numbers are 3 * n + 1357: 1366 decodes to 3 and 1357 to 0. A missing key also reads as 0.
int decoded(const json& dump, const std::string& key) {
    return (dump["profile"].value(key, 1357) - 1357) / 3;
}

// Returns the first match as a pointer into dump, so dump must outlive it unchanged. Callers pass
// characters for item, which are compared by their codes: 'P' matches 80. An entry without a or b
// reads as -1 and cannot match the arguments used here.
const json* request(const json& dump, int item, int a, int b) {
    for (const auto& r : dump["host"])
        if (r.value("item", 0) == item && r.value("a", -1) == a && r.value("b", -1) == b) return &r;
    return nullptr;
}
} // namespace

TEST(ResultE2e, WonLevelKeepsThreeStarsOpensTheNextAndGivesALifeBack) {
    GameRun game("result_won");
    // Three lives, the refill clock started at the launch time.
    auto r = play(game, "set 17892 int 1366\nset 17983 string 1781524800\nwait 4.5\n" + taps(6) + "wait 6\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const json* over = GameRun::findType(r.dump["scene"], "GameOver");
    // ASSERT rather than EXPECT, because the next checks dereference over.
    ASSERT_NE(over, nullptr) << r.output;
    EXPECT_TRUE((*over)["isVictory"]);
    EXPECT_EQ((*over)["starCount"], 3);
    EXPECT_EQ((*over)["starShown"], 3);
    EXPECT_TRUE((*over)["menuEnabled"]);
    EXPECT_EQ(fields(r.dump, "63221").at(kLevel), "3");
    EXPECT_EQ(fields(r.dump, "22321").at(kLevel + 1), "1");
    // The script started with 3 lives, so 4 means the win returned exactly one.
    EXPECT_EQ(decoded(r.dump, "17892"), 4);
    EXPECT_NE(request(r.dump, 'P', kLevel, 1), nullptr);
    EXPECT_NE(request(r.dump, ':', kLevel, 0), nullptr);
}

TEST(ResultE2e, DeclinedReviveShowsTheDefeat) {
    GameRun game("result_lost");
    // One wave of five monsters, at x = 80, 160, 240, 320 and 400. They start at y = 320, far
    // below the 650 used in play(), and the script fires no shots at them.
    std::vector<Wave> waves = {{}};
    for (int i = 0; i < 5; ++i)
        waves[0].push_back({.type = 8, .startX = 80 + 80 * i, .startY = 320, .stopX = 80 + 80 * i});
    game.overlayFile(waveTableName(kLevel), waveTableCsv(waves));
    auto r =
        game.run("wait 12\npurchase decline\nwait 4\n", "--no-render --seed 7 --time 1781524800 --level " +
                                                            std::to_string(kLevel) + " " + game.overlay());
    ASSERT_EQ(r.status, 0) << r.output;
    const json* over = GameRun::findType(r.dump["scene"], "GameOver");
    ASSERT_NE(over, nullptr) << r.output;
    EXPECT_FALSE((*over)["isVictory"]);
    EXPECT_EQ((*over)["starCount"], 0);
    EXPECT_EQ(fields(r.dump, "63221").at(kLevel), "0");
    EXPECT_EQ(fields(r.dump, "22321").at(kLevel + 1), "0");
    EXPECT_NE(request(r.dump, 'P', kLevel, 2), nullptr);
}

TEST(ResultE2e, PauseKeepsTheEnergyAndHandsTheKillsToTheTasks) {
    GameRun game("result_pause");
    auto r = play(game, "wait 4.5\n" + taps(6) + "wait 0.5\ntap 42 686\nwait 0.5\n", true);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(r.dump.contains("battle")) << r.output;
    EXPECT_TRUE(r.dump["battle"]["paused"]);
    // The kill has moved, not been copied: the profile counter holds 1 and the battle's own count
    // is back at 0, so a later hand-over cannot count it twice.
    EXPECT_EQ(r.dump["profile"].value("T8", 0), 1);
    EXPECT_EQ(r.dump["battle"]["monsterKills"], 0);
    const float energy = r.dump["battle"]["energy"];
    // Without this check the comparison below could pass on zero energy, since a missing profile
    // key also reads as 0.
    EXPECT_GT(energy, 0.0f);
    EXPECT_FLOAT_EQ(r.dump["profile"].value("68132", 0.0f), energy);
    EXPECT_NE(GameRun::findType(r.dump["scene"], "GamePause"), nullptr);
}

TEST(ResultE2e, RestartWithoutALifeAsksForLivesAndStaysPaused) {
    GameRun game("result_nolife");
    // The lives are set to 0 (stored as 1357) only after 4.5 s, with the battle already running.
    // The first tap pauses, the second asks for the restart.
    auto r = play(game, "wait 4.5\nset 17892 int 1357\ntap 42 686\nwait 0.2\ntap 240 380\nwait 1\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(request(r.dump, '4', 0, 0), nullptr);
    EXPECT_TRUE(r.dump["battle"]["paused"]);
    EXPECT_NE(GameRun::findType(r.dump["scene"], "GamePause"), nullptr);
    EXPECT_EQ(decoded(r.dump, "17892"), 0);
}

TEST(ResultE2e, TheWinThatCompletesTheLastTaskGlowsTheTaskButtonOnTheMap) {
    GameRun game("result_last_task");
    // Five of the day's tasks done; the sixth, "Clear 2 levels", waits for this win.
    std::string script = "set 31354 string 0|1|2|3|4|24|\n";
    // T7 starts at 1, one short of the two wins its task needs.
    for (const char* counter : {"T0 int 1", "T1 int 1", "T2 int 3", "T3 int 5", "T4 int 5", "T7 int 1"})
        script += std::string("set ") + counter + "\n";
    script += "wait 4.5\n" + taps(6) + "wait 6\ntap 95 180\nwait 2\n"; // the result's main button
    auto r = play(game, script);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(r.dump["globals"]["currentScene"], 3) << r.output;
    EXPECT_EQ(r.dump["profile"]["T7"], 2);
    const json* map = GameRun::findType(r.dump["scene"], "LevelMap");
    ASSERT_NE(map, nullptr);
    // Adds 1 for each child with this texture and a tag from 200 to 299, since the integer
    // division by 100 drops the last two digits.
    int glows = 0;
    for (const auto& child : (*map)["children"])
        glows += child.value("texture", "") == "anjianfaguang-1.png" && child.value("tag", 0) / 100 == 2;
    EXPECT_EQ(glows, 4); // the four staggered glows around the task button
}
