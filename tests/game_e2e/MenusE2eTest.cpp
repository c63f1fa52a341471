// Launch, main menu, level map, daily tasks and help through the real program.
#include <gtest/gtest.h>

#include <functional>

#include "GameRun.h"
#include "Timeline.h"

namespace {
using nlohmann::json;

// With a fresh profile the logo stays until this step, the main menu is up from the
// next, and a screen change through the loading scene takes this many steps.
constexpr int kLogoLast = 90;
constexpr int kMenu = kLogoLast + 1;
constexpr int kLoading = 31;
// 100 + 31 = 131, the first step at which the tests expect the map.
constexpr int kMapUp = 100 + kLoading; // after "start" at step 100
constexpr const char* kStart = "tap 240 220";
// 6 * 720 = 4320, less one screen of 720, leaves 3600.
constexpr int kScrollLimit = 3600; // six 720-point pictures less the screen

// The fixed seed and clock make runs repeatable. Tests that store a time in the profile must use
// this same clock value.
const std::string kOptions = "--no-render --seed 3 --time 1767225600";

// The form in which the profile stores lives and gems: 0 is 1357, 4 is 1369, 5 is 1372.
int encoded(int n) { return n * 3 + 1357; }

// Visits a node before its children and returns the first match. The pointer leads into the
// caller's dump, so tests keep the dump in a local variable while they use it.
const json* find(const json& node, const std::function<bool(const json&)>& pred) {
    if (!node.is_object()) return nullptr;
    if (pred(node)) return &node;
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (const json* hit = find(c, pred)) return hit;
    return nullptr;
}
const json* withTag(const json& node, const std::string& type, int tag) {
    // A node without a tag counts as tag 0, so the type has to narrow the search.
    return find(node, [&](const json& n) { return n.value("type", "") == type && n.value("tag", 0) == tag; });
}
const json* withTexture(const json& node, const std::string& texture) {
    // The whole path must match here, not just its ending.
    return find(node, [&](const json& n) { return n.value("texture", "") == texture; });
}
const json* withText(const json& node, const std::string& text) {
    return find(node, [&](const json& n) { return n.value("text", "") == text; });
}
/// The level map's scrolling layer: the node holding the six map pictures.
const json* mapLayer(const json& dump) {
    // The test looks at a node's children, so the result is the parent that scrolls, not the
    // picture itself.
    return find(dump["scene"], [](const json& n) {
        if (!n.contains("children")) return false;
        for (const auto& c : n["children"])
            if (c.value("texture", "") == "Level/Level_Map_0.jpg") return true;
        return false;
    });
}
float mapY(const json& dump) {
    const json* layer = mapLayer(dump);
    // Without a map layer the result is a height no test expects, so an equality check fails
    // instead of reading through null.
    return layer ? (*layer)["position"][1].get<float>() : 1e9f;
}
int requests(const json& dump, int item) {
    int n = 0;
    // Items are compared as numbers. '4' means its character code 52, while the back key's request
    // is the plain number 8, not '8'.
    for (const auto& r : dump["host"]) n += r.value("item", 0) == item;
    return n;
}
bool onTop(const json& dump, const std::string& type) {
    // Only the first child of the scene root is examined; a dialog deeper in the tree does not
    // change the answer.
    const auto& top = dump["scene"]["children"];
    return !top.empty() && top[0].value("type", "") == type;
}

/// A timeline that reaches the level map through "start" and declines the login gift
/// offered on entry.
Timeline toMap(const GameRun& game) {
    Timeline t(game);
    // The offer is declined at step 131, as soon as the map is up, so that later taps meet the map
    // alone. Callers add their own steps from kMapUp on.
    t.to(100).cmd(kStart).to(kMapUp).cmd("purchase decline");
    return t;
}
} // namespace

TEST(MenusE2e, AFreshLaunchShowsTheLogoThenTheMainMenu) {
    GameRun game("menus_launch");
    Timeline t(game);
    // Steps 90 and 91 sit on either side of the change, so a logo one step too short or too long
    // fails.
    t.dumpAt(1, "logo").dumpAt(kLogoLast, "logoLast").dumpAt(kMenu, "menu");
    auto r = game.run(t.script(), kOptions);
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* name : {"logo", "logoLast"}) {
        const auto d = game.dumpNamed(name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(onTop(d, "GameLoading"));
        EXPECT_TRUE(withTexture(d["scene"], "companylogo.png"));
        EXPECT_FALSE(withText(d["scene"], "Tips:"));
    }
    const auto menu = game.dumpNamed("menu");
    EXPECT_TRUE(onTop(menu, "MainScene"));
    EXPECT_EQ(menu["globals"]["currentScene"], 1);
    EXPECT_EQ(menu["globals"]["firstIn"], false);
}

TEST(MenusE2e, StartOpensTheMapWithLevelOneUnlockedAndBossLocks) {
    GameRun game("menus_map");
    Timeline t(game);
    // Step 110 is ten steps into the 31 of the loading scene, well before the map replaces it.
    t.to(100).cmd(kStart).dumpAt(110, "loading").dumpAt(kMapUp, "map");
    auto r = game.run(t.script(), kOptions);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto loading = game.dumpNamed("loading");
    EXPECT_TRUE(onTop(loading, "GameLoading"));
    EXPECT_TRUE(withTexture(loading["scene"], "loading.png"));
    EXPECT_TRUE(withText(loading["scene"], "Tips:"));

    const auto map = game.dumpNamed("map");
    ASSERT_TRUE(onTop(map, "LevelMap"));
    EXPECT_EQ(map["globals"]["currentScene"], 3);
    const json* layer = mapLayer(map);
    ASSERT_TRUE(layer);
    EXPECT_FLOAT_EQ(mapY(map), -100.0f); // the bottom of the map
    // Every third button is a boss: indices 2, 5, 8 up to 59. Index 0 is open, and the rest show
    // the plain lock.
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const json* button = withTag(*layer, "Sprite", i);
        ASSERT_TRUE(button);
        const std::string want = i == 0       ? "Level/Level_Btn_0.png"
                                 : i % 3 == 2 ? "Level/boss_unlock.png"
                                              : "Level/Level_BTN_Lock.png";
        EXPECT_EQ((*button).value("texture", ""), want);
    }
    // Level 1 is open but not yet won, so its three stars are all dim.
    int dim = 0;
    for (const auto& c : (*withTag(*layer, "Sprite", 0))["children"])
        dim += c.value("texture", "") == "Level/Level_Star_Dim.png";
    EXPECT_EQ(dim, 3);
}

TEST(MenusE2e, ADragStaysWithinTheMapAndSpringsBack) {
    struct Case {
        const char* name;
        int toY;          ///< the finger moves from y 700 (or 100) to here
        float held, rest; ///< layer y while held and after the spring-back
    };
    // The layer stops at 0 or -3600 while held and then springs 100 points inwards, to -100 or
    // -3500.
    for (const Case c : {Case{"up", 5000, 0, -100}, Case{"down", -5000, -kScrollLimit, 100 - kScrollLimit}}) {
        SCOPED_TRACE(c.name);
        GameRun game("menus_drag");
        Timeline t = toMap(game);
        // x = 150 is clear of the bar buttons at the top and the bottom.
        const int from = c.toY > 0 ? 150 : 600;
        // The finger travels 4850 or 5600 points, more than the map can scroll, so the layer must
        // reach its limit.
        t.to(kMapUp + 10).cmd("down 150 " + std::to_string(from)).cmd("move 150 " + std::to_string(c.toY));
        // The held dump is taken before the finger lifts in the same step. The spring then needs
        // 15 steps, so step 14 must still be off the resting place.
        t.dumpAt(kMapUp + 11, "held").cmd("up 150 " + std::to_string(c.toY));
        t.dumpAt(kMapUp + 11 + 14, "springing").dumpAt(kMapUp + 11 + 15, "rest");
        auto r = game.run(t.script(), kOptions);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_FLOAT_EQ(mapY(game.dumpNamed("held")), c.held);
        EXPECT_NE(mapY(game.dumpNamed("springing")), c.rest); // 0.25 s
        EXPECT_FLOAT_EQ(mapY(game.dumpNamed("rest")), c.rest);
    }
}

TEST(MenusE2e, ATouchThatMovesUnderThirtyPointsIsATap) {
    // One distance on each side of the thirty-point limit. Both touches end on the same button, so
    // only the distance can decide the outcome.
    for (int drag : {29, 31}) {
        SCOPED_TRACE(drag);
        GameRun game("menus_tap_rule");
        Timeline t = toMap(game);
        // Over level 1, where the avatar stands: a tap starts it at once.
        t.to(kMapUp + 10).cmd("down 157 " + std::to_string(175 - drag)).cmd("move 157 175").cmd("up 157 175");
        t.dumpAt(kMapUp + 10 + 60, "after");
        auto r = game.run(t.script(), kOptions);
        ASSERT_EQ(r.status, 0) << r.output;
        const auto after = game.dumpNamed("after");
        // A tap spends a life, 5 to 4, which is stored as 1369. A drag leaves all five, stored as
        // 1372.
        EXPECT_EQ(after["profile"]["17892"], encoded(drag < 30 ? 4 : 5));
        // Checked for the drag only, since the tap leads away from the map. The layer has had time
        // to spring back to its resting place.
        if (drag > 30) { EXPECT_FLOAT_EQ(mapY(after), -100.0f); }
    }
}

TEST(MenusE2e, TwoTapsOnAnotherLevelStartItAndSpendALife) {
    GameRun game("menus_two_taps");
    Timeline t(game);
    // One entry for each of the 60 levels, where 1 means open. The first two are open, so level 2
    // accepts a tap.
    std::string list = "1|1";
    for (int i = 2; i < 60; ++i) list += "|0";
    // This must come before any step, so that the map is built from the changed profile; toMap()
    // would be too late.
    t.cmd("set 22321 string " + list);
    t.to(100).cmd(kStart).to(kMapUp).cmd("purchase decline");
    t.to(kMapUp + 10).cmd("tap 156 277").dumpAt(kMapUp + 70, "moved"); // level 2
    // The second tap jumps the avatar again (0.65 s) before the life goes.
    t.cmd("tap 156 277")
        .dumpAt(kMapUp + 70 + 45, "spent")
        .dumpAt(kMapUp + 70 + 45 + 30 + kLoading + 5, "battle");
    auto r = game.run(t.script(), kOptions);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto moved = game.dumpNamed("moved");
    EXPECT_EQ(moved["globals"]["currentScene"], 3);
    // The first tap only moves the avatar: the current level index becomes 1, but no life is spent
    // and the map stays.
    EXPECT_EQ(moved["profile"]["96421"], 1);
    EXPECT_EQ(moved["profile"]["17892"], encoded(5));
    EXPECT_EQ(game.dumpNamed("spent")["profile"]["17892"], encoded(4));
    const auto battle = game.dumpNamed("battle");
    EXPECT_EQ(battle["globals"]["currentScene"], 2);
    ASSERT_TRUE(battle.contains("battle"));
    EXPECT_EQ(battle["battle"]["currentLevel"], 1);
}

TEST(MenusE2e, WithNoLivesTheMapAsksForLives) {
    GameRun game("menus_no_lives");
    Timeline t(game);
    // The stored time equals the clock in kOptions, so no waiting time has passed that could give
    // a life back.
    t.cmd("set 17892 int 1357").cmd("set 17983 string 1767225600"); // 0 lives, counted from now
    t.to(100).cmd(kStart).to(kMapUp).cmd("purchase decline");
    t.to(kMapUp + 10).cmd("tap 157 175").dumpAt(kMapUp + 80, "asked");
    auto r = game.run(t.script(), kOptions);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto asked = game.dumpNamed("asked");
    // The tap leads to one request for lives instead of a battle, and the count stays at zero.
    EXPECT_EQ(requests(asked, '4'), 1);
    EXPECT_EQ(asked["profile"]["17892"], encoded(0));
    EXPECT_EQ(asked["globals"]["currentScene"], 3);
}

TEST(MenusE2e, BuyingTheGiftPackRemovesTheGiftButton) {
    GameRun game("menus_gift");
    Timeline t = toMap(game);
    t.dumpAt(kMapUp + 5, "offered");
    // Commands run in the order given: the tap at step 136, the dump of the request at 137, then
    // the answer, whose effect is read two steps later.
    t.cmd("tap 40 615").dumpAt(kMapUp + 6, "asked").cmd("purchase accept").dumpAt(kMapUp + 8, "bought");
    auto r = game.run(t.script(), kOptions);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto offered = game.dumpNamed("offered");
    ASSERT_TRUE(withTag(offered["scene"], "MenuItemSprite", 1002));
    EXPECT_TRUE(withTag(offered["scene"], "Sprite", 410));
    const auto asked = game.dumpNamed("asked");
    ASSERT_EQ(requests(asked, '9'), 1);
    const auto bought = game.dumpNamed("bought");
    const json* gift = withTag(bought["scene"], "MenuItemSprite", 1002);
    // The button may be either removed or hidden; both count as gone for the player.
    EXPECT_TRUE(!gift || !(*gift)["visible"].get<bool>());
    EXPECT_FALSE(withTag(bought["scene"], "Sprite", 410));

    // Back on the map the same day: no gift button and no offer.
    auto again = game.run("frames 100\n" + std::string(kStart) + "\nframes 40", kOptions);
    // This run uses the same GameRun, so the purchase is still in the profile. Its 140 steps go
    // past 131, where the map comes up.
    ASSERT_EQ(again.status, 0) << again.output;
    ASSERT_TRUE(onTop(again.dump, "LevelMap"));
    EXPECT_FALSE(withTag(again.dump["scene"], "MenuItemSprite", 1002));
    EXPECT_EQ(requests(again.dump, 'Z') + requests(again.dump, '9'), 0);
}

TEST(MenusE2e, TheTaskDialogShowsProgressAndPaysItsRewardOnce) {
    struct Case {
        int done;
        const char* count;
        const char* button;
        int gemsAfterTwoTaps;
    };
    // With three tasks done the dialog offers Play and nothing more is tapped. With six it offers
    // Reward, and two taps must still pay only 88 gems.
    for (const Case c : {Case{3, "3/6", "Play", 0}, Case{6, "6/6", "Reward", 88}}) {
        SCOPED_TRACE(c.done);
        GameRun game("menus_tasks");
        Timeline t(game);
        t.cmd("set 31354 string 0|1|2|3|4|5");
        // Each pair is a profile key and the value that completes its task. Writing the first
        // `done` pairs gives the expected count, such as 3/6 for T0 to T2.
        const char* counters[6][2] = {{"T0", "1"}, {"T1", "1"}, {"T2", "3"},
                                      {"T3", "5"}, {"T4", "5"}, {"T5", "3"}};
        for (int i = 0; i < c.done; ++i)
            t.cmd(std::string("set ") + counters[i][0] + " int " + counters[i][1]);
        t.to(100).cmd("tap 380 88").dumpAt(161, "open");
        // The dump between the two taps separates the first payment from a possible second one.
        if (c.done == 6) t.cmd("tap 240 210").dumpAt(163, "paid").cmd("tap 240 210");
        t.dumpAt(170, "end");
        auto r = game.run(t.script(), kOptions);
        ASSERT_EQ(r.status, 0) << r.output;

        const auto open = game.dumpNamed("open");
        // Later searches start at the dialog, so the same text or texture elsewhere in the menu
        // cannot satisfy them.
        const json* dialog =
            find(open["scene"], [](const json& n) { return n.value("type", "") == "DailyTask"; });
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(withText(*dialog, c.count));
        EXPECT_TRUE(withText(*dialog, c.button));
        const json* bar = withTexture(*dialog, "daily/daily_progress_full.png");
        ASSERT_TRUE(bar);
        // The visible width grows by 25 for each task: 75 for three, the full 150 for six.
        EXPECT_FLOAT_EQ((*bar)["rect"][2].get<float>(), 25.0f * static_cast<float>(c.done)); // sixths of 150
        const auto end = game.dumpNamed("end");
        // For six tasks this is 88 * 3 + 1357 = 1621, the same as after the first tap, so the
        // second added nothing.
        EXPECT_EQ(end["profile"]["22899"], encoded(c.gemsAfterTwoTaps));
        if (c.done == 6) {
            EXPECT_EQ(game.dumpNamed("paid")["profile"]["22899"], encoded(88));
            EXPECT_EQ(end["profile"]["35541"], true);
        }
    }
}

TEST(MenusE2e, TheHelpDialogBlocksTheMenuAndTheBackKeyClosesOnlyIt) {
    GameRun game("menus_help");
    Timeline t(game);
    // Start is tapped while help is open. The dump comes 36 steps later, longer than the 31 of a
    // screen change, so a tap that got through would show.
    t.to(100).cmd("tap 289 88").to(140).cmd(kStart).dumpAt(140 + kLoading + 5, "blocked");
    t.cmd("back").dumpAt(140 + kLoading + 20, "closed");
    auto r = game.run(t.script(), kOptions);
    ASSERT_EQ(r.status, 0) << r.output;

    const auto blocked = game.dumpNamed("blocked");
    EXPECT_TRUE(onTop(blocked, "MainScene"));
    EXPECT_EQ(blocked["globals"]["whichScene"], 1);
    EXPECT_TRUE(find(blocked["scene"], [](const json& n) { return n.value("type", "") == "LayerHelp"; }));
    const auto closed = game.dumpNamed("closed");
    EXPECT_TRUE(onTop(closed, "MainScene"));
    EXPECT_FALSE(find(closed["scene"], [](const json& n) { return n.value("type", "") == "LayerHelp"; }));
    EXPECT_FALSE(withTag(closed["scene"], "LayerColor", 399));
    // The dialog used up the back key, so the host got no request to leave.
    EXPECT_EQ(requests(closed, 8), 0);
}

TEST(MenusE2e, TheBackKeyOnTheMenuTellsTheHostAndEndsTheGame) {
    GameRun game("menus_back");
    Timeline t(game);
    // The script asks for steps up to 200, past the expected end, to show that the game stops by
    // itself.
    t.to(100).cmd("back").dumpAt(101, "told").dumpAt(129, "closing").to(200);
    auto r = game.run(t.script(), kOptions);
    ASSERT_EQ(r.status, 0) << r.output;
    const auto told = game.dumpNamed("told");
    // The count comes first, because the loop below would pass without checking anything if the
    // request were absent.
    ASSERT_EQ(requests(told, 8), 1);
    for (const auto& req : told["host"]) {
        if (req.value("item", 0) != 8) continue;
        EXPECT_EQ(req["a"], 0);
        EXPECT_EQ(req["b"], 0);
    }
    EXPECT_FALSE(told["globals"]["paused"]);
    for (const auto& line : game.dumpNamed("closing")["log"])
        EXPECT_EQ(line.get<std::string>().find("GAME END"), std::string::npos);
    EXPECT_NE(r.output.find("==== GAME END===="), std::string::npos);
    // The dump appended by run() is still written after the end, and its counter stands at 100 +
    // 30 although the script asked for 200.
    EXPECT_EQ(r.dump["globals"]["steps"], 130); // no step after the end, 0.5 s after the key
}
