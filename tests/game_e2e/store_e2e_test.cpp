// The store over the level map, played through the headless game program.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {
using json = nlohmann::json;

/// A fresh profile reaches the map (the login gift declined) and opens the store.
const char* const kOpenStore = "wait 2\ntap 240 220\nwait 1.5\npurchase decline\ntap 319 88\nwait 1.2\n";

// Counters such as coins and gems are stored in the profile in this form: 45 becomes 45 * 3 + 1357
// = 1492. A balance of zero is stored as 1357, so a profileInt() result of 0 means the key is
// absent, not that the player is broke.
int encoded(int n) { return n * 3 + 1357; }

std::string setCoins(int n) { return "set 26541 int " + std::to_string(encoded(n)) + "\n"; }
std::string setGems(int n) { return "set 22899 int " + std::to_string(encoded(n)) + "\n"; }

/// Taps the store's tab button n (bottom-left anchored buttons at 65, 163, 244, 325).
std::string tapTab(int n) {
    // These are left edges, so the tap goes 10 points to the right to land on the button. n must
    // be 0 to 3.
    const int x[4] = {65, 163, 244, 325};
    return "tap " + std::to_string(x[n] + 10) + " 590\n";
}

// Visits a parent before its children, in order. A node that is not an object is skipped, so the
// null value from tab() simply gives no visits.
void walk(const json& node, const std::function<void(const json&)>& visit) {
    if (!node.is_object()) return;
    visit(node);
    if (node.contains("children"))
        for (const auto& c : node["children"]) walk(c, visit);
}

// Looks at direct children only and returns the first match; an empty type accepts any type. The
// pointer refers into the given json, so the dump must outlive it. Children without a tag count as
// -999, which keeps them from matching a small tag such as slot 0.
const json* childWithTag(const json& node, int tag, const std::string& type = "") {
    if (!node.is_object() || !node.contains("children")) return nullptr;
    for (const auto& c : node["children"])
        if (c.value("tag", -999) == tag && (type.empty() || c.value("type", "") == type)) return &c;
    return nullptr;
}

std::vector<std::string> texts(const json& node) {
    std::vector<std::string> out;
    walk(node, [&](const json& n) {
        if (n.contains("text")) out.push_back(n["text"]);
    });
    return out;
}

// Compares whole strings, so looking for "30" does not match a label reading "300".
bool hasText(const json& node, const std::string& text) {
    for (const auto& t : texts(node))
        if (t == text) return true;
    return false;
}

bool hasTexture(const json& node, const std::string& suffix) {
    bool found = false;
    walk(node, [&](const json& n) {
        const std::string t = n.value("texture", "");
        // The length test must come first: with a texture name shorter than the suffix the
        // unsigned subtraction would wrap round and compare() would throw.
        if (t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0)
            found = true;
    });
    return found;
}

// The dump holds each request's item as a number, compared here with the character's code: '6'
// matches 54.
int requests(const GameOutcome& r, char item) {
    int n = 0;
    for (const auto& q : r.dump["host"])
        if (q.value("item", 0) == item) ++n;
    return n;
}

int profileInt(const GameOutcome& r, const std::string& key, int absent) {
    return r.dump["profile"].value(key, absent);
}

// Returns a reference, so a tab that is not on show needs a lasting null object to refer to.
// hasText() and childWithTag() find nothing in it.
const json& tab(const GameOutcome& r, const std::string& type) {
    static const json none;
    const json* found = GameRun::findType(r.dump["scene"], type);
    return found ? *found : none;
}
} // namespace

TEST(StoreE2E, AFreshProfileSeesTheCherryInTheCentreAndFourLockedFruits) {
    GameRun game("store_fresh");
    auto r = game.run(kOpenStore);
    ASSERT_EQ(r.status, 0) << r.output;
    const json& fruits = tab(r, "StoreFruits");
    ASSERT_TRUE(fruits.is_object()) << "no fruit tab on show";
    EXPECT_EQ(fruits["selectedSlot"], 0);
    const json* carousel = childWithTag(fruits, 10, "ClippingNode");
    ASSERT_NE(carousel, nullptr);
    for (int slot = 0; slot < 5; ++slot) {
        const json* fruit = childWithTag(*carousel, slot, "Fruit");
        ASSERT_NE(fruit, nullptr) << slot;
        // Slots lie 115 points apart with the selected one at the centre, x 240, so slot 2 starts
        // at 240 + 230 = 470.
        EXPECT_FLOAT_EQ((*fruit)["position"][0].get<float>(), 240.0f + 115.0f * float(slot)) << slot;
        EXPECT_FLOAT_EQ((*fruit)["scale"][0].get<float>(), slot == 0 ? 1.0f : 0.6f) << slot;
        EXPECT_EQ(hasTexture(*fruit, "lock1.png"), slot != 0) << slot;
    }
    const json* panel = childWithTag(fruits, 11);
    ASSERT_NE(panel, nullptr);
    // The price of 40 goes with the coin icon and not the gem icon checked below; the journey test
    // at the end spends exactly that.
    for (const char* text : {"Cherry Boy", "1star", "2star", "Ascend", "40"})
        EXPECT_TRUE(hasText(*panel, text)) << text;
    EXPECT_TRUE(hasTexture(*panel, "coin.png"));
    EXPECT_FALSE(hasTexture(*panel, "gem.png"));
}

TEST(StoreE2E, EvolutionCostsFortyFiveGems) {
    struct Case {
        int gems;
        bool evolves;
    };
    // One gem on each side of the price. With 44 the balance stays and one '6' request goes to the
    // host; with 45 the balance drops to zero and no request is made.
    for (Case c : {Case{44, false}, Case{45, true}}) {
        SCOPED_TRACE(c.gems);
        GameRun game("store_evolve");
        auto r =
            game.run("set 98721 string 0|2\n" + setGems(c.gems) + kOpenStore + "tap 240 180\nframes 2\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(requests(r, '6'), c.evolves ? 0 : 1);
        // Success moves the first number from 0 to 1, resets the second from 2 to 0 and writes a
        // trailing comma. The refused case keeps the string as it was set, without the comma,
        // which shows that it was not rewritten.
        EXPECT_EQ(r.dump["profile"]["98721"], c.evolves ? "1|0," : "0|2");
        EXPECT_EQ(profileInt(r, "22899", 0), encoded(c.evolves ? 0 : c.gems));
        EXPECT_EQ(profileInt(r, "T2", 0), c.evolves ? 1 : 0);
        const json& fruits = tab(r, "StoreFruits");
        EXPECT_EQ(GameRun::findType(fruits, "ParticleSystem") != nullptr, c.evolves);
        const json* panel = childWithTag(fruits, 11);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(hasText(*panel, c.evolves ? "Cherry Brother" : "Cherry Boy"));
        EXPECT_TRUE(hasText(*panel, c.evolves ? "Ascend" : "Evolution"));
    }
}

TEST(StoreE2E, ALevelUpOfSlotTwoKeepsTheDefaultStringsBlanks) {
    GameRun game("store_slot2");
    // Slots 1 to 4 are unlocked first. Each tap right of the centre moves the selection by one
    // slot, so two taps reach slot 2, and the 80 coins pay for exactly one level.
    auto r = game.run("set 22321 string 1|1|1|1\n" + setCoins(80) + kOpenStore +
                      "tap 405 455\nwait 0.3\ntap 405 455\nwait 0.3\ntap 240 180\nframes 2\n");
    ASSERT_EQ(r.status, 0) << r.output;
    // Only the second entry changes, to "8|1". The comparison is exact, so the blanks after the
    // commas must survive the rewrite.
    EXPECT_EQ(r.dump["profile"]["93175"], "4|0, 8|1, 12|0, 16|0,");
    EXPECT_EQ(profileInt(r, "26541", 0), encoded(0));
    EXPECT_EQ(tab(r, "StoreFruits")["selectedSlot"], 2);
}

TEST(StoreE2E, DraggingTwoHundredPointsLeftSelectsSlotTwoAndATapStepsLeft) {
    GameRun game("store_drag");
    // The finger travels from 300 to 100. That is 200 / 115, about 1.74 slot spacings, and the
    // expected selection is the nearest slot, 2. The wait lets the carousel settle before the
    // dump.
    const std::string drag =
        std::string(kOpenStore) + "down 300 455\nmove 200 455\nmove 100 455\nup 100 455\nwait 0.3\n";
    auto dragged = game.run(drag);
    ASSERT_EQ(dragged.status, 0) << dragged.output;
    const json& fruits = tab(dragged, "StoreFruits");
    EXPECT_EQ(fruits["selectedSlot"], 2);
    const json* slot2 = childWithTag(*childWithTag(fruits, 10, "ClippingNode"), 2, "Fruit");
    ASSERT_NE(slot2, nullptr);
    EXPECT_FLOAT_EQ((*slot2)["position"][0].get<float>(), 240.0f);
    EXPECT_TRUE(hasText(*childWithTag(fruits, 11), "Mango Boy"));

    // Each run launches the game anew, so the whole drag is replayed before the extra tap, which
    // then steps from slot 2 to 1.
    auto tapped = game.run(drag + "tap 240 455\nwait 0.3\n");
    ASSERT_EQ(tapped.status, 0) << tapped.output;
    EXPECT_EQ(tab(tapped, "StoreFruits")["selectedSlot"], 1);
}

TEST(StoreE2E, WeaponUpgradeFromZeroAndASecondPressWithinASecondIgnored) {
    GameRun game("store_weapon");
    const std::string buy = setGems(100) + kOpenStore + tapTab(1) + "tap 240 180\nwait 0.8\n";
    auto once = game.run(buy);
    ASSERT_EQ(once.status, 0) << once.output;
    // The first upgrade costs 30, leaving 70 of the 100 gems; the button then shows the next
    // price, 100.
    EXPECT_EQ(profileInt(once, "22899", 0), encoded(70));
    EXPECT_EQ(profileInt(once, "WEPN", 0), 1);
    EXPECT_EQ(profileInt(once, "T0", 0), 1);
    const json* button = GameRun::findType(tab(once, "StoreWeapon"), "MenuItemSprite");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(hasText(*button, "100"));
    EXPECT_FALSE(hasText(*button, "30"));
    EXPECT_TRUE(hasText(tab(once, "StoreWeapon"), "Golden fort"));

    GameRun again("store_weapon_twice"); // a fresh profile
    // The second press follows the first by the 0.8 s wait at the end of buy, so it falls inside
    // the one-second window. The balance, level and T0 must match those of a single press.
    auto twice = again.run(buy + "tap 240 180\nframes 2\n");
    ASSERT_EQ(twice.status, 0) << twice.output;
    EXPECT_EQ(profileInt(twice, "22899", 0), encoded(70));
    EXPECT_EQ(profileInt(twice, "WEPN", 0), 1);
    EXPECT_EQ(profileInt(twice, "T0", 0), 1);
}

TEST(StoreE2E, WallAtLevelTwoNeedsThreeHundredGems) {
    struct Case {
        int gems;
        bool upgrades;
    };
    // Starting from level 2, 299 gems are refused with one '6' request, while 300 are spent to the
    // last and raise DEF to 3.
    for (Case c : {Case{299, false}, Case{300, true}}) {
        SCOPED_TRACE(c.gems);
        GameRun game("store_wall");
        auto r = game.run("set DEF int 2\n" + setGems(c.gems) + kOpenStore + tapTab(2) +
                          "tap 240 180\nwait 1.2\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(requests(r, '6'), c.upgrades ? 0 : 1);
        EXPECT_EQ(profileInt(r, "DEF", 0), c.upgrades ? 3 : 2);
        EXPECT_EQ(profileInt(r, "22899", 0), encoded(c.upgrades ? 0 : c.gems));
        const json& wall = tab(r, "StoreDefence");
        const json* button = GameRun::findType(wall, "MenuItemSprite");
        ASSERT_NE(button, nullptr);
        // At level 3 the buy button is hidden, and "Wall of thorn" is gone from the tab; "Fairy
        // castle" shows in both cases.
        EXPECT_EQ((*button)["visible"], !c.upgrades);
        EXPECT_TRUE(hasText(wall, "Fairy castle"));
        EXPECT_EQ(hasText(wall, "Wall of thorn"), !c.upgrades);
    }
}

TEST(StoreE2E, TenFreezeAllPropsCostFortyFiveGems) {
    struct Case {
        int gems;
        bool bought;
    };
    for (Case c : {Case{44, false}, Case{45, true}}) {
        SCOPED_TRACE(c.gems);
        GameRun game("store_props");
        // The second cell's buy button: (66 + 290, 160 + 360 - 2 * 90 + 43).
        auto r = game.run(setGems(c.gems) + kOpenStore + tapTab(3) + "tap 356 383\nwait 0.6\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(requests(r, '6'), c.bought ? 0 : 1);
        EXPECT_EQ(profileInt(r, "22899", 0), encoded(c.bought ? 0 : c.gems));
        // A fresh profile already holds one prop, so a pack of ten makes 11, stored as 11 * 3 +
        // 1357 = 1390.
        EXPECT_EQ(profileInt(r, "65581", 0), encoded(c.bought ? 11 : 1));
        // T3 counts props bought, not purchases: one pack adds 10.
        EXPECT_EQ(profileInt(r, "T3", 0), c.bought ? 10 : 0);
        const json* held = childWithTag(tab(r, "StoreProps"), 9);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ((*held)["text"], c.bought ? ">11" : ">1");
    }
}

TEST(StoreE2E, TabButtonsReturnToTheirPlacesAfterTheLastTabAndBack) {
    GameRun game("store_tabs");
    const std::string mid = game.path("mid.json");
    // The dump in the middle records the buttons while the last tab is open; the run's final dump
    // records them after the return to the first. No wait line stands between tap and dump, so the
    // buttons must move without delay.
    auto r = game.run(std::string(kOpenStore) + tapTab(3) + "dump " + mid + "\n" + tapTab(0));
    ASSERT_EQ(r.status, 0) << r.output;
    const float x[4] = {65, 163, 244, 325};
    // The tab menu is the store's only direct Menu child.
    auto buttons = [&](const json& dump, int n) -> const json* {
        const json* store = GameRun::findType(dump["scene"], "Store");
        if (!store) return nullptr;
        for (const auto& c : (*store)["children"])
            if (c.value("type", "") == "Menu") return childWithTag(c, n);
        return nullptr;
    };
    const json midDump = json::parse(std::ifstream(mid), nullptr, false);
    for (int n = 0; n < 4; ++n) {
        const json* atThree = buttons(midDump, n);
        const json* back = buttons(r.dump, n);
        ASSERT_NE(atThree, nullptr) << n;
        ASSERT_NE(back, nullptr) << n;
        // With the last tab open, every button but the first sits 18 points to the left: 163
        // becomes 145. The open tab's button is also 3 points lower, at 579 against 582.
        EXPECT_FLOAT_EQ((*atThree)["position"][0].get<float>(), n == 0 ? x[0] : x[n] - 18) << n;
        EXPECT_FLOAT_EQ((*atThree)["position"][1].get<float>(), n == 3 ? 579.0f : 582.0f) << n;
        EXPECT_FLOAT_EQ((*back)["position"][0].get<float>(), x[n]) << n;
        EXPECT_FLOAT_EQ((*back)["position"][1].get<float>(), n == 0 ? 579.0f : 582.0f) << n;
    }
    EXPECT_NE(GameRun::findType(r.dump["scene"], "StoreFruits"), nullptr);
}

TEST(StoreE2E, TheNextBattleFightsWithWhatTheStoreSold) {
    GameRun game("store_journey");
    // Buys a weapon level, a wall level and a fruit level in one visit, then leaves the store and
    // opens a battle. The 1.1 s waits keep the presses more than a second apart.
    auto r = game.run(setGems(100) + setCoins(40) + kOpenStore + tapTab(1) + "tap 240 180\nwait 1.1\n" +
                      tapTab(2) + "tap 240 180\nwait 1.1\n" + tapTab(0) +
                      "tap 240 180\nwait 0.3\ntap 425 572\nwait 0.5\ntap 157 175\nwait 2.5\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["profile"]["98721"], "0|1,");
    // The weapon and the wall take 30 gems each: 100 - 30 - 30 = 40. The fruit uses up the 40
    // coins.
    EXPECT_EQ(profileInt(r, "22899", 0), encoded(40));
    EXPECT_EQ(profileInt(r, "26541", 0), encoded(0));
    // Stops here if no battle opened, because the checks below read the battle part of the dump.
    ASSERT_EQ(r.dump["globals"]["currentScene"], 2) << "the battle did not open";
    const json& battle = r.dump["battle"];
    // The fort and wall levels come from the purchases above, and chargeMax and maxHp are the
    // values that level 1 gives in battle.
    EXPECT_EQ(battle["fort"]["level"], 1);
    EXPECT_EQ(battle["fort"]["chargeMax"], 420);
    EXPECT_EQ(battle["wall"]["level"], 1);
    EXPECT_EQ(battle["wall"]["maxHp"], 800);
}
