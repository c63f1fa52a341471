#pragma once
// Wall-clock time for the game (lives, daily tasks). Reads the system clock unless a
// test or the automation script fixed it; advance() moves either source forward.
#include <cstdint>

namespace eng {

struct CalendarTime {
    int year = 1970;    ///< e.g. 2026
    int dayOfYear = 0;  ///< 0-365
    int dayOfMonth = 1; ///< 1-31
    int hour = 0;       ///< 0-23
    int minute = 0;     ///< 0-59
    int second = 0;     ///< 0-60
};

class Clock {
public:
    /// Seconds since the epoch.
    static int64_t now();
    /// Local calendar fields of now().
    static CalendarTime localTime();
    /// Local calendar fields of any epoch second (localtime_r).
    static CalendarTime localTime(int64_t epoch);

    /// Freezes the clock at `epoch`.
    static void setFixedTime(int64_t epoch);
    /// Moves the clock by `seconds` (fixed or system source; negative goes back).
    static void advance(int64_t seconds);
    /// Back to the system clock with no offset.
    static void useSystemTime();
    static bool isFixed();
};

} // namespace eng
