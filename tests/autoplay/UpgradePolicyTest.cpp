#include <gtest/gtest.h>

#include <memory>

#include "app/Helper.h"
#include "data/FruitStats.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/scene/Director.h"
#include "tools/autoplay/UpgradePolicy.h"

namespace {

class UpgradePolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
        Helper::dataInit();
        // Plenty in the profile: the wallet (what was earned) is the limit.
        Helper::coinNumDesc(100000 - Helper::getCoinNum());
        Helper::gemNumDesc(100000 - Helper::getGemNum());
    }
    void TearDown() override { eng::Director::reset(); }
};

struct Case {
    const char* name;
    long coins, gems;
    int unlocked;                    ///< highest unlocked level index
    const char* basic;               ///< "98721" before
    std::vector<std::string> bought; ///< in order
    long coinsLeft, gemsLeft;
};

TEST_F(UpgradePolicyTest, TheBasicFruitFirstThenTheCheapestWithinTheWallet) {
    const int l1 = FruitStats::price(0, 1), l2 = FruitStats::price(0, 2), evolve = FruitStats::price(1, 0);
    const Case cases[] = {
        {"nothing earned", 0, 0, 0, "0|0", {}, 0, 0},
        {"one level-up", l1, 0, 0, "0|0", {"fruit0 0|1"}, 0, 0},
        {"one short of it", l1 - 1, 0, 0, "0|0", {}, l1 - 1, 0},
        {"two level-ups", l1 + l2 + 5, 0, 0, "0|0", {"fruit0 0|1", "fruit0 0|2"}, 5, 0},
        {"gems are saved for the basic fruit's evolution", 0, 30, 0, "0|2", {}, 0, 30},
        {"gems: fort and wall while the basic fruit wants coins",
         0,
         60,
         0,
         "0|0",
         {"fort 1", "wall 1"},
         0,
         0},
        {"gems: the evolution first", 0, evolve, 0, "0|2", {"fruit0 1|0"}, 0, 0},
        {"gems: the evolution, then fort and wall",
         0,
         60 + evolve,
         0,
         "0|2",
         {"fruit0 1|0", "fort 1", "wall 1"},
         0,
         0},
        {"locked kinds take no coins", 10000, 0, 0, "0|2", {}, 10000, 0},
        {"coins are saved for the basic fruit before a rack fruit", l2 - 1, 0, 3, "0|1", {}, l2 - 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Helper::setFruitGrade(0, {c.basic[0] - '0', c.basic[2] - '0'});
        for (int i = 1; i <= c.unlocked; ++i) Helper::unlockLevel(i);
        const int coinsBefore = Helper::getCoinNum(), gemsBefore = Helper::getGemNum();
        UpgradePolicy::Wallet w{c.coins, c.gems};
        EXPECT_EQ(UpgradePolicy::spend(w), c.bought) << c.name;
        EXPECT_EQ(w.coins, c.coinsLeft) << c.name;
        EXPECT_EQ(w.gems, c.gemsLeft) << c.name;
        // The profile pays exactly what the wallet lost.
        EXPECT_EQ(coinsBefore - Helper::getCoinNum(), c.coins - w.coins) << c.name;
        EXPECT_EQ(gemsBefore - Helper::getGemNum(), c.gems - w.gems) << c.name;
    }
}

TEST_F(UpgradePolicyTest, RightRackKindsAreBoughtOnceUnlockedAndThePurchaseIsWritten) {
    for (int i = 1; i <= 3; ++i) Helper::unlockLevel(i);
    Helper::setFruitGrade(0, {0, 2});
    const int chestnut = FruitStats::price(4, 1);
    UpgradePolicy::Wallet w{chestnut, 0};
    const auto bought = UpgradePolicy::spend(w);
    ASSERT_FALSE(bought.empty());
    const FruitGrade chestnutGrade = Helper::getFruitGrade(1);
    const FruitGrade lily = Helper::getFruitGrade(2);
    EXPECT_EQ(chestnutGrade.level + lily.level, 1); // the cheaper of the two got its level
    EXPECT_EQ(Helper::getTaskData("T2"), int(bought.size()));
}

TEST_F(UpgradePolicyTest, MaxOutReachesTheLastGradeAndNothingIsLeftToBuy) {
    for (int i = 1; i <= 11; ++i) Helper::unlockLevel(i);
    UpgradePolicy::maxOut();
    EXPECT_TRUE(UpgradePolicy::offers().empty());
    EXPECT_EQ(Helper::getWeaponLevel(), 3);
    EXPECT_EQ(Helper::getDefenceLevel(), 3);
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(Helper::getFruitGrade(kind).type, kind * 4 + 3);
        EXPECT_EQ(Helper::getFruitGrade(kind).level, 2);
    }
}

} // namespace

namespace {

TEST_F(UpgradePolicyTest, AKillAllPackGoesFirstBeforeALateGuardLevelWhenNoneIsLeft) {
    struct GuardCase {
        int nextLevel, killall;
        long gems;
        bool pack;
    };
    const GuardCase cases[] = {
        {47, 0, 30, true},  // a guard level late in the game, none left
        {47, 1, 30, false}, // one still in reserve
        {48, 0, 30, false}, // not a guard level
        {44, 0, 30, false}, // too early
        {47, 0, 29, false}, // cannot pay the pack
    };
    for (const GuardCase& c : cases) {
        SetUp();
        Helper::setFruitGrade(0, {3, 2}); // nothing else to buy
        Helper::setWeaponLevel(3);
        Helper::setDefenceLevel(3);
        Helper::killallNumDesc(c.killall - Helper::getKillallNum());
        UpgradePolicy::Wallet w{0, c.gems};
        const auto bought = UpgradePolicy::spend(w, c.nextLevel);
        const bool gotPack = !bought.empty() && bought.front().rfind("killall", 0) == 0;
        EXPECT_EQ(gotPack, c.pack) << "level index " << c.nextLevel;
        EXPECT_EQ(Helper::getKillallNum(), c.killall + (c.pack ? 3 : 0)) << "level index " << c.nextLevel;
        EXPECT_EQ(w.gems, c.gems - (c.pack ? 30 : 0)) << "level index " << c.nextLevel;
    }
}

} // namespace
