/*
 * Checks the player profile that Helper keeps in the settings store: counts, level and star lists,
 * fruit grades, and the values that depend on the date. The tests work from both sides, calling
 * Helper and then reading the raw key, or writing edited text under a key and then reading through
 * Helper. Counts are stored as 3 * n + 1357 and lists as text fields parted by separators, so many
 * cases probe limits, missing fields and values that do not fit the format.
 */
#include <algorithm>
#include <climits>

#include "ProfileFixture.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "engine/platform/Clock.h"

namespace {
// Gives the raw stored value as text so that it can be compared with the firstRun text of the key
// table. An absent key turns into a marker instead of a believable default, so a value that
// dataInit left out shows up as a mismatch.
std::string readAs(eng::SettingsStore& s, const ProfileKey& k) {
    switch (k.type) {
    case ProfileKey::Type::Int: return std::to_string(s.getInt(k.key, INT_MIN));
    // INT_MIN happens to fit the encoding and decodes to -715828335, so a missing count is not
    // mistaken for 0, which values that do not fit decode to.
    case ProfileKey::Type::EncodedInt: return std::to_string(Helper::decode(s.getInt(k.key, INT_MIN)));
    // Either default would be a valid answer here, so presence is tested first.
    case ProfileKey::Type::Bool: return s.has(k.key) ? (s.getBool(k.key, false) ? "true" : "false") : "?";
    case ProfileKey::Type::Float:
        return s.has(k.key) ? std::to_string(static_cast<int>(s.getFloat(k.key, -1))) : "?";
    case ProfileKey::Type::Text: return s.getString(k.key, "?");
    }
    return "?";
}
} // namespace

using ProfileTest = ProfileFixture;

TEST_F(ProfileTest, DataInitWritesExactlyTheFirstRunValues) {
    Helper::dataInit();
    size_t written = 0;
    for (const ProfileKey& k : profileKeys()) {
        if (!k.firstRun) {
            EXPECT_FALSE(store().has(k.key)) << k.key;
            continue;
        }
        ++written;
        EXPECT_EQ(readAs(store(), k), k.firstRun) << k.key;
    }
    // Also catches a key that dataInit writes but the table does not list.
    EXPECT_EQ(store().entries().size(), written);
    EXPECT_FALSE(store().has("578432")); // the first-run marker belongs to the launch sequence
}

TEST_F(ProfileTest, FreshProfileReadsAsTheKeyTableSays) {
    // The getters' defaults for absent keys and the values written by dataInit have to agree, so
    // the same expectations run over both.
    for (bool initialised : {false, true}) {
        SCOPED_TRACE(initialised ? "after dataInit" : "absent keys");
        store().clear();
        if (initialised) Helper::dataInit();
        EXPECT_EQ(Helper::getCoinNum(), 0);
        EXPECT_EQ(Helper::getGemNum(), 0);
        EXPECT_EQ(Helper::getFrozenNum(), 1);
        EXPECT_EQ(Helper::getKillallNum(), 1);
        EXPECT_EQ(Helper::getUnlockLevel(), 0);
        for (int i = 0; i < 60; ++i) EXPECT_EQ(Helper::getStarByLevel(i), 0);
        EXPECT_EQ(Helper::getFruitCanLevelUpNum(), 10);
        EXPECT_EQ(Helper::getCurrentLevel(), 0);
        EXPECT_TRUE(Helper::isFruitKindAvailable(0));
        EXPECT_FALSE(Helper::isFruitKindAvailable(1));
    }
}

TEST_F(ProfileTest, DataInitOverAPlayedProfileResetsIt) {
    Helper::dataInit();
    Helper::coinNumDesc(500);
    Helper::unlockLevel(1);
    store().setBool("SOUNDON", false);
    Helper::dataInit();
    EXPECT_EQ(Helper::getCoinNum(), 0);
    EXPECT_EQ(Helper::getUnlockLevel(), 0);
    EXPECT_FALSE(store().getBool("SOUNDON", true)); // not a first-run key: untouched
}

TEST_F(ProfileTest, EncodingRoundTripsAndRejectsEditedValues) {
    struct Case {
        int n;
        int stored;
    } cases[] = {{0, 1357}, {1, 1360}, {-5, 1342}, {100000000, 300001357}, {-700000000, -2099998643}};
    for (const auto& c : cases) {
        EXPECT_EQ(Helper::encode(c.n), c.stored) << c.n;
        EXPECT_EQ(Helper::decode(c.stored), c.n) << c.n;
    }
    // None of these is 1357 plus a multiple of 3 (1359 leaves 2, for example), so they read as 0.
    for (int edited : {1358, 1359, 0, 101, INT_MAX - 1}) EXPECT_EQ(Helper::decode(edited), 0) << edited;
    // Both int limits do fit the encoding. INT_MIN - 1357 lies outside int, so the decoding needs
    // wider arithmetic.
    EXPECT_EQ(Helper::decode(INT_MIN), -715828335);
    EXPECT_EQ(Helper::decode(INT_MAX), 715827430);
    store().setInt("26541", 1359);
    EXPECT_EQ(Helper::getCoinNum(), 0);
    EXPECT_EQ(Helper::coinNumDesc(20), 20);
}

TEST_F(ProfileTest, CountsSaturateInsteadOfOverflowing) {
    // The largest n for which 3 * n + 1357 still fits an int: 2147482290 / 3.
    const int maxCount = (INT_MAX - Helper::kEncodeA) / Helper::kEncodeK;
    EXPECT_EQ(maxCount, 715827430);
    EXPECT_EQ(Helper::coinNumDesc(100000000), 100000000);
    EXPECT_EQ(Helper::coinNumDesc(INT_MAX), maxCount);
    EXPECT_EQ(Helper::coinNumDesc(INT_MAX), maxCount);
    EXPECT_EQ(Helper::getCoinNum(), maxCount);
    // The stored count sits exactly at the limit and no surplus is remembered, so taking one shows
    // at once.
    EXPECT_EQ(Helper::coinNumDesc(-1), maxCount - 1);
    EXPECT_EQ(Helper::gemNumDesc(INT_MIN), -715828335);
    EXPECT_EQ(Helper::gemNumDesc(INT_MIN), -715828335);
    EXPECT_EQ(Helper::getGemNum(), -715828335);
    EXPECT_EQ(Helper::encode(INT_MAX), Helper::encode(maxCount));
}

TEST_F(ProfileTest, PropsNeverGoBelowZeroCoinsDo) {
    EXPECT_EQ(Helper::frozenNumDesc(-5), 0);
    EXPECT_EQ(Helper::getFrozenNum(), 0);
    EXPECT_EQ(Helper::killallNumDesc(3), 4);
    EXPECT_EQ(Helper::coinNumDesc(-30), -30);
    EXPECT_EQ(Helper::getCoinNum(), -30);
}

// A call counts as the first of the day only when its date is later than the stored one, with the
// year compared before the day of the year. On 1 January 2027 the day number falls from 364 to 0,
// but the year rises. The step back to 31 December gives false and leaves the stored date alone,
// so 1 January at 20:00 is still not a first call.
TEST_F(ProfileTest, FirstOfDayAcrossYearsAndAClockSetBack) {
    struct Step {
        int64_t now;
        bool first;
    } steps[] = {
        {utc(2026, 12, 31, 10), true}, {utc(2026, 12, 31, 23, 59, 59), false}, {utc(2027, 1, 1, 0), true},
        {utc(2027, 1, 1, 18), false},  {utc(2026, 12, 31, 12), false}, // clock set back
        {utc(2027, 1, 1, 20), false},  {utc(2027, 1, 2, 0, 0, 1), true},       {utc(2027, 1, 2, 9), false},
        {utc(2028, 1, 1, 0), true},
    };
    for (const auto& s : steps) {
        setNow(s.now);
        EXPECT_EQ(Helper::firstOfDay(), s.first) << s.now;
    }
    EXPECT_EQ(store().getInt("16780", 0), 2028);
    EXPECT_EQ(store().getInt("17891", -1), 0);
}

TEST_F(ProfileTest, GiftsCompareOnlyTheDayOfMonth) {
    setNow(utc(2026, 3, 5));
    EXPECT_TRUE(Helper::ShowLoginGift());
    EXPECT_TRUE(Helper::ShowDailyGift());
    Helper::SetLoginGift();
    EXPECT_FALSE(Helper::ShowLoginGift());
    EXPECT_TRUE(Helper::ShowDailyGift());
    setNow(utc(2026, 3, 6));
    EXPECT_TRUE(Helper::ShowLoginGift());
    setNow(utc(2026, 4, 5)); // the 5th of the next month counts as taken
    EXPECT_FALSE(Helper::ShowLoginGift());
    Helper::SetDailyGift();
    EXPECT_EQ(store().getInt("16879", 0), 5);
}

// The result is 86400 less the seconds since midnight: 12:34:56 is second 45296, which leaves
// 41104, or 11:25:04. At midnight itself a full day is left, not zero.
TEST_F(ProfileTest, RestTimeUntilMidnight) {
    struct Case {
        int h, m, s;
        const char* want;
    } cases[] = {{23, 59, 30, "00:00:30"},
                 {0, 0, 0, "24:00:00"},
                 {12, 34, 56, "11:25:04"},
                 {23, 59, 59, "00:00:01"},
                 {0, 0, 1, "23:59:59"}};
    for (const auto& c : cases) {
        setNow(utc(2026, 8, 1, c.h, c.m, c.s));
        EXPECT_EQ(Helper::getRestTime(), c.want);
    }
}

TEST_F(ProfileTest, UnlocksAndStars) {
    Helper::dataInit();
    Helper::unlockLevel(1);
    std::string list = store().getString("22321", "");
    EXPECT_EQ(list.rfind("1|1|0|", 0), 0u) << list;
    EXPECT_EQ(list.back(), '|');
    EXPECT_EQ(Helper::getUnlockLevel(), 1);
    EXPECT_TRUE(Helper::isFruitKindAvailable(1));
    EXPECT_FALSE(Helper::isFruitKindAvailable(2));

    Helper::setStarByLevel(4, 3);
    Helper::setStarByLevel(4, 2);
    EXPECT_EQ(Helper::getStarByLevel(4), 3);
    std::string stars = store().getString("63221", "");
    EXPECT_EQ(stars.back(), '|');
    EXPECT_EQ(std::count(stars.begin(), stars.end(), '|'), 60);
}

TEST_F(ProfileTest, EditedLevelListsAreClampedAndPadded) {
    // The value is the index of the last level in the unbroken run of ones from the front. Here
    // that run is empty, which would give -1.
    store().setString("22321", "0|1|1");
    EXPECT_EQ(Helper::getUnlockLevel(), 0); // not -1
    store().setString("22321", "1|1");
    EXPECT_EQ(Helper::getUnlockLevel(), 1);
    Helper::unlockLevel(5);
    std::string list = store().getString("22321", "");
    EXPECT_EQ(std::count(list.begin(), list.end(), '|'), 60);
    EXPECT_EQ(list.rfind("1|1|0|0|0|1|0|", 0), 0u) << list;

    std::string longList;
    for (int i = 0; i < 64; ++i) longList += "1|";
    store().setString("22321", longList);
    EXPECT_EQ(Helper::getUnlockLevel(), 59);
    Helper::unlockLevel(3);
    EXPECT_EQ(store().getString("22321", ""), longList); // extra fields kept

    store().setString("22321", "");
    EXPECT_EQ(Helper::getUnlockLevel(), 0);

    store().setString("63221", "3|x");
    EXPECT_EQ(Helper::getStarByLevel(0), 3);
    EXPECT_EQ(Helper::getStarByLevel(1), 0);
    EXPECT_EQ(Helper::getStarByLevel(59), 0);
    EXPECT_EQ(Helper::getStarByLevel(60), 0);
    Helper::setStarByLevel(60, 3); // ignored with a log line
    Helper::setStarByLevel(-1, 3);
    Helper::unlockLevel(60);
    EXPECT_EQ(store().getString("63221", ""), "3|x");
    // One line for each of the three refused writes; the read of level 60 above logs nothing.
    EXPECT_EQ(logLines.size(), 3u);

    for (auto [stored, read] : {std::pair{75, 59}, {-3, 0}, {17, 17}}) {
        store().setInt("96421", stored);
        EXPECT_EQ(Helper::getCurrentLevel(), read) << stored;
    }
}

// The first kind has its own key and the other four share a comma-separated list. Kind k owns
// types 4k to 4k + 3 and levels 0 to 2. A missing field gives type 4k at level 0, and numbers
// outside the range move to its nearest end: 99|1 in the place of kind 3 reads as type 15, level
// 1.
TEST_F(ProfileTest, FruitStringsReadWithDefaultsAndClamping) {
    struct Case {
        const char* cherry;
        const char* others;
        FruitGrade want[5];
    } cases[] = {
        {"0|0", "4|0, 8|0, 12|0, 16|0", {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}}},
        {"2|1,3|2", "5|2, 9|1, 15|0, 19|2", {{2, 1}, {5, 2}, {9, 1}, {15, 0}, {19, 2}}},
        {"", "5", {{0, 0}, {5, 0}, {8, 0}, {12, 0}, {16, 0}}},
        {"9|7", "4|0, 8|9, 99|1,", {{3, 2}, {4, 0}, {8, 2}, {15, 1}, {16, 0}}},
        {"|", ",,,", {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}}},
        {"-3|-1", "0|0, 8|0, 12|0, 16|0", {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}}},
    };
    for (const auto& c : cases) {
        store().setString("98721", c.cherry);
        store().setString("93175", c.others);
        for (int kind = 0; kind < 5; ++kind) {
            FruitGrade g = Helper::getFruitGrade(kind);
            EXPECT_EQ(g.type, c.want[kind].type) << c.cherry << " / " << c.others << " kind " << kind;
            EXPECT_EQ(g.level, c.want[kind].level) << c.cherry << " / " << c.others << " kind " << kind;
        }
    }
    store().setString("93175", "5|2, 9|1, 15|0, 19|2");
    store().setString("98721", "2|1");
    EXPECT_EQ(Helper::getFruitCanLevelUpNum(), 1 + 0 + 1 + 2 + 0);
}

TEST_F(ProfileTest, FruitRewriteKeepsBlanksAndAddsTheSeparator) {
    Helper::dataInit();
    Helper::setFruitGrade(2, {8, 1});
    EXPECT_EQ(store().getString("93175", ""), "4|0, 8|1, 12|0, 16|0,");
    Helper::setFruitGrade(2, {9, 0});
    EXPECT_EQ(store().getString("93175", ""), "4|0, 9|0, 12|0, 16|0,");
    Helper::setFruitGrade(0, {0, 1});
    EXPECT_EQ(store().getString("98721", ""), "0|1,");
    EXPECT_EQ(Helper::getFruitGrade(0).level, 1);
    // Only kind 1 is present, so kinds 2 and 3 are written with their defaults to keep kind 4 in
    // the fourth place.
    store().setString("93175", "4|2");
    Helper::setFruitGrade(4, {17, 0});
    EXPECT_EQ(store().getString("93175", ""), "4|2, 8|0, 12|0, 17|0,");
}

TEST_F(ProfileTest, FortAndWallLevelsAreClampedAtEveryRead) {
    for (auto [stored, read] : {std::pair{0, 0}, {3, 3}, {9, 3}, {-2, 0}}) {
        store().setInt("WEPN", stored);
        store().setInt("DEF", stored);
        EXPECT_EQ(Helper::getWeaponLevel(), read);
        EXPECT_EQ(Helper::getDefenceLevel(), read);
    }
}

TEST_F(ProfileTest, Conversions) {
    EXPECT_EQ(Helper::integerToString(-42), "-42");
    // Above the signed 32-bit limit of 2147483647, so a narrowing conversion would show.
    EXPECT_EQ(Helper::longToString(4102444800LL), "4102444800");
    EXPECT_EQ(Helper::string2long("  -17abc"), -17);
    EXPECT_EQ(Helper::string2long("x"), 0);
    EXPECT_EQ(Helper::GbkToUtf8("props\xEF\xBC\x8Cstrengthen"), "props\xEF\xBC\x8Cstrengthen");
    EXPECT_EQ(Helper::GbkToUtf8(nullptr), "");
    // The balance may be negative, but the displayed count stops at 0.
    EXPECT_EQ(Helper::displayCount(-30), "0");
    EXPECT_EQ(Helper::displayCount(1234), "1234");
}
