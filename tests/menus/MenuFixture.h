#pragma once
// A fresh engine over the generated assets, an in-memory profile, silent audio that
// records its calls, a host that records requests, and the main menu running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/null/NullAudio.h"
#include "engine/base/Geometry.h"
#include "engine/platform/HostBridge.h"
#include "engine/ui/MenuItemToggle.h"
#include "menus/MainScene.h"

class MenuHost : public eng::HostBridge {
public:
    bool send(const eng::HostRequest& request) override {
        requests.push_back(request);
        return true;
    }
    std::vector<eng::HostRequest> requests;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs the main menu and lets its entering transition finish.
    void runMainMenu();
    void steps(int n);
    void tap(eng::Vec2 point);
    void backKey();
    /// The menu's two switches, in building order (music, sound).
    eng::MenuItemToggle* toggle(int index) const;
    int clicks() const;
    bool storedBool(const char* key) const;

    MenuHost host;
    eng::NullAudio* audio = nullptr;
    MainScene* menu = nullptr;
    std::vector<std::string> logLines;

    // Button centres at scale 1 with no letterbox offsets.
    static constexpr eng::Vec2 kMusic{109, 88}, kSound{200, 88}, kHelp{289, 88}, kTask{380, 88};
};
