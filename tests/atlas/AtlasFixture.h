#pragma once
// Headless atlas fixture: a fresh director and profile over the generated assets, touches
// and the back key through the engine's dispatchers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atlas/LayerAtlas.h"
#include "engine/scene/Scene.h"

class AtlasGrid;

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void steps(int n);
    /// An atlas at the window centre of a running scene, grown to full size.
    LayerAtlas* openAtlas();
    /// A scene running with nothing in it.
    eng::Scene* stage();
    static void tap(eng::Vec2 at) { drag(at, at); }
    /// Touch down at `from`, one move, release at `to`.
    static void drag(eng::Vec2 from, eng::Vec2 to);
    static void backKey();
    /// World centre of a node.
    static eng::Vec2 worldCentre(const eng::Node* node);
    /// The grid page shown by the atlas.
    static AtlasGrid* shownGrid(LayerAtlas* atlas);
    bool logged(const std::string& needle) const;

    eng::RefPtr<eng::Scene> scene;
    std::vector<std::string> logLines;
};
