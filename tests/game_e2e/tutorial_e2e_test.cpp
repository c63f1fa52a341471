// The tutorials as a new player meets them, through the headless game: the first level's
// lessons step by step, and the new-item notice with the new-fruit pointer of level index 1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameRun.h"

namespace {
/// A script whose "check NAME" lines become dumps read back by name.
class Checkpoints {
public:
    explicit Checkpoints(const GameRun& game) : game_(game) {}
    Checkpoints& line(const std::string& text) {
        script_ << text << "\n";
        return *this;
    }
    Checkpoints& check(const std::string& name) { return line("dump " + game_.path(name + ".json")); }
    GameOutcome run(const std::string& options) const { return game_.run(script_.str(), options); }
    nlohmann::json operator[](const std::string& name) const {
        std::ifstream in(game_.path(name + ".json"));
        if (!in) return nlohmann::json::object();
        return nlohmann::json::parse(in, nullptr, false);
    }

private:
    const GameRun& game_;
    std::ostringstream script_;
};

std::string levelListUnlockedTo(int last) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += std::string(i ? "|" : "") + (i <= last ? "1" : "0");
    return text;
}

const nlohmann::json& tutorialOf(const nlohmann::json& dump) { return dump["battle"]["tutorial"]; }

std::vector<std::string> noticeTypes(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (const auto& card : tutorialOf(dump)["notices"]) out.push_back(card["type"]);
    return out;
}

const nlohmann::json* nodeWithTag(const nlohmann::json& node, int tag) {
    if (!node.is_object()) return nullptr;
    if (node.value("tag", -1) == tag) return &node;
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (const nlohmann::json* hit = nodeWithTag(c, tag)) return hit;
    return nullptr;
}

std::string hostItems(const nlohmann::json& dump) {
    std::string out;
    for (const auto& h : dump["host"]) out += static_cast<char>(h["item"].get<int>());
    return out;
}

int field(const nlohmann::json& dump, const char* name) { return dump["battle"][name].get<int>(); }

std::vector<bool> frozen(const nlohmann::json& dump) {
    std::vector<bool> out;
    for (const auto& m : dump["battle"]["monsters"]) out.push_back(m["frozen"]);
    return out;
}

std::vector<float> monsterYs(const nlohmann::json& dump) {
    std::vector<float> out;
    for (const auto& m : dump["battle"]["monsters"]) out.push_back(m["y"]);
    return out;
}
} // namespace

// Buttons on a 480 x 720 window: freeze-all (442, 532), kill-all (442, 460), charge
// (240, 20). The battle starts about 0.5 s into the run.
TEST(TutorialE2E, TheFirstLevelTeachesStepByStepAndIgnoresTapsOffTheLesson) {
    GameRun game("tutorial_first_level");
    Checkpoints c(game);
    c.line("wait 2.5").check("shoot");
    // The back key obeys the lesson as the buttons do, on every screen a lesson holds.
    c.line("tap 100 300").line("tap 442 532").line("tap 240 20").line("back").check("shoot_off");
    for (int i = 0; i < 20; ++i) c.line("tap 240 526").line("wait 0.25");
    c.line("wait 1.5").check("freeze");
    c.line("tap 442 460").line("tap 240 300").line("back").check("freeze_off");
    c.line("tap 442 532").check("frozen").line("wait 1.5").check("meteor");
    c.line("tap 442 532").line("tap 240 300").line("back").check("meteor_off");
    c.line("tap 442 460").check("meteors").line("wait 2").check("coins");
    c.line("tap 240 400").check("gems").line("tap 30 650").check("fight");
    c.line("wait 1.6").check("starter").line("purchase decline");
    for (int i = 0; i < 20; ++i) {
        for (int x : {100, 240, 380, 170}) c.line("tap " + std::to_string(x) + " 200").line("wait 0.25");
    }
    c.check("laser").line("tap 240 400").line("back").check("laser_off");
    c.line("tap 240 20")
        .line("wait 0.6")
        .check("laser_ready")
        .line("tap 100 500")
        .line("wait 0.1")
        .check("bonus");
    // The rest of the waves, aimed between the result's buttons (86 x 84 at y 180) so
    // that taps after the victory press none of them.
    for (int i = 0; i < 30; ++i) {
        for (int x : {45, 141, 235, 330, 425}) c.line("tap " + std::to_string(x) + " 200").line("wait 0.25");
    }
    c.check("won").line("wait 4").check("result");
    c.line("tap 187 180").line("tap 95 180").line("tap 425 572").line("back").check("result_off");
    c.line("tap 283 180").line("wait 1.5").check("store");
    c.line("tap 425 572").line("tap 240 400").line("back").line("wait 0.5").check("store_off");
    c.line("tap 290 180").check("upgraded");
    auto r = c.run("--no-render --level 0 --seed 7");
    ASSERT_EQ(r.status, 0) << r.output;

    // Step 0: shooting through the spotlight.
    const auto shoot = c["shoot"];
    ASSERT_TRUE(shoot.contains("battle")) << r.output;
    EXPECT_EQ(tutorialOf(shoot)["step"], 0);
    EXPECT_TRUE(tutorialOf(shoot)["waiting"]);
    EXPECT_EQ(tutorialOf(shoot)["label"]["text"],
              "Tap the screen to shoot fruit, defeat \nmonster and protect fruit land!");
    EXPECT_EQ(tutorialOf(shoot)["spotlight"]["touchRect"], nlohmann::json({200, 486, 80, 80}));
    EXPECT_TRUE(tutorialOf(shoot)["hand"]["visible"]);
    const auto shootOff = c["shoot_off"];
    EXPECT_EQ(field(shootOff, "shotCount"), 0);
    EXPECT_EQ(tutorialOf(shootOff)["step"], 0);
    EXPECT_FALSE(shootOff["battle"]["jiguangReady"]);
    for (const char* name : {"shoot_off", "freeze_off", "meteor_off", "laser_off", "result_off", "store_off"})
        EXPECT_EQ(nodeWithTag(c[name]["scene"], 3000), nullptr) << name << ": the back key paused the lesson";

    // Wave 1 brings step 1; the field and the other buttons are off the lesson.
    const auto freeze = c["freeze"];
    EXPECT_EQ(field(freeze, "waveIndex"), 1);
    EXPECT_EQ(tutorialOf(freeze)["step"], 1);
    EXPECT_EQ(tutorialOf(freeze)["label"]["text"], "Tap to try frozen prop.");
    EXPECT_EQ(tutorialOf(freeze)["spotlight"]["touchRect"], nlohmann::json({401, 494, 80, 80}));
    EXPECT_TRUE(tutorialOf(freeze)["hand"]["mirrored"]);
    const auto freezeOff = c["freeze_off"];
    EXPECT_EQ(field(freezeOff, "shotCount"), field(freeze, "shotCount"));
    EXPECT_EQ(tutorialOf(freezeOff)["step"], 1);
    EXPECT_EQ(freezeOff["battle"]["monsters"].size(), 4u);
    EXPECT_EQ(frozen(freezeOff), std::vector<bool>(4, false));

    // The free freeze-all, then step 2 on the kill-all button.
    EXPECT_EQ(frozen(c["frozen"]), std::vector<bool>(4, true));
    EXPECT_EQ(tutorialOf(c["frozen"])["step"], 2);
    const auto meteor = c["meteor"];
    EXPECT_EQ(tutorialOf(meteor)["label"]["text"], "Tap to try meteorite prop.");
    EXPECT_EQ(tutorialOf(meteor)["spotlight"]["touchRect"], nlohmann::json({402, 422, 80, 80}));
    EXPECT_TRUE(tutorialOf(meteor)["waiting"]);
    const auto meteorOff = c["meteor_off"];
    EXPECT_EQ(tutorialOf(meteorOff)["step"], 2);
    EXPECT_EQ(meteorOff["battle"]["monsters"].size(), 4u);
    EXPECT_EQ(field(meteorOff, "shotCount"), field(freeze, "shotCount"));

    // The free kill-all holds the waves; the coin lesson takes any tap, twice.
    const auto meteors = c["meteors"];
    EXPECT_EQ(tutorialOf(meteors)["step"], 3);
    EXPECT_TRUE(tutorialOf(meteors)["waveHold"]);
    const auto coins = c["coins"];
    EXPECT_TRUE(coins["battle"]["monsters"].empty());
    EXPECT_EQ(field(coins, "waveIndex"), 1);
    EXPECT_EQ(field(coins, "coinsCollected"), 4); // one coin from each monster of the lesson
    EXPECT_EQ(tutorialOf(coins)["label"]["text"],
              "Chance to get lots of coin and \ndiamond after defeating monster.");
    EXPECT_EQ(tutorialOf(coins)["hint"]["text"], "Tap to continue");
    EXPECT_EQ(tutorialOf(coins)["spotlight"]["touchRect"][2], 0);
    EXPECT_EQ(coins["profile"]["65581"], 1 * 3 + 1357); // both props were free
    EXPECT_EQ(coins["profile"]["54541"], 1 * 3 + 1357);
    const auto gems = c["gems"];
    EXPECT_EQ(tutorialOf(gems)["step"], 4);
    EXPECT_EQ(tutorialOf(gems)["label"]["text"],
              "Coin and diamond can be used \nto buy props\xEF\xBC\x8Cstrengthen fruit \nand upgrade weapon "
              "and city wall.");
    EXPECT_EQ(field(gems, "shotCount"), field(coins, "shotCount"));
    const auto fight = c["fight"];
    EXPECT_EQ(tutorialOf(fight)["step"], 7);
    EXPECT_FALSE(tutorialOf(fight)["waveHold"]);
    EXPECT_FALSE(tutorialOf(fight)["label"]["visible"]);
    EXPECT_TRUE(tutorialOf(fight)["hint"].is_null());
    EXPECT_FALSE(tutorialOf(fight)["spotlight"]["visible"]);
    EXPECT_EQ(tutorialOf(fight)["spotlight"]["maskPriority"], 0);
    EXPECT_EQ(hostItems(fight), "P");

    // 1.5 s later the starter pack is asked for; the game waits for the answer.
    const auto starter = c["starter"];
    EXPECT_EQ(hostItems(starter), "P;");
    EXPECT_EQ(starter["host"][1]["state"], "pending");

    // Wave 3 brings the special boss and the laser lesson on the charge button.
    const auto laser = c["laser"];
    EXPECT_EQ(field(laser, "waveIndex"), 3);
    EXPECT_EQ(tutorialOf(laser)["step"], 8);
    EXPECT_EQ(laser["profile"]["SPECIALTUTORIAL"], true);
    EXPECT_NE(nodeWithTag(laser["scene"], 500), nullptr);
    EXPECT_EQ(tutorialOf(laser)["spotlight"]["touchRect"], nlohmann::json({200, -20, 80, 80}));
    EXPECT_TRUE(tutorialOf(laser)["hand"]["visible"]);
    EXPECT_EQ(field(c["laser_off"], "shotCount"), field(laser, "shotCount"));
    const auto ready = c["laser_ready"];
    EXPECT_TRUE(ready["battle"]["jiguangReady"]);
    EXPECT_FALSE(tutorialOf(ready)["spotlight"]["visible"]);
    EXPECT_EQ(ready["profile"]["22899"], laser["profile"]["22899"]); // the charge was free
    EXPECT_EQ(hostItems(ready), "P;");
    // The beam finds the boss wherever the tap was: its bonus of one gem.
    const auto bonus = c["bonus"];
    EXPECT_EQ(nodeWithTag(bonus["scene"], 500), nullptr);
    EXPECT_EQ(field(bonus, "gemsCollected"), 1);
    EXPECT_EQ(bonus["profile"]["T5"], 1);

    const auto won = c["won"];
    EXPECT_EQ(field(won, "result"), 1);
    EXPECT_EQ(tutorialOf(won)["step"], 8);

    // After the result: the store lesson points at the result's store button; the other
    // buttons are off the lesson.
    const auto result = c["result"];
    ASSERT_NE(nodeWithTag(result["scene"], 700), nullptr);
    EXPECT_EQ(tutorialOf(result)["step"], 5);
    EXPECT_EQ(tutorialOf(result)["label"]["text"],
              "Fruit, weapon and city wall \ncan be upgraded in the shop");
    EXPECT_EQ(tutorialOf(result)["spotlight"]["touchRect"], nlohmann::json({243, 140, 80, 80}));
    EXPECT_TRUE(tutorialOf(result)["hand"]["visible"]);
    EXPECT_EQ(hostItems(result).back(), ':');
    const auto resultOff = c["result_off"];
    EXPECT_NE(nodeWithTag(resultOff["scene"], 700), nullptr);
    EXPECT_EQ(GameRun::findType(resultOff["scene"], "Store"), nullptr);
    EXPECT_EQ(tutorialOf(resultOff)["step"], 5);
    EXPECT_EQ(resultOff["profile"]["17892"], result["profile"]["17892"]); // no life spent on a restart

    // In the store the veil sits over the store and points at the upgrade button.
    const auto store = c["store"];
    ASSERT_NE(GameRun::findType(store["scene"], "Store"), nullptr);
    EXPECT_EQ(tutorialOf(store)["step"], 6);
    EXPECT_EQ(tutorialOf(store)["label"]["text"], "Fruit can upgrade and \nascend stars to get super power!");
    EXPECT_EQ(tutorialOf(store)["spotlight"]["maskPriority"], -143);
    EXPECT_EQ(tutorialOf(store)["spotlight"]["touchRect"], nlohmann::json({250, 140, 80, 80}));
    EXPECT_EQ(store["profile"]["TOTURIALSTOREOVER"], true);
    const auto storeOff = c["store_off"];
    EXPECT_NE(GameRun::findType(storeOff["scene"], "Store"), nullptr);
    EXPECT_TRUE(tutorialOf(storeOff)["spotlight"]["visible"]);
    EXPECT_EQ(tutorialOf(storeOff)["spotlight"]["maskPriority"], -143);
    const auto upgraded = c["upgraded"];
    EXPECT_FALSE(tutorialOf(upgraded)["spotlight"]["visible"]);
    EXPECT_EQ(tutorialOf(upgraded)["spotlight"]["maskPriority"], 0);
    EXPECT_TRUE(tutorialOf(upgraded)["label"].is_null());
    EXPECT_FALSE(tutorialOf(upgraded).contains("hand"));
    EXPECT_EQ(upgraded["profile"]["98721"], "0|1,");
}

TEST(TutorialE2E, LevelIndexOneAnnouncesItsFruitAndMonsterThenPointsAtTheFruitUntilTapped) {
    GameRun game("tutorial_notice");
    Checkpoints first(game);
    // The battle starts about 0.5 s into the run (through the loading scene).
    first.line("set 22321 string " + levelListUnlockedTo(1))
        .line("wait 1.5")
        .check("resting")
        .line("wait 2.5")
        .check("banners")
        .line("wait 3")
        .check("running")
        .line("wait 3")
        .check("pointer")
        .line("wait 1")
        .line("tap 240 400")
        .line("tap 100 300")
        .line("back")
        .check("held")
        .line("tap 325 95")
        .check("released")
        .line("wait 1")
        .check("after");
    auto r = first.run("--no-render --level 1");
    ASSERT_EQ(r.status, 0) << r.output;

    const auto resting = first["resting"];
    ASSERT_TRUE(resting.contains("battle")) << r.output;
    EXPECT_EQ(noticeTypes(resting), (std::vector<std::string>{"FruitDetails", "MonsterDetails"}));
    EXPECT_EQ(tutorialOf(resting)["notices"][0]["x"], -120);
    EXPECT_EQ(tutorialOf(resting)["notices"][1]["x"], 120);
    EXPECT_EQ(resting["profile"]["F1UNLOCK"], true);
    EXPECT_EQ(resting["profile"]["M4UNLOCK"], true);
    EXPECT_FALSE(resting["battle"]["inGaming"]);

    const auto banners = first["banners"];
    EXPECT_TRUE(noticeTypes(banners).empty());
    EXPECT_FALSE(banners["battle"]["inGaming"]);
    EXPECT_TRUE(tutorialOf(banners)["fruitTutorialPending"]);

    const auto running = first["running"];
    EXPECT_TRUE(running["battle"]["inGaming"]);
    EXPECT_TRUE(tutorialOf(running)["caption"].is_null());

    const auto pointer = first["pointer"];
    EXPECT_FALSE(pointer["battle"]["inGaming"]);
    EXPECT_EQ(tutorialOf(pointer)["caption"]["text"], "Chestnut is capable of asipration");
    EXPECT_EQ(tutorialOf(pointer)["spotlight"]["visible"], true);
    EXPECT_EQ(tutorialOf(pointer)["spotlight"]["touchRect"], nlohmann::json({295, 65, 60, 60}));
    EXPECT_EQ(tutorialOf(pointer)["hand"]["visible"], true);
    // The hand moves down-right from the slot and back, by 20 points.
    EXPECT_NEAR(tutorialOf(pointer)["hand"]["x"].get<float>(), 325 + 10, 10.01);
    EXPECT_NEAR(tutorialOf(pointer)["hand"]["y"].get<float>(), 95 - 10, 10.01);

    // Frozen: monsters stay where they were, taps off the fruit change nothing.
    const auto held = first["held"];
    EXPECT_FALSE(monsterYs(pointer).empty());
    EXPECT_EQ(monsterYs(held), monsterYs(pointer));
    EXPECT_EQ(held["battle"]["shotCount"], 0);
    EXPECT_TRUE(tutorialOf(held)["fruitTutorialPending"]);
    EXPECT_EQ(nodeWithTag(held["scene"], 3000), nullptr); // the back key paused nothing

    const auto released = first["released"];
    EXPECT_TRUE(released["battle"]["inGaming"]);
    EXPECT_FALSE(tutorialOf(released)["fruitTutorialPending"]);
    EXPECT_TRUE(tutorialOf(released)["caption"].is_null());
    EXPECT_EQ(tutorialOf(released)["spotlight"]["visible"], false);
    EXPECT_NE(monsterYs(first["after"]), monsterYs(released));

    // Played again: no notice and no pointer.
    Checkpoints again(game);
    again.line("wait 1.5").check("start").line("wait 8.5").check("later");
    auto replay = again.run("--no-render --level 1");
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_TRUE(noticeTypes(again["start"]).empty());
    EXPECT_TRUE(again["later"]["battle"]["inGaming"]);
    EXPECT_FALSE(tutorialOf(again["later"])["fruitTutorialPending"]);
    EXPECT_TRUE(tutorialOf(again["later"])["caption"].is_null());
}
