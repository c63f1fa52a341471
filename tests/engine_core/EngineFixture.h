#pragma once
// Shared fixture: a fresh director per case and helpers to step whole frames.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace eng::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        Director::reset();
    }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->step();
    }
    RefPtr<Scene> scene;
};

} // namespace eng::test
