// The campaign's rules on a fixture level: the lock and the lives, the store's screens
// for every purchase, the task dialog for the bonus.
#include "engine/platform/Clock.h"
#include "engine/platform/SettingsStore.h"
#include "tests/autoplay/FieldFixture.h"

namespace {

using namespace autoplay_test;

Campaign::Options oneLevel(Campaign::Upgrades upgrades, int tries) {
    Campaign::Options o;
    o.firstLevel = o.lastLevel = kLevel;
    o.upgrades = upgrades;
    o.maxTries = tries;
    return o;
}

TEST_F(BotField, ALostLevelStaysLockedAndLivesComeBackByTheClock) {
    // Bosses far beyond a fresh cherry: every try is lost.
    writeLevel({{"19|19|19", "0|0|0", "100|240|380", "100|240|380"}});
    const int64_t clockBefore = eng::Clock::now();
    Campaign campaign(*session_, oneLevel(Campaign::Upgrades::None, 7));
    EXPECT_FALSE(campaign.run());
    ASSERT_EQ(campaign.records().size(), 1u);
    const Campaign::LevelRecord& r = campaign.records()[0];
    ASSERT_EQ(r.tries.size(), 7u);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(Helper::getUnlockLevel(), kLevel) << "the next level opens only after a win";
    // Five lives for the first five tries; the sixth and seventh each wait for one.
    float battle = 0;
    for (size_t i = 0; i < r.tries.size(); ++i) {
        EXPECT_FALSE(r.tries[i].won);
        EXPECT_GT(r.tries[i].taps, 0) << "try " << i;
        battle += r.tries[i].battleSeconds;
        if (i < 5) EXPECT_EQ(r.tries[i].waitingSeconds, 0) << "try " << i;
        else EXPECT_GT(r.tries[i].waitingSeconds, 0) << "try " << i;
    }
    EXPECT_LE(r.waitingSeconds, 2 * 541.0f);
    EXPECT_EQ(r.waitingSeconds, float(campaign.waitedSeconds()));
    // The clock moved by the game time and the waiting, not by days.
    const int64_t moved = eng::Clock::now() - clockBefore;
    EXPECT_GE(moved, int64_t(battle + r.waitingSeconds) - 1);
    EXPECT_LT(moved, 3600);
}

TEST_F(BotField, PurchasesGoThroughTheStoreAndCountTowardTheirTasks) {
    writeLevel({{"0|0|0", "0|1|2", "100|240|380", "100|240|380"}});
    // The basic fruit at its last grade: the gems buy the wall and the fort.
    Helper::setFruitGrade(0, {3, 2});
    Helper::gemNumDesc(60 - Helper::getGemNum());
    Helper::coinNumDesc(-Helper::getCoinNum());
    Campaign campaign(*session_, oneLevel(Campaign::Upgrades::Earned, 1));
    EXPECT_TRUE(campaign.run());
    ASSERT_EQ(campaign.records().size(), 1u);
    const auto& bought = campaign.records()[0].bought;
    ASSERT_GE(bought.size(), 2u);
    EXPECT_EQ(bought[0], "wall 1");
    EXPECT_EQ(bought[1], "fort 1");
    EXPECT_EQ(Helper::getWeaponLevel(), 1);
    EXPECT_EQ(Helper::getDefenceLevel(), 1);
    // The store's own counters: a fort and a wall, no fruit.
    EXPECT_EQ(Helper::getTaskData("T0"), 1);
    EXPECT_EQ(Helper::getTaskData("T1"), 1);
    EXPECT_EQ(Helper::getTaskData("T2"), 0);
}

TEST_F(BotField, TheTaskBonusIsTakenThroughTheDialog) {
    writeLevel({{"0|0|0", "0|1|2", "100|240|380", "100|240|380"}});
    // Six tasks done, the bonus waiting.
    auto* store = eng::SettingsStore::getInstance();
    store->setString("31354", "3|4|14|15|20|24|");
    for (const char* counter : {"T3", "T4", "T5", "T6", "T7", "T8"}) store->setInt(counter, 100);
    store->setBool("35541", false);
    const int gems = Helper::getGemNum();
    Campaign campaign(*session_, oneLevel(Campaign::Upgrades::None, 1));
    EXPECT_TRUE(campaign.run());
    ASSERT_EQ(campaign.records().size(), 1u);
    EXPECT_EQ(campaign.records()[0].tasksCollected, 1);
    EXPECT_TRUE(store->getBool("35541", false));
    EXPECT_GE(Helper::getGemNum(), gems + 88);
}

TEST_F(BotField, AfterMidnightTheAppIsLaunchedAgainAndDrawsTheDaysTasks) {
    writeLevel({{"19|19|19", "0|0|0", "100|240|380", "100|240|380"}});
    // Ten seconds before local midnight, with a profile that outlives the app.
    session_.reset();
    const eng::CalendarTime t = eng::Clock::localTime(1767268800);
    options_.time = 1767268800 + 86400 - (t.hour * 3600 + t.minute * 60 + t.second) - 10;
    options_.dataDir = (dir_ / "profile").string();
    session_ = launch(options_);
    ASSERT_TRUE(session_);
    for (int i = 1; i <= kLevel; ++i) Helper::unlockLevel(i);
    auto* store = eng::SettingsStore::getInstance();
    store->setInt("T7", 5); // yesterday's counter
    const host::HostOptions options = options_;
    Campaign campaign(std::move(session_), oneLevel(Campaign::Upgrades::None, 2),
                      [options](int64_t clock, long seed) {
                          host::HostOptions o = options;
                          o.time = clock;
                          o.seed = seed;
                          return launch(o);
                      });
    EXPECT_FALSE(campaign.run());
    EXPECT_EQ(campaign.launches(), 2);
    ASSERT_EQ(campaign.records().size(), 1u);
    EXPECT_EQ(campaign.records()[0].tries.size(), 2u) << "the tries go on after the launch";
    EXPECT_EQ(campaign.records()[0].day, 0);
    // The new day's draw zeroed the counters; the profile (unlocks) carried over.
    EXPECT_EQ(eng::SettingsStore::getInstance()->getInt("T7", -1), 0);
    EXPECT_EQ(Helper::getUnlockLevel(), kLevel);
}

} // namespace
