#pragma once
// A fresh in-memory profile, a fixed clock in UTC and captured log lines per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }
    /// Epoch second of a UTC calendar instant.
    static int64_t utc(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    void setNow(int64_t epoch);

    std::vector<std::string> logLines;
};
