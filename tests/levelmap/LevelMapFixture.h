#pragma once
// A fresh director and first-run profile, a fixed clock, silent audio, the generated
// asset tree, a host that records requests, and a level map running in the director.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Scene.h"
#include "menus/LevelMap.h"

class RecordingHost : public eng::HostBridge {
public:
    bool send(const eng::HostRequest& request) override {
        requests.push_back(request);
        return true;
    }
    /// Requests for `item`.
    int count(int item) const;
    std::vector<eng::HostRequest> requests;
};

class LevelMapTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Builds the map scene, runs it and lets it finish entering.
    LevelMap* openMap();
    static void steps(int n);
    static void press(eng::Vec2 at);
    static void drag(eng::Vec2 by);
    static void release();
    /// Press, move by `by` in one move, release.
    static void tap(eng::Vec2 at, eng::Vec2 by = {});
    /// World point of level index i.
    eng::Vec2 levelPoint(int i) const;
    int lives() const;
    /// Type name of the running scene's first child.
    static std::string runningScreen();

    RecordingHost host;
    eng::RefPtr<eng::Scene> scene;
    LevelMap* map = nullptr;
    eng::Vec2 finger_;
    static eng::Vec2* fingerPtr;
};
