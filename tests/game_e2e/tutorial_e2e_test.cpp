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

std::vector<float> monsterYs(const nlohmann::json& dump) {
    std::vector<float> out;
    for (const auto& m : dump["battle"]["monsters"]) out.push_back(m["y"]);
    return out;
}
} // namespace

TEST(TutorialE2E, LevelIndexOneAnnouncesItsFruitAndMonsterThenPointsAtTheFruitUntilTapped) {
    GameRun game("tutorial_notice");
    Checkpoints first(game);
    // The battle starts about 0.5 s into the run (through the loading scene).
    first.line("set 22321 string " + levelListUnlockedTo(1))
        .line("wait 1.5").check("resting")
        .line("wait 2.5").check("banners")
        .line("wait 3").check("running")
        .line("wait 3").check("pointer")
        .line("wait 1").line("tap 240 400").line("tap 100 300").check("held")
        .line("tap 325 95").check("released")
        .line("wait 1").check("after");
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
