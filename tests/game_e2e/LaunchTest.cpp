/*
 * Checks what the game's profile, globals and scene tree hold shortly after a launch. Each test
 * makes its own GameRun, so it starts from an empty profile, runs a very short script and reads
 * the dump appended to it. The profile test launches twice on one GameRun, because the data folder
 * is what carries values from one launch to the next.
 */
#include <gtest/gtest.h>

#include "GameRun.h"

namespace {
const nlohmann::json* spriteWithTexture(const nlohmann::json& node, const std::string& suffix) {
    if (node.value("type", "") == "Sprite") {
        std::string texture = node.value("texture", "");
        // The length check comes first because the unsigned subtraction would wrap for a texture
        // name shorter than the suffix.
        if (texture.size() >= suffix.size() &&
            texture.compare(texture.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &node;
    }
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (auto* hit = spriteWithTexture(c, suffix)) return hit;
    return nullptr;
}
} // namespace

TEST(Launch, FirstLaunchInitialisesTheProfileAndShowsTheLogo) {
    GameRun game("first_launch");
    auto r = game.run("frames 2");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["profile"]["578432"], 2);
    EXPECT_EQ(r.dump["globals"]["whichScene"], 1);
    EXPECT_EQ(r.dump["globals"]["firstIn"], true);
    ASSERT_NE(GameRun::findType(r.dump["scene"], "GameLoading"), nullptr);
    EXPECT_NE(spriteWithTexture(r.dump["scene"], "companylogo.png"), nullptr);
    EXPECT_EQ(spriteWithTexture(r.dump["scene"], "loading.png"), nullptr); // no tip at the first start
}

TEST(Launch, ASecondLaunchKeepsTheProfile) {
    GameRun game("second_launch");
    // The stored form is n * 3 + 1357, so 42 gives 126 + 1357 = 1483.
    auto first = game.run("set 26541 int 1483"); // 42 coins, encoded
    ASSERT_EQ(first.status, 0) << first.output;
    auto second = game.run("frames 1");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.dump["profile"]["26541"], 1483);
    EXPECT_EQ(second.dump["profile"]["578432"], 2);
}

TEST(Launch, LayoutFollowsTheWindowSize) {
    GameRun game("layout");
    // Options given here replace the default ones, so --no-render has to be repeated.
    auto r = game.run("frames 1", "--no-render --size 1080x1920");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["globals"]["offset_h"], 66);
    EXPECT_EQ(r.dump["globals"]["offset_w"], 0);
    EXPECT_FLOAT_EQ(r.dump["globals"]["designSize"][1].get<float>(), 852.0f);
}

TEST(Launch, TheLevelOptionOpensTheBattleThroughTheLoadingScene) {
    GameRun game("level_option");
    auto r = game.run("wait 1", "--no-render --level 2");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["globals"]["currentScene"], 2);
    EXPECT_EQ(r.dump["globals"]["whichScene"], 2);
    // The option's number is stored unchanged and counts from zero: index 1 is the map's level 2,
    // so this is the third level.
    EXPECT_EQ(r.dump["profile"]["96421"], 2); // the current level index
}
