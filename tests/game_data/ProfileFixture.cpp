/*
 * Sets up an empty in-memory profile, UTC time, a fixed clock and a fixed random seed, so that
 * results depending on date or chance repeat exactly. TearDown restores the shared engine state.
 */
#include "ProfileFixture.h"

#include <cstdlib>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MemorySettingsStore.h"

void ProfileFixture::SetUp() {
    setenv("TZ", "UTC", 1);
    tzset();
    eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    eng::Clock::setFixedTime(utc(2026, 6, 15));
    srand48(12345);
    eng::setLogQuiet(true);
    eng::setLogHook([this](const std::string& line) { logLines.push_back(line); });
}

void ProfileFixture::TearDown() {
    // The hook captures this fixture, so it must be cleared before the object is gone.
    eng::setLogHook({});
    eng::setLogQuiet(false);
    eng::Clock::useSystemTime();
    eng::SettingsStore::setInstance(nullptr);
}

int64_t ProfileFixture::utc(int year, int month, int day, int hour, int minute, int second) {
    // tm counts years from 1900 and months from 0; timegm reads the fields as UTC.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<int64_t>(timegm(&tm));
}

void ProfileFixture::setNow(int64_t epoch) { eng::Clock::setFixedTime(epoch); }
