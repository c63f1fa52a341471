// A new player's first session, start to end, on the real level tables: the logo, the
// main menu, the level map, the first level with its lessons won, the result with the
// store lesson, and the map again with the first stars and the second level open.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameRun.h"
#include "Timeline.h"

namespace {
using nlohmann::json;

const json* childWithTag(const json& node, int tag) {
    if (!node.contains("children")) return nullptr;
    for (const auto& c : node["children"])
        if (c.value("tag", -1) == tag && c.value("type", "") == "Sprite") return &c;
    return nullptr;
}

/// The map layer's level button with this index (tag), or null.
const json* levelButton(const json& dump, int index) {
    const json* found = nullptr;
    std::function<void(const json&)> walk = [&](const json& n) {
        if (found || !n.contains("children")) return;
        for (const auto& c : n["children"])
            if (c.value("texture", "") == "Level/Level_Map_0.jpg") found = childWithTag(n, index);
        for (const auto& c : n["children"]) walk(c);
    };
    walk(dump["scene"]);
    return found;
}

int lightStars(const json& button) {
    int n = 0;
    for (const auto& c : button["children"]) n += c.value("texture", "") == "Level/Level_Star_Light.png";
    return n;
}

std::string field(const json& dump, const char* key, int index) {
    const std::string list = dump["profile"].value(key, "");
    size_t start = 0;
    for (int i = 0; i < index && start != std::string::npos; ++i) {
        start = list.find('|', start);
        if (start != std::string::npos) ++start;
    }
    return start == std::string::npos ? "" : list.substr(start, list.find('|', start) - start);
}

// The first level's lessons, played as the tutorial asks (each lesson's button, then
// shots along the wall), the same way as the tutorial's own end-to-end test.
std::string playTheFirstLevel() {
    std::string s = "wait 2\n";
    for (int i = 0; i < 20; ++i) s += "tap 240 526\nwait 0.25\n";
    s += "wait 1.5\ntap 442 532\nwait 1.5\ntap 442 460\nwait 2\n"; // freeze-all, kill-all
    s += "tap 240 400\ntap 30 650\nwait 1.6\npurchase decline\n";  // coins, gems; the starter pack
    for (int i = 0; i < 20; ++i)
        for (int x : {100, 240, 380, 170}) s += "tap " + std::to_string(x) + " 200\nwait 0.25\n";
    s += "tap 240 20\nwait 0.6\ntap 100 500\nwait 0.1\n"; // the laser fort beats the special boss
    // The last waves, aimed between the result's buttons so that late taps press none.
    for (int i = 0; i < 30; ++i)
        for (int x : {45, 141, 235, 330, 425}) s += "tap " + std::to_string(x) + " 200\nwait 0.25\n";
    return s;
}
} // namespace

TEST(Journey, FromTheLogoToTheFirstLevelWonAndBackOnTheMap) {
    GameRun game("journey");
    Timeline t(game);
    t.dumpAt(100, "menu").cmd("tap 240 220");     // start
    t.dumpAt(131, "map").cmd("purchase decline"); // the login gift offer
    t.to(141).cmd("tap 157 175");                 // level 1, where the avatar stands
    t.dumpAt(240, "battle");
    std::string script = t.script() + playTheFirstLevel();
    script += game.dumpLine("won") + "wait 4\n" + game.dumpLine("result");
    script += "tap 283 180\nwait 1.5\ntap 290 180\n"; // the store lesson: open, upgrade
    script += "tap 425 572\nwait 0.5\n";              // close the store
    script += "tap 95 180\nwait 1\n";                 // main: back to the map
    auto r = game.run(script, "--no-render --seed 7");
    ASSERT_EQ(r.status, 0) << r.output;

    const auto menu = game.dumpNamed("menu");
    EXPECT_EQ(menu["globals"]["currentScene"], 1);
    EXPECT_NE(GameRun::findType(menu["scene"], "MainScene"), nullptr);
    const auto map = game.dumpNamed("map");
    EXPECT_EQ(map["globals"]["currentScene"], 3);
    ASSERT_FALSE(map["host"].empty());
    EXPECT_EQ(map["host"][0]["item"], 'Z');
    const auto battle = game.dumpNamed("battle");
    ASSERT_TRUE(battle.contains("battle")) << r.output;
    EXPECT_EQ(battle["battle"]["currentLevel"], 0);
    EXPECT_EQ(battle["profile"]["17892"], 4 * 3 + 1357); // a life spent

    const auto won = game.dumpNamed("won");
    ASSERT_TRUE(won.contains("battle"));
    EXPECT_EQ(won["battle"]["result"], 1);
    EXPECT_NE(GameRun::findType(game.dumpNamed("result")["scene"], "GameOver"), nullptr);

    // Back on the map: the life came back, level 1 has its stars, level 2 is open.
    ASSERT_EQ(r.dump["globals"]["currentScene"], 3);
    EXPECT_EQ(r.dump["profile"]["17892"], 5 * 3 + 1357);
    EXPECT_EQ(field(r.dump, "22321", 1), "1");
    EXPECT_GE(std::stoi("0" + field(r.dump, "63221", 0)), 1);
    const json* first = levelButton(r.dump, 0);
    const json* second = levelButton(r.dump, 1);
    ASSERT_TRUE(first && second);
    EXPECT_GE(lightStars(*first), 1);
    EXPECT_EQ((*second).value("texture", ""), "Level/Level_Btn_0.png");
    EXPECT_EQ(lightStars(*second), 0);
    EXPECT_EQ(levelButton(r.dump, 2)->value("texture", ""), "Level/boss_unlock.png");
}
