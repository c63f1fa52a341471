#include <gtest/gtest.h>

#include "GameRun.h"

// Launch, main menu, map, first level: the way a new player comes in.
TEST(Journey, FromTheLogoThroughTheMenuAndMapIntoTheFirstBattle) {
    GameRun game("journey");
    auto menu = game.run("wait 2");
    ASSERT_EQ(menu.status, 0) << menu.output;
    EXPECT_EQ(menu.dump["globals"]["currentScene"], 1);
    EXPECT_EQ(menu.dump["globals"]["firstIn"], false);
    EXPECT_NE(GameRun::findType(menu.dump["scene"], "MainScene"), nullptr);

    auto map = game.run("wait 2\ntap 240 220\nwait 1.5");
    ASSERT_EQ(map.status, 0) << map.output;
    EXPECT_EQ(map.dump["globals"]["currentScene"], 3);
    ASSERT_FALSE(map.dump["host"].empty());
    EXPECT_EQ(map.dump["host"][0]["item"], 'Z'); // the login gift is offered on entry

    // Level 1's button sits at (157, 175) on a fresh map; the avatar already stands there,
    // so the first tap starts the level, spending one of the five lives.
    auto battle = game.run("wait 2\ntap 240 220\nwait 1.5\npurchase decline\ntap 157 175\nwait 2.5");
    ASSERT_EQ(battle.status, 0) << battle.output;
    EXPECT_EQ(battle.dump["globals"]["currentScene"], 2);
    EXPECT_EQ(battle.dump["profile"]["17892"], 4 * 3 + 1357); // lives, encoded
    EXPECT_TRUE(battle.dump.contains("battle"));
}
