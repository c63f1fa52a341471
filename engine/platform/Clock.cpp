/*
 * Gives the time from one of two sources, a frozen value or the system clock plus an offset, and
 * splits it into local calendar fields. The state is shared by the whole process.
 */
#include "engine/platform/Clock.h"

#include <ctime>

namespace eng {
namespace {
bool fixed = false;
int64_t fixedTime = 0;
int64_t offset = 0; // applied to the system clock
} // namespace

int64_t Clock::now() {
    if (fixed) return fixedTime;
    return static_cast<int64_t>(std::time(nullptr)) + offset;
}

CalendarTime Clock::localTime() { return localTime(now()); }

CalendarTime Clock::localTime(int64_t epoch) {
    std::time_t t = static_cast<std::time_t>(epoch);
    std::tm tm{};
    CalendarTime c;
    // On failure the caller gets the default fields, midnight on 1 January 1970.
    if (!localtime_r(&t, &tm)) return c;
    c.year = tm.tm_year + 1900;
    c.dayOfYear = tm.tm_yday;
    c.dayOfMonth = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    return c;
}

void Clock::setFixedTime(int64_t epoch) {
    fixed = true;
    fixedTime = epoch;
}

void Clock::advance(int64_t seconds) {
    // Only the active source moves, so advancing a fixed clock leaves the system offset unchanged.
    if (fixed) fixedTime += seconds;
    else offset += seconds;
}

void Clock::useSystemTime() {
    fixed = false;
    offset = 0;
}

bool Clock::isFixed() { return fixed; }

} // namespace eng
