/*
 * Checks which upgrade the buying rule picks next for a given purse, set of fruit grades and
 * unlocked levels. The state lives in the settings store behind Helper, which SetUp replaces with
 * a fresh one in memory. The tests set money and grades there, then either ask the rule for one
 * offer or let followRule apply offer after offer until none is left. Table tests call SetUp again
 * for each row, so no row inherits what an earlier one bought.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Helper.h"
#include "data/FruitStats.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/scene/Director.h"
#include "store/StoreProps.h"
#include "tools/autoplay/UpgradePolicy.h"

namespace {

class UpgradePolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        // The new store has to be in place before dataInit, which prepares the starting values the
        // tests build on.
        eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
        Helper::dataInit();
    }
    void TearDown() override { eng::Director::reset(); }

    // Helper changes money by a signed difference, so the wanted amount is reached from whatever
    // is held: with 20 gems held and 60 wanted, it adds 40.
    static void setMoney(long coins, long gems) {
        Helper::coinNumDesc(int(coins) - Helper::getCoinNum());
        Helper::gemNumDesc(int(gems) - Helper::getGemNum());
    }
    /// Follows the rule as the store would carry it out: what it asks for, in order.
    static std::vector<std::string> followRule(int nextLevel = 0) {
        std::vector<std::string> bought;
        // The rule sees no list of past purchases. Each round writes the new grade and the payment
        // to Helper, and the next call decides from that state.
        while (auto o = UpgradePolicy::next(nextLevel)) {
            const MenuPlayer::Purchase& p = o->purchase;
            using K = MenuPlayer::Purchase::Kind;
            if (p.kind == K::Fruit) {
                FruitGrade g = Helper::getFruitGrade(p.index);
                // Gems evolve a fruit to the next type at level 0, coins raise the level within
                // the type: 0|2 becomes 1|0 for gems, 0|1 becomes 0|2 for coins.
                Helper::setFruitGrade(p.index,
                                      o->gems ? FruitGrade{g.type + 1, 0} : FruitGrade{g.type, g.level + 1});
            } else if (p.kind == K::Fort) {
                Helper::setWeaponLevel(Helper::getWeaponLevel() + 1);
            } else if (p.kind == K::Wall) {
                Helper::setDefenceLevel(Helper::getDefenceLevel() + 1);
            } else {
                Helper::killallNumDesc(StoreProps::kOffers[size_t(p.index)].quantity);
            }
            // The price leaves the same purse the offer was made for, and a negative difference
            // takes it out.
            if (o->gems) Helper::gemNumDesc(-o->price);
            else Helper::coinNumDesc(-o->price);
            bought.push_back(o->what);
            // Stops a rule that keeps offering: the list ends at 41 entries and the comparison
            // fails instead of the test hanging.
            if (bought.size() > 40) break;
        }
        return bought;
    }
};

struct Case {
    const char* name;
    long coins, gems;
    int unlocked;                    ///< highest unlocked level index
    const char* basic;               ///< "98721" before
    std::vector<std::string> bought; ///< in order
    long coinsLeft, gemsLeft;
};

TEST_F(UpgradePolicyTest, TheBasicFruitFirstThenTheCheapestWithTheMoneyHeld) {
    // The amounts come from the price table, so the rows sit exactly at a price or one coin below
    // it even when prices change.
    const int l1 = FruitStats::price(0, 1), l2 = FruitStats::price(0, 2), evolve = FruitStats::price(1, 0);
    const Case cases[] = {
        {"nothing held", 0, 0, 0, "0|0", {}, 0, 0},
        {"one level-up", l1, 0, 0, "0|0", {"fruit0 0|1"}, 0, 0},
        {"one short of it", l1 - 1, 0, 0, "0|0", {}, l1 - 1, 0},
        {"two level-ups", l1 + l2 + 5, 0, 0, "0|0", {"fruit0 0|1", "fruit0 0|2"}, 5, 0},
        {"gems are saved for the basic fruit's evolution", 0, 30, 0, "0|2", {}, 0, 30},
        {"gems: the wall, then the fort, while the basic fruit wants coins",
         0,
         60,
         0,
         "0|0",
         {"wall 1", "fort 1"},
         0,
         0},
        {"gems: the evolution first", 0, evolve, 0, "0|2", {"fruit0 1|0"}, 0, 0},
        {"gems: the evolution, then wall and fort",
         0,
         60 + evolve,
         0,
         "0|2",
         {"fruit0 1|0", "wall 1", "fort 1"},
         0,
         0},
        {"locked kinds take no coins", 10000, 0, 0, "0|2", {}, 10000, 0},
        {"coins are saved for the basic fruit before a rack fruit", l2 - 1, 0, 3, "0|1", {}, l2 - 1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        setMoney(c.coins, c.gems);
        // Reads the digits on both sides of the bar, so type and level must be one digit each:
        // "0|2" gives type 0, level 2.
        Helper::setFruitGrade(0, {c.basic[0] - '0', c.basic[2] - '0'});
        for (int i = 1; i <= c.unlocked; ++i) Helper::unlockLevel(i);
        EXPECT_EQ(followRule(), c.bought) << c.name;
        EXPECT_EQ(Helper::getCoinNum(), c.coinsLeft) << c.name;
        EXPECT_EQ(Helper::getGemNum(), c.gemsLeft) << c.name;
    }
}

TEST_F(UpgradePolicyTest, TheWallGoesBeforeCheaperGemUpgradesWhenAffordable) {
    struct WallCase {
        int wall;
        long gems;
        std::vector<std::string> bought;
    };
    // With the wall at 1, 99 gems do not reach its next level but 130 pay for it and leave enough
    // for the fort. The last row shows that 30 gems are enough for the fort.
    const WallCase cases[] = {
        {1, 130, {"wall 2", "fort 1"}}, // the dearer wall first
        {1, 99, {"fort 1"}},            // the wall out of reach: the cheaper upgrade
        {3, 30, {"fort 1"}},            // nothing left to build on the wall
    };
    for (const WallCase& c : cases) {
        SetUp();
        Helper::setDefenceLevel(c.wall);
        // Without coins the basic fruit cannot level up, which leaves the gem upgrades to compare.
        setMoney(0, c.gems);
        EXPECT_EQ(followRule(), c.bought) << "wall " << c.wall << ", gems " << c.gems;
    }
}

TEST_F(UpgradePolicyTest, RightRackKindsAreBoughtOnceUnlocked) {
    for (int i = 1; i <= 3; ++i) Helper::unlockLevel(i);
    // At level 2 the basic fruit's next step costs gems, so the coins are free for the other
    // kinds.
    Helper::setFruitGrade(0, {0, 2});
    setMoney(FruitStats::price(4, 1), 0);
    ASSERT_FALSE(followRule().empty());
    // The sum accepts either kind, so the test does not depend on which of the two is cheaper, but
    // it does fail if both or neither were bought.
    EXPECT_EQ(Helper::getFruitGrade(1).level + Helper::getFruitGrade(2).level, 1); // the cheaper of the two
}

TEST_F(UpgradePolicyTest, MaxOutReachesTheLastGradeAndNothingIsLeftToBuy) {
    for (int i = 1; i <= 11; ++i) Helper::unlockLevel(i);
    UpgradePolicy::maxOut();
    EXPECT_TRUE(UpgradePolicy::offers().empty());
    EXPECT_EQ(Helper::getWeaponLevel(), 3);
    EXPECT_EQ(Helper::getDefenceLevel(), 3);
    for (int kind = 0; kind < 5; ++kind) {
        // Each kind has four types in a row, so kind 2 covers 8 to 11 and must end at 2 * 4 + 3 =
        // 11.
        EXPECT_EQ(Helper::getFruitGrade(kind).type, kind * 4 + 3);
        EXPECT_EQ(Helper::getFruitGrade(kind).level, 2);
    }
}

TEST_F(UpgradePolicyTest, LateInTheGameAKillAllPackGoesFirstWhileFewerThanTwoAreHeld) {
    struct GuardCase {
        int nextLevel, killall;
        long gems;
        bool pack;
    };
    const GuardCase cases[] = {
        {47, 0, 30, true},  // late in the game, none left
        {47, 1, 30, true},  // one left: a reborn guard takes two
        {47, 2, 30, false}, // two in reserve
        {39, 1, 30, true},  // from level index 39 on
        {38, 0, 30, false}, // too early
        {47, 0, 29, false}, // cannot pay the pack
    };
    for (const GuardCase& c : cases) {
        SetUp();
        Helper::setFruitGrade(0, {3, 2}); // nothing else to buy
        Helper::setWeaponLevel(3);
        Helper::setDefenceLevel(3);
        // Sets the reserve by difference, as setMoney does, so the starting stock does not matter.
        Helper::killallNumDesc(c.killall - Helper::getKillallNum());
        setMoney(0, c.gems);
        // Asks for the first offer without carrying it out, since the rows are about what goes
        // first. No offer at all counts as no pack.
        const auto next = UpgradePolicy::next(c.nextLevel);
        const bool pack = next && next->purchase.kind == MenuPlayer::Purchase::Kind::Props;
        EXPECT_EQ(pack, c.pack) << "level index " << c.nextLevel;
        // Ties the offered pack to the 30 gems on which the rows with 30 and 29 turn.
        if (pack) { EXPECT_EQ(StoreProps::kOffers[size_t(next->purchase.index)].price, 30); }
    }
}

} // namespace
