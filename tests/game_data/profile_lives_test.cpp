/*
 * Checks how the stored number of lives and the stored clock time work together when lives are
 * spent, bought or regained with time. A test puts both values straight into the store, moves the
 * engine clock, calls Helper, and then compares the returned text pair with what is stored
 * afterwards. One life comes back per 540 s up to five, and the remaining wait is 540 s less the
 * part of the interval already used.
 */
#include "ProfileFixture.h"
#include "app/Helper.h"
#include "engine/platform/Clock.h"

namespace {
class LivesTest : public ProfileFixture {
protected:
    void setLives(int n) { store().setInt("17892", Helper::encode(n)); }
    // A missing key gives -1, which is not 3 * n + 1357 for a whole n, so it decodes to 0 lives.
    int storedLives() { return Helper::decode(store().getInt("17892", -1)); }
    // saveCurTime takes an age and stores the present time minus it, so a negative age puts the
    // clock in the future.
    void setClockAge(int64_t seconds) { Helper::saveCurTime(seconds); }
    int64_t clockAge() { return eng::Clock::now() - Helper::string2long(store().getString("17983", "")); }
    using Pair = std::vector<std::string>;
};
} // namespace

TEST_F(LivesTest, FirstCallAfterInstallFillsToFive) {
    Helper::dataInit();
    EXPECT_EQ(Helper::getLifeAndResttime(), (Pair{"5", ";;:;;"}));
    EXPECT_EQ(storedLives(), 5);
}

TEST_F(LivesTest, SpendFromFiveThenRegain) {
    setLives(5);
    setClockAge(100000);
    EXPECT_EQ(Helper::lifedesc(-1), 4);
    EXPECT_EQ(clockAge(), 0); // the clock restarted at the spend
    eng::Clock::advance(100);
    // Of the 540 s interval 100 s are used, which leaves 440 s, or 7:20.
    EXPECT_EQ(Helper::getLifeAndResttime(), (Pair{"4", "07:20"}));
    eng::Clock::advance(1080); // 1,180 s after the spend: two intervals, capped at 5
    EXPECT_EQ(Helper::getLifeAndResttime(), (Pair{"5", ";;:;;"}));
    EXPECT_EQ(storedLives(), 5);
}

TEST_F(LivesTest, RegenerationKeepsTheUnspentPartOfTheInterval) {
    // Whole intervals become lives and the remainder stays on the clock: age 600 gives one life
    // and keeps 60 s, leaving 480 s or 08:00. For a future clock the division truncates towards
    // zero: -1000 leaves -460, and 540 + 460 is 1000 s, or 16:40.
    struct Case {
        int lives;
        int64_t age;
        Pair want;
        int64_t ageAfter;
    } cases[] = {
        {3, 1100, {"5", ";;:;;"}, 1100 - 1080},
        {3, 600, {"4", "08:00"}, 60},
        {3, 539, {"3", "00:01"}, 539},
        {3, 540, {"4", "09:00"}, 0},
        {0, 7, {"0", "08:53"}, 7},
        {4, 533, {"4", "00:07"}, 533},
        {3, -100, {"3", "10:40"}, -100},   // clock 100 s in the future
        {2, -1000, {"2", "16:40"}, -1000}, // more than 540 s in the future takes nothing
    };
    for (const auto& c : cases) {
        setLives(c.lives);
        setClockAge(c.age);
        EXPECT_EQ(Helper::getLifeAndResttime(), c.want) << c.lives << " lives, age " << c.age;
        EXPECT_EQ(clockAge(), c.ageAfter) << c.lives << " lives, age " << c.age;
        EXPECT_EQ(storedLives(), std::stoi(c.want[0]));
    }
}

TEST_F(LivesTest, MoreThanFiveLivesStopTheClock) {
    setLives(7);
    setClockAge(5000);
    EXPECT_EQ(Helper::getLifeAndResttime(), (Pair{"7", ";;:;;"}));
    EXPECT_EQ(clockAge(), 5000); // neither read nor changed
    // A spend that starts from five or more restarts the clock, even though six lives are still
    // above the limit.
    EXPECT_EQ(Helper::lifedesc(-1), 6);
    EXPECT_EQ(clockAge(), 0);
    EXPECT_EQ(Helper::lifedesc(+5), 11); // purchases have no upper limit
}

TEST_F(LivesTest, NotEnoughLivesStoresZeroAndReturnsMinusOne) {
    setLives(0);
    EXPECT_EQ(Helper::lifedesc(-1), -1);
    EXPECT_EQ(storedLives(), 0);
    setLives(2);
    EXPECT_EQ(Helper::lifedesc(-3), -1);
    EXPECT_EQ(storedLives(), 0);
    setLives(2);
    setClockAge(77);
    EXPECT_EQ(Helper::lifedesc(-2), 0);
    EXPECT_EQ(clockAge(), 77); // below five the clock keeps running
}

TEST_F(LivesTest, UnreadableClockTextIsReadLeniently) {
    struct Case {
        const char* text;
        const char* lives;
    } cases[] = {
        {"garbage", "5"}, // no digits: a fresh clock, refilled as at first run
        {"", "5"},
        {"-99999999999999999999999999", "5"}, // saturated, no overflow
        {"99999999999999999999999", "1"},     // far in the future grants nothing
    };
    for (const auto& c : cases) {
        setLives(1);
        store().setString("17983", c.text);
        EXPECT_EQ(Helper::getLifeAndResttime()[0], c.lives) << c.text;
    }
}

TEST_F(LivesTest, ClockBeyond2038IsKeptIn64Bits) {
    setNow(utc(2040, 3, 1));
    setLives(5);
    Helper::lifedesc(-1);
    EXPECT_EQ(store().getString("17983", ""), Helper::longToString(utc(2040, 3, 1)));
    eng::Clock::advance(540);
    EXPECT_EQ(Helper::getLifeAndResttime(), (Pair{"5", ";;:;;"}));
}
