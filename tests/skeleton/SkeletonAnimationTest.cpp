// The skeleton node: loading through FileUtils and the texture cache, stepping with the
// director, drawing into a NullRenderer, listeners and bad files.
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Fixtures.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// GoogleTest builds a new instance for each test, so the folder, renderer and scene are fresh each
// time. The director, texture cache and file utils are singletons and have to be reset by hand on
// both sides of a test.
class SkeletonNode : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the new files are written, so a load in this test is not answered from
        // what an earlier test left under the same paths.
        Director::reset();
        TextureCache::getInstance()->removeAll();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setResourceRoot(dir.path());
        // The page is 128 x 64, the size by which the expected texture coordinates are divided, as
        // in u = 2 / 128.
        std::vector<uint8_t> px(128 * 64 * 4, 255);
        auto png = ImageDecoder::encodePng(128, 64, px.data());
        dir.write("monster/fixture.png", std::string(png.begin(), png.end()));
        dir.write("monster/fixture.atlas", fixtures::kAtlas);
        dir.write("monster/fixture.json", fixtures::kSkeletonJson);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // This step is spent before any node exists, so the step counts in the tests cover only
        // their own animations.
        Director::getInstance()->step();
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the temporary folder still exists
        // while the singletons are reset.
        scene.reset();
        Director::reset();
        TextureCache::getInstance()->removeAll();
        FileUtils::getInstance()->reset();
    }
    // The same paths and scale on each call, so nodes alive together share one parsed skeleton.
    // The caller holds the reference: `make().reset()` loads a node and drops it at once.
    RefPtr<SkeletonAnimation> make() {
        return SkeletonAnimation::create("monster/fixture.json", "monster/fixture.atlas", 1.0f);
    }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->step();
    }
    // Clearing first leaves only this drawing's quads in the renderer. The visit starts from the
    // identity, so transforms above `root` do not count.
    void draw(Node* root) {
        renderer.clear();
        RenderContext ctx{renderer};
        root->visit(ctx, AffineTransform::identity(), true);
    }
    // Bone 1 is the body: 90 degrees at setup, and "turn" adds 90 degrees per second, so 30 steps
    // of 1/60 s give 135.
    static float bodyRotation(const SkeletonAnimation& s) {
        return s.getSkeleton()->bones[1].worldRotationX();
    }

    LogCapture logs;
    TempDir dir;
    NullRenderer renderer;
    RefPtr<Scene> scene;
};

// Absolute tolerance with the limit included; a NaN on either side compares false and so fails the
// check.
bool near(float a, float b, float eps = 1e-3f) { return std::fabs(a - b) <= eps; }

} // namespace

// The box follows the skeleton's origin, not the lower left corner of the content: at (100, 50)
// the body's x -20..20 and y 10..70 become 80..120 and 60..120.
TEST_F(SkeletonNode, LoadsWithSetupBoundsAsContent) {
    auto s = make();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->isLoaded());
    EXPECT_STREQ(s->typeName(), "SkeletonAnimation");
    // Body spans x -20..20, y 10..70; the arm lies inside it.
    EXPECT_TRUE(near(s->getContentSize().width, 40));
    EXPECT_TRUE(near(s->getContentSize().height, 60));
    s->setPosition(100, 50);
    Rect box = s->getBoundingBox();
    EXPECT_TRUE(near(box.minX(), 80));
    EXPECT_TRUE(near(box.minY(), 60));
    EXPECT_TRUE(near(box.maxX(), 120));
    EXPECT_TRUE(near(box.maxY(), 120));
    EXPECT_TRUE(s->hasAnimation("turn"));
    EXPECT_FALSE(s->hasAnimation("fly"));
}

// Sharing goes by files and scale together: a and b use one skeleton, c at scale 2 has its own, so
// three nodes leave two live entries. The addresses are compared, since equal contents would not
// prove sharing.
TEST_F(SkeletonNode, NodesOfOneFileShareTheirData) {
    auto a = make();
    auto b = make();
    auto c = SkeletonAnimation::create("monster/fixture.json", "monster/fixture.atlas", 2.0f);
    EXPECT_EQ(&a->getSkeleton()->data(), &b->getSkeleton()->data());
    EXPECT_NE(&a->getSkeleton()->data(), &c->getSkeleton()->data());
    EXPECT_EQ(skel::SkeletonCache::getInstance()->liveCount(), 2u);
    a.reset();
    b.reset();
    c.reset();
    EXPECT_EQ(skel::SkeletonCache::getInstance()->liveCount(), 0u);
}

TEST_F(SkeletonNode, FilesAreReadAgainOnceNoNodeUsesThem) {
    // The cache is a singleton whose read count runs on across tests, so only differences from
    // `before` mean anything.
    auto* cache = skel::SkeletonCache::getInstance();
    const long before = cache->readCount();
    auto a = make();
    auto b = make();
    EXPECT_EQ(cache->readCount(), before + 1);
    a.reset();
    b.reset();
    // Both users are gone by now, so this load has to parse the files a second time.
    make().reset();
    EXPECT_EQ(cache->readCount(), before + 2);
}

// A battle holds its skeletons: a type whose last node went is not parsed again, and
// releasing the hold frees the skeleton and lets its atlas page go.
TEST_F(SkeletonNode, AHoldKeepsSkeletonsParsedUntilReleased) {
    auto* cache = skel::SkeletonCache::getInstance();
    const long before = cache->readCount();
    auto early = make(); // loaded before the hold began
    skel::SkeletonHold hold;
    // This load finds the data still alive through `early`, and the hold has to pick it up on such
    // a hit too; otherwise the reset below would free it and `again` would cost another read.
    make().reset();
    early.reset();
    auto again = make();
    auto other = SkeletonAnimation::create("monster/fixture.json", "monster/fixture.atlas", 2.0f);
    // Two reads in all: one for `early`, one for the scale 2 skeleton. The two loads in between
    // added none.
    EXPECT_EQ(cache->readCount(), before + 2);
    EXPECT_EQ(hold.size(), 2u);
    again.reset();
    other.reset();
    // No node is left, so the hold alone keeps both skeletons alive.
    EXPECT_EQ(cache->liveCount(), 2u);
    hold.release();
    EXPECT_EQ(hold.size(), 0u);
    EXPECT_EQ(cache->liveCount(), 0u);
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
    // A released hold collects nothing more: this load reads the files again and the hold stays
    // empty.
    make().reset();
    EXPECT_EQ(cache->readCount(), before + 3);
    EXPECT_EQ(hold.size(), 0u);
}

// Without an animation the fields are still written, as an empty string and false; a missing key
// would read as null and fail the comparison. The second dump goes into the same object and must
// overwrite them.
TEST_F(SkeletonNode, DumpsAnimationAndLoop) {
    auto s = make();
    nlohmann::json out;
    s->dumpFields(out);
    EXPECT_EQ(out["animation"], "");
    EXPECT_EQ(out["loop"], false);
    s->setAnimation(0, "walk", true);
    s->dumpFields(out);
    EXPECT_EQ(out["animation"], "walk");
    EXPECT_EQ(out["loop"], true);
    EXPECT_EQ(s->getCurrentAnimationName(), "walk");
    EXPECT_TRUE(s->isCurrentAnimationLooping());
}

// After the pause the turn goes on from 135: 15 steps add 22.5 degrees. Had the paused steps
// counted, 90 steps would wrap to 0.5 s in the 1 s loop and give 135 again.
TEST_F(SkeletonNode, DirectorStepsTheAnimationAndPauseHoldsThePose) {
    auto s = make();
    scene->addChild(s);
    s->setAnimation(0, "turn", true);
    steps(30);
    EXPECT_TRUE(near(bodyRotation(*s), 135));
    s->pause();
    EXPECT_TRUE(s->isAnimationPaused());
    steps(45);
    EXPECT_TRUE(near(bodyRotation(*s), 135));
    s->resume();
    steps(15);
    EXPECT_TRUE(near(bodyRotation(*s), 157.5f));
}

// The first 20 steps pass without the node in the scene and leave the setup angle of 90. Only the
// 20 steps after addChild count: a third of a second, or 30 degrees.
TEST_F(SkeletonNode, TimeWaitsUntilTheNodeIsOnStage) {
    auto s = make();
    s->setAnimation(0, "turn", false);
    steps(20);
    EXPECT_TRUE(near(bodyRotation(*s), 90));
    scene->addChild(s);
    steps(20);
    EXPECT_TRUE(near(bodyRotation(*s), 120));
}

TEST_F(SkeletonNode, DrawsRegionsWithTheWorldTransformTintAndBlend) {
    auto parent = Node::create();
    parent->setColor({100, 100, 100});
    parent->setOpacity(128);
    parent->setPosition(10, 20);
    auto s = make();
    s->setPosition(100, 50);
    parent->addChild(s);
    scene->addChild(parent);
    // Drawing from `parent` includes its own position, so the skeleton's origin lands at (10 +
    // 100, 20 + 50) = (110, 70).
    draw(parent);
    auto quads = renderer.quads();
    ASSERT_EQ(quads.size(), 2u); // body and arm; the hat slot is empty
    const auto& body = quads[0];
    EXPECT_EQ(body.blend, BlendFunc::premultiplied());
    EXPECT_NE(body.texture, kWhiteTexture);
    EXPECT_TRUE(near(body.v[0].x, 110 - 20) && near(body.v[0].y, 70 + 10))
        << body.v[0].x << "," << body.v[0].y;
    EXPECT_TRUE(near(body.v[3].x, 110 + 20) && near(body.v[3].y, 70 + 70));
    // Tint 100 at half opacity, premultiplied.
    EXPECT_NEAR(body.v[0].a, 128, 1);
    EXPECT_NEAR(body.v[0].r, 100 * 128 / 255.0, 1);
    EXPECT_NEAR(body.v[2].g, 100 * 128 / 255.0, 1);
    // Arm: slot colour (1, 0, 0, 0.5) on top of the tint; additive.
    const auto& arm = quads[1];
    EXPECT_EQ(arm.blend, (BlendFunc{blend::ONE, blend::ONE}));
    // Slot alpha and node opacity multiply to about 0.252, so alpha is near 64 and the
    // premultiplied red, tinted by 100, near 25. Green stays 0 because the slot's green is 0.
    double a = 128 / 255.0 * 128 / 255.0;
    EXPECT_NEAR(arm.v[1].a, 255 * a, 1);
    EXPECT_NEAR(arm.v[1].r, 100 * a, 1);
    EXPECT_EQ(arm.v[1].g, 0);
    EXPECT_FLOAT_EQ(body.v[0].u, 2 / 128.0f);
    EXPECT_FLOAT_EQ(body.v[0].v, 1.0f);
}

// One node goes through all rows, so a tint set after an earlier drawing must show in the next.
// Only the body quad is compared, as its slot is white; the third row gives red 64, green 0 and
// blue about 32.
TEST_F(SkeletonNode, TintChangesReachTheAttachments) {
    auto s = make();
    scene->addChild(s);
    const struct {
        Color3B color;
        uint8_t opacity;
    } table[] = {{{255, 255, 255}, 255}, {{100, 100, 100}, 255}, {{255, 0, 128}, 64}};
    for (const auto& row : table) {
        s->setColor(row.color);
        s->setOpacity(row.opacity);
        draw(scene);
        auto quads = renderer.quads();
        ASSERT_EQ(quads.size(), 2u);
        double a = row.opacity / 255.0;
        for (const auto& v : quads[0].v) {
            EXPECT_NEAR(v.r, row.color.r * a, 1);
            EXPECT_NEAR(v.g, row.color.g * a, 1);
            EXPECT_NEAR(v.b, row.color.b * a, 1);
            EXPECT_NEAR(v.a, row.opacity, 1);
        }
    }
}

// A half turn about the y axis negates each corner's distance from the node's x of 200, so a
// corner at 180 moves to 220. Corners keep their index and height.
TEST_F(SkeletonNode, MirroringTurnsTheDrawingAboutTheOrigin) {
    auto s = make();
    s->setPosition(200, 0);
    scene->addChild(s);
    draw(scene);
    auto plain = renderer.quads();
    s->setRotationY(180);
    draw(scene);
    auto mirrored = renderer.quads();
    ASSERT_EQ(plain.size(), mirrored.size());
    for (size_t q = 0; q < plain.size(); ++q)
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(near(mirrored[q].v[i].x - 200, -(plain[q].v[i].x - 200)));
            EXPECT_TRUE(near(mirrored[q].v[i].y, plain[q].v[i].y));
        }
}

TEST_F(SkeletonNode, AnimatedAttachmentsAndDrawOrderShowInTheDrawing) {
    auto s = make();
    scene->addChild(s);
    s->setAnimation(0, "swap", false);
    steps(30); // arm2 (the body region, 20 x 20) shown, body moved to the front
    draw(scene);
    auto quads = renderer.quads();
    // The draw order is now arm, hat, body, and the empty hat adds no quad.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_TRUE(near(quads[0].bounds().size.width, 20));  // arm2 first
    EXPECT_TRUE(near(quads[1].bounds().size.height, 60)); // body last
    steps(15);                                            // no arm attachment
    draw(scene);
    EXPECT_EQ(renderer.quads().size(), 1u);
}

// All node listeners are set before setAnimation so that the first start is caught. The expected
// list fixes the order: events, the entry's own completion, the node's completion, the end, then
// the start of the queued "turn".
TEST_F(SkeletonNode, ListenersThroughTheNode) {
    auto s = make();
    scene->addChild(s);
    std::vector<std::string> seen;
    s->setStartListener([&](int track) { seen.push_back("start " + std::to_string(track)); });
    s->setCompleteListener([&](int track, int loops) {
        seen.push_back("complete " + std::to_string(track) + " " + std::to_string(loops));
    });
    s->setEventListener([&](int, const SpineEvent& e) {
        seen.push_back("event " + e.name + " " + std::to_string(e.intValue) + " " +
                       std::to_string(e.floatValue).substr(0, 3) + " " + e.stringValue);
    });
    s->setEndListener([&](int) { seen.push_back("end"); });
    auto entry = s->setAnimation(0, "attack", false);
    // Bound to the "attack" entry, so the queued "turn" does not report through it.
    s->setTrackCompleteListener(entry, [&](int, int) { seen.push_back("entry complete"); });
    s->addAnimation(0, "turn", true);
    steps(30);
    EXPECT_EQ(seen, (std::vector<std::string>{"start 0", "event hit 3 0.5 bang", "event hit 7 0.5 late",
                                              "entry complete", "complete 0 1", "end", "start 0"}));
    EXPECT_EQ(s->getCurrentAnimationName(), "turn");
}

TEST_F(SkeletonNode, ListenerMayRemoveTheNode) {
    auto s = make();
    SkeletonAnimation* raw = s.get();
    scene->addChild(s);
    s.reset(); // only the scene holds it now
    int completions = 0;
    // Captures the raw pointer: a RefPtr in the listener would keep the node alive and the test
    // would no longer drop the last reference during a step. After the removal `raw` must not be
    // used, so the checks go through the counter and the scene.
    raw->setCompleteListener([&, raw](int, int) {
        ++completions;
        raw->removeFromParent();
    });
    raw->setAnimation(0, "hop", true);
    steps(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // "hop" lasts 0.5 s, so a node still being stepped would complete twice more here.
    steps(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonNode, ListenerMayReplaceTheAnimation) {
    auto s = make();
    scene->addChild(s);
    auto hurt = s->setAnimation(0, "hop", false);
    // The node holds the listener and the listener holds the node, a reference cycle that lasts
    // until the listener is dropped.
    s->setTrackCompleteListener(hurt, [s](int, int) { s->setAnimation(0, "walk", true); });
    steps(30);
    EXPECT_EQ(s->getCurrentAnimationName(), "walk");
    EXPECT_TRUE(s->isCurrentAnimationLooping());
    steps(30);
    EXPECT_TRUE(near(s->getSkeleton()->bones[0].worldX, 30));
    s->removeFromParent(); // cleanup drops the listener that holds s
}

TEST_F(SkeletonNode, UnknownAnimationOrTrackLogsAndKeepsTheCurrent) {
    auto s = make();
    s->setAnimation(0, "turn", true);
    // Cleared so that the counts below start at zero; each refused call must add exactly one line.
    logs.lines.clear();
    EXPECT_FALSE(s->setAnimation(0, "fly", false));
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_FALSE(s->setAnimation(1, "walk", false));
    EXPECT_FALSE(s->addAnimation(2, "walk", false));
    EXPECT_EQ(logs.lines.size(), 3u);
    EXPECT_EQ(s->getCurrentAnimationName(), "turn");
    EXPECT_TRUE(s->isCurrentAnimationLooping());
}

// Creation gives a node in each row, and the calls a game would make next must work on it even
// without a skeleton. In the last row only the image is missing: the skeleton loads, but a line is
// logged and nothing is drawn.
TEST_F(SkeletonNode, BadFilesGiveANodeThatDrawsNothing) {
    dir.write("bad/broken.json", "{\"bones\": [");
    dir.write("bad/nobones.json", "{\"slots\": []}");
    dir.write("bad/broken.atlas", "\n\n");
    dir.write("bad/nopng.atlas", "nothere.png\nsize: 4,4\nbody\n  xy: 0,0\n  size: 4,4\n");
    const struct {
        const char* json;
        const char* atlas;
        bool loads;
    } table[] = {
        {"monster/missing.json", "monster/fixture.atlas", false},
        {"monster/fixture.json", "monster/missing.atlas", false},
        {"bad/broken.json", "monster/fixture.atlas", false},
        {"bad/nobones.json", "monster/fixture.atlas", false},
        {"monster/fixture.json", "bad/broken.atlas", false},
        {"monster/fixture.json", "bad/nopng.atlas", true},
    };
    for (const auto& row : table) {
        logs.lines.clear();
        auto s = SkeletonAnimation::create(row.json, row.atlas, 1.0f);
        ASSERT_TRUE(s) << row.json;
        EXPECT_EQ(s->isLoaded(), row.loads) << row.json << " " << row.atlas;
        EXPECT_FALSE(logs.lines.empty()) << row.json << " " << row.atlas;
        scene->addChild(s);
        s->setAnimation(0, "turn", true);
        s->setCompleteListener([](int, int) {});
        steps(2);
        draw(scene);
        EXPECT_EQ(renderer.quadCount(), 0) << row.json << " " << row.atlas;
        // Takes the node off the stage so that the next row's drawing holds only its own node.
        s->removeFromParent();
    }
}

} // namespace eng
