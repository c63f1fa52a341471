/*
 * Checks the clock's calendar fields for fixed instants and its shifting by seconds, for both a
 * fixed time and the running system time. The clock is global, so each test ends by returning to
 * system time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/platform/Clock.h"

using eng::Clock;

namespace {
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected fields are in UTC, while localTime follows the process's time zone.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override { Clock::useSystemTime(); }
};
} // namespace

TEST_F(ClockTest, CalendarFieldsOfFixedInstants) {
    struct Case {
        int64_t epoch;
        // yday counts from 0 and mday from 1: 29 February is 31 + 28 = 59, and 31 December is 364,
        // or 365 in a leap year.
        int year, yday, mday, hour, minute, second;
    } cases[] = {
        {0, 1970, 0, 1, 0, 0, 0},
        {1798761570, 2026, 364, 31, 23, 59, 30}, // 2026-12-31 23:59:30
        {1798761600, 2027, 0, 1, 0, 0, 0},       // 2027-01-01 00:00:00
        {1709208000, 2024, 59, 29, 12, 0, 0},    // leap day
        {1735603200, 2024, 365, 31, 0, 0, 0},    // day 365 of a leap year
        {4102444800, 2100, 0, 1, 0, 0, 0},       // past 2038
    };
    for (const auto& c : cases) {
        Clock::setFixedTime(c.epoch);
        EXPECT_EQ(Clock::now(), c.epoch);
        eng::CalendarTime t = Clock::localTime();
        EXPECT_EQ(t.year, c.year) << c.epoch;
        EXPECT_EQ(t.dayOfYear, c.yday) << c.epoch;
        EXPECT_EQ(t.dayOfMonth, c.mday) << c.epoch;
        EXPECT_EQ(t.hour, c.hour) << c.epoch;
        EXPECT_EQ(t.minute, c.minute) << c.epoch;
        EXPECT_EQ(t.second, c.second) << c.epoch;
    }
}

TEST_F(ClockTest, AdvanceMovesFixedAndSystemSources) {
    Clock::setFixedTime(1798761570);
    Clock::advance(30);
    EXPECT_EQ(Clock::now(), 1798761600);
    EXPECT_EQ(Clock::localTime().year, 2027);
    // Negative amounts move back, from 1798761600 to 1798761500.
    Clock::advance(-100);
    EXPECT_EQ(Clock::now(), 1798761500);

    Clock::useSystemTime();
    EXPECT_FALSE(Clock::isFixed());
    // Real time may pass between the calls, so the shifted value is held between readings taken
    // before and after it.
    int64_t before = std::time(nullptr);
    Clock::advance(86400);
    int64_t shifted = Clock::now();
    EXPECT_GE(shifted, before + 86400);
    EXPECT_LE(shifted, std::time(nullptr) + 86400);
    // Choosing system time again must also drop the day added above.
    Clock::useSystemTime();
    EXPECT_LE(Clock::now(), std::time(nullptr));
}
