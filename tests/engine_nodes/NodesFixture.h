#pragma once
// Fixture for the visual-node tests: a fresh director and caches, a temporary resource
// root for fixture files, a NullRenderer and helpers to write images and draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/ParticleSystemCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace eng::test {

class NodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        purge();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setResourceRoot(dir.path());
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        purge();
        FileUtils::getInstance()->reset();
    }
    static void purge() {
        Director::reset();
        SpriteFrameCache::getInstance()->removeAll();
        AnimationCache::getInstance()->removeAll();
        BMFont::purgeCache();
        TextureCache::getInstance()->removeAll();
        ParticleSystemCache::getInstance()->purge();
    }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->step();
    }

    /// A w x h PNG whose pixel (x, y) is (x, y, 7, alpha) in straight alpha.
    void writePng(const std::string& name, int w, int h, uint8_t alpha = 255) const {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = alpha;
            }
        std::vector<uint8_t> png = ImageDecoder::encodePng(w, h, px.data());
        dir.write(name, std::string(png.begin(), png.end()));
    }
    void writeText(const std::string& name, const std::string& text) const { dir.write(name, text); }

    /// Draws `node` alone (outside the scene) into a cleared renderer.
    void drawNode(Node* node) {
        renderer.clear();
        RenderContext ctx{renderer};
        node->visit(ctx, AffineTransform::identity(), true);
    }

    TempDir dir;
    NullRenderer renderer;
    RefPtr<Scene> scene;
};

inline ::testing::AssertionResult near(float a, float b, float eps = 1e-3f) {
    if (std::fabs(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " != " << b;
}

} // namespace eng::test
