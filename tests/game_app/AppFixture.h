#pragma once
// A fresh engine, an in-memory profile initialised as at first run, a fixed clock and a
// host that records requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "engine/scene/Layer.h"

/// Stands for the screen below a spotlight or a dialog: counts the touches that reach it.
class Below : public eng::Layer {
public:
    bool onTouchBegan(eng::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
    ENG_ALLOW_CREATE
};

class RecordingHost : public eng::HostBridge {
public:
    bool send(const eng::HostRequest& request) override {
        requests.push_back(request);
        return deliverable;
    }
    std::vector<eng::HostRequest> requests;
    bool deliverable = true;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs one director step (host answers are handed over at its start).
    void step(int count = 1);

    RecordingHost host;
    std::vector<std::string> logLines;
};
