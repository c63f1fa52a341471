#pragma once
// Headless store fixture: a fresh director and profile, a fixed clock, silent audio, the
// generated assets, a host that records purchase requests, and a running scene to open
// the store on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "engine/scene/Scene.h"
#include "store/Store.h"

class StoreHost : public eng::HostBridge {
public:
    bool send(const eng::HostRequest& request) override {
        requests.push_back(request);
        return true;
    }
    std::vector<eng::HostRequest> requests;
};

class StoreTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    static void steps(int n);
    /// Opens the store over a veil as the level map does, then lets the opening finish.
    Store* openStore();
    /// A tap (began + ended) at a design point through the touch dispatcher.
    static void tap(float x, float y);
    /// A tap at the centre of a node.
    static void tapNode(eng::Node* node);
    static void setGems(int n);
    /// Texts of every bitmap-font label under `node`.
    static std::vector<std::string> texts(eng::Node* node);
    static bool hasText(eng::Node* node, const std::string& text);
    /// Requests for the gem pack (item '6').
    int gemPackRequests() const;

    StoreHost host;
    eng::RefPtr<eng::Scene> scene;
    Store* store = nullptr;
};
