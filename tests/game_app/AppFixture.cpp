/*
 * Builds an isolated engine for each test: SetUp installs an empty in-memory store, a fixed clock
 * and a fixed random seed before Helper::dataInit fills the profile, then routes the recording
 * host's answers into PurchaseBridge. Answers posted by a test wait until step() runs the
 * director.
 */
#include "AppFixture.h"

#include <cstdlib>
#include <ctime>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/PurchaseBridge.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/scene/Director.h"

void AppFixture::SetUp() {
    setenv("TZ", "UTC", 1);
    tzset();
    eng::Director::reset();
    eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    eng::Clock::setFixedTime(1781524800); // 2026-06-15 12:00 UTC
    srand48(7);
    eng::setLogQuiet(true);
    eng::setLogHook([this](const std::string& line) { logLines.push_back(line); });
    Helper::dataInit();
    currentScene = 0;
    eng::HostBridge::setInstance(&host);
    PurchaseBridge::getInstance().reset();
    host.setAnswerHandler(
        [](int success, int item) { PurchaseBridge::getInstance().onAnswer(success, item); });
}

void AppFixture::TearDown() {
    PurchaseBridge::getInstance().reset();
    // The host and the log hook's captured pointer belong to this fixture, so both are unhooked
    // before it is destroyed.
    eng::HostBridge::setInstance(nullptr);
    eng::Director::reset();
    eng::setLogHook({});
    eng::setLogQuiet(false);
    eng::Clock::useSystemTime();
    eng::SettingsStore::setInstance(nullptr);
}

void AppFixture::step(int count) {
    for (int i = 0; i < count; ++i) eng::Director::getInstance()->step();
}
