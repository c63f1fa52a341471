#include "tests/autoplay/FieldFixture.h"
#include "tools/autoplay/FieldView.h"
#include "tools/autoplay/PlayerLimits.h"

#include <map>

namespace {

using namespace autoplay_test;

TEST_F(BotField, WalkersAcrossTheFieldAreShotDownWithEveryAimedTapAShot) {
    writeLevel({{"0|0|0|0", "0|1|2|3", "60|200|300|420", "80|220|300|400"},
                {"4|0|4", "0|0|1", "420|240|60", "400|240|80"}});
    Finger finger(*session_, {}, 1);
    BattleBot bot(finger);
    GameScene* b = play(finger, bot, 240);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->run().resultShown, 1);
    ASSERT_GT(b->run().shotCount, 0);
    // The bot taps the field only with a ready fruit, so every aimed tap leaves as a shot.
    EXPECT_EQ(b->run().shotCount, bot.counters().aimedShots);
    EXPECT_GE(float(b->run().hitCount) / float(b->run().shotCount), 0.85f);
    EXPECT_EQ(b->field().monsters.size(), 0u);
}

TEST_F(BotField, ASummonersBlowIsSeenAsNoneWhatItCallsStrikes) {
    // An egg summoner beside an egg: only the egg's blow lands on the wall.
    writeLevel({{"2|0", "0|0", "120|360", "120|360"}}, 700);
    Campaign campaign(*session_, {});
    ASSERT_TRUE(campaign.openBattle(kLevel));
    FieldView view;
    std::map<int, int> blows; // type -> blow as seen
    for (long frame = 0; frame < 20L * 60 && blows.size() < 2; ++frame) {
        for (const SeenMonster& m : view.look().monsters) blows[m.type] = m.blow;
        session_->step();
    }
    ASSERT_EQ(blows.size(), 2u);
    EXPECT_EQ(blows[2], 0);
    EXPECT_GT(blows[0], 0);
}

TEST_F(BotField, EveryPurchaseIsDeclinedAndAFallenWallIsADefeat) {
    // Bosses far beyond a fresh cherry: the wall falls and the revive is offered.
    writeLevel({{"19|19|19", "0|0|0", "100|240|380", "100|240|380"},
                {"19|19|19", "0|0|0", "100|240|380", "100|240|380"},
                {"19|19|19", "0|0|0", "100|240|380", "100|240|380"}});
    const int coins = Helper::getCoinNum(), gems = Helper::getGemNum();
    Finger finger(*session_, {}, 1);
    BattleBot bot(finger);
    GameScene* b = play(finger, bot, 900);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->run().resultShown, 0);
    bool revive = false;
    for (const auto& r : session_->bridge().records()) {
        if (host::DesktopHostBridge::isNotice(r.request.item)) continue;
        EXPECT_EQ(r.state, host::DesktopHostBridge::Record::State::Declined) << "item " << r.request.item;
        revive = revive || r.request.item == '8';
    }
    EXPECT_TRUE(revive);
    EXPECT_GE(Helper::getCoinNum(), coins); // nothing was bought with them
    EXPECT_GE(Helper::getGemNum(), gems);
}

TEST_F(BotField, APlayersTapRateAndReactionHoldForEveryShot) {
    // Walkers showing up on the field a tick apart: each can be shot the moment it shows.
    writeLevel({{"0|0|0|0|0|0", "0|1|2|3|4|5", "80|160|240|320|400|240", "80|160|240|320|400|240"}}, 600);
    PlayerLimits novice;
    ASSERT_TRUE(PlayerLimits::profile("novice", novice));
    Finger finger(*session_, novice, 5);
    BattleBot bot(finger);
    Campaign campaign(*session_, {});
    ASSERT_TRUE(campaign.openBattle(kLevel));
    GameScene* b = GameScene::getinstance();
    std::vector<long> shotFrames;
    long firstShowUp = -1;
    for (long frame = 0; b && b->run().resultShown < 0 && frame < 240L * 60; ++frame) {
        for (const auto& m : b->field().monsters)
            if (firstShowUp < 0 && m && !m->status().hidden) firstShowUp = frame;
        const int before = b->run().shotCount;
        bot.update();
        session_->step();
        finger.tick();
        b = GameScene::getinstance();
        if (b && b->run().shotCount > before) shotFrames.push_back(frame);
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->run().resultShown, 1) << "six walkers are within a novice's reach";
    ASSERT_GE(shotFrames.size(), 6u);
    ASSERT_GE(firstShowUp, 0);
    // 400 ms from the first monster's showing to the first shot at it.
    EXPECT_GE(shotFrames.front() - firstShowUp, 24);
    // Two taps a second: shots at least 30 steps apart.
    for (size_t i = 1; i < shotFrames.size(); ++i)
        EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 30) << "shot " << i;
}

} // namespace
