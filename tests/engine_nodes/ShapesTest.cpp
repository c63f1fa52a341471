/*
 * Checks the geometry and command order of nine-slice sprites, progress bars, clipping nodes and
 * hand-drawn polygons. A test sets up a node, reads its computed slices, rectangle or fan
 * directly, and often draws it as well to compare the recorded quads, triangles and stencil
 * commands. The progress and stencil tests also put nodes into the running scene, because actions
 * and enter or exit calls depend on it. Each drawNode call starts from an empty command list, so
 * results must be read before the next draw.
 */
#include "NodesFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ProgressFromTo.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/ProgressTo.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/actions/MoveBy.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace eng::test {
namespace {

using ShapesTest = NodesTest;

TEST_F(ShapesTest, NineSliceStretchesCentreRowAndColumn) {
    writePng("panel.png", 30, 40);
    // Stretch rectangle (10, 5, 12, 20): columns 10 | 12 | 8, rows top 5 | 20 | bottom 15.
    RefPtr<Scale9Sprite> s = Scale9Sprite::create("panel.png", Rect(0, 0, 30, 40), Rect(10, 5, 12, 20));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
    // Width 100 less the caps 10 and 8 leaves 82 for the centre column; height 60 less 15 and 5
    // leaves 40 for the centre row. Slices are listed row by row from the bottom, so index 4 is
    // the centre and 8 the top right.
    s->setPreferredSize({100, 60});
    auto slices = s->slices();
    ASSERT_EQ(slices.size(), 9u);
    // Bottom row first: source bottom row (y 25..40) at node y 0..15.
    EXPECT_EQ(slices[0].pos, Rect(0, 0, 10, 15));
    EXPECT_EQ(slices[0].src, Rect(0, 25, 10, 15));
    EXPECT_EQ(slices[1].pos, Rect(10, 0, 82, 15));
    EXPECT_EQ(slices[4].pos, Rect(10, 15, 82, 40)); // centre stretches both ways
    EXPECT_EQ(slices[4].src, Rect(10, 5, 12, 20));
    EXPECT_EQ(slices[8].pos, Rect(92, 55, 8, 5));
    EXPECT_EQ(slices[8].src, Rect(22, 0, 8, 5));

    // With the anchor at the corner, the drawn quads have the same coordinates as the slices.
    s->setAnchorPoint({0, 0});
    drawNode(s);
    auto quads = renderer.quads();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(renderer.drawCalls(), 1);
    EXPECT_EQ(quads[8].bounds(), Rect(92, 55, 8, 5));
    EXPECT_TRUE(near(quads[8].v[3].u, 1)); // top-right corner of the image
    EXPECT_TRUE(near(quads[8].v[3].v, 0));
    EXPECT_TRUE(near(quads[4].v[0].v, 25.f / 40)); // centre bottom edge
}

TEST_F(ShapesTest, NineSliceSmallerThanCapsShrinksCaps) {
    writePng("p.png", 30, 30);
    RefPtr<Scale9Sprite> s = Scale9Sprite::create("p.png", {}, Rect(10, 10, 10, 10));
    // The side caps want 10 + 10 units but only 10 exist, so both shrink to 5. The centre column
    // has no width left and is dropped: two columns by three rows make six.
    s->setContentSize({10, 30});
    auto slices = s->slices();
    ASSERT_EQ(slices.size(), 6u); // no centre column
    EXPECT_EQ(slices[0].pos, Rect(0, 0, 5, 10));
    EXPECT_EQ(slices[1].pos, Rect(5, 0, 5, 10));
}

class ProgressTest : public NodesTest {
protected:
    RefPtr<ProgressTimer> make(ProgressTimer::Type type) {
        writePng("bar.png", 200, 20);
        RefPtr<ProgressTimer> p = ProgressTimer::create(Sprite::create("bar.png"));
        p->setType(type);
        p->setAnchorPoint({0, 0});
        return p;
    }
};

TEST_F(ProgressTest, BarFillsFromMidpointAlongRate) {
    RefPtr<ProgressTimer> p = make(ProgressTimer::Type::Bar);
    struct Case {
        Vec2 mid, rate;
        Rect unit;
    } cases[] = {
        {{0, 0}, {1, 0}, {0, 0, 0.25f, 1}},            // left to right
        {{1, 0}, {1, 0}, {0.75f, 0, 0.25f, 1}},        // right to left
        {{0.5f, 0.5f}, {1, 0}, {0.375f, 0, 0.25f, 1}}, // from the middle outwards
        {{0, 0}, {0, 1}, {0, 0, 1, 0.25f}},            // bottom to top
    };
    p->setPercentage(25);
    for (auto& c : cases) {
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        // The result is in unit coordinates of the bar. Along an axis with rate 1 the size is 0.25
        // and the start is mid * (1 - 0.25), so 0.5 gives 0.375; an axis with rate 0 stays full.
        Rect r = p->barRect();
        EXPECT_TRUE(near(r.minX(), c.unit.minX()) && near(r.size.width, c.unit.size.width) &&
                    near(r.minY(), c.unit.minY()) && near(r.size.height, c.unit.size.height))
            << c.mid.x << "," << c.mid.y;
    }
    p->setMidpoint({0, 0});
    p->setBarChangeRate({1, 0});
    drawNode(p);
    auto quads = renderer.quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].bounds(), Rect(0, 0, 50, 20));
    EXPECT_TRUE(near(quads[0].v[1].u, 0.25f));
    p->setPercentage(0);
    drawNode(p);
    EXPECT_EQ(renderer.commands().size(), 0u);
}

TEST_F(ProgressTest, RadialSweepsClockwiseFromTwelveAndReverses) {
    RefPtr<ProgressTimer> p = make(ProgressTimer::Type::Radial);
    p->setPercentage(25);
    // The points are the centre, the start of the sweep, the corner it passes and its end. Without
    // the corner at (1, 1) the fan would cut across the rectangle instead of following its edge.
    std::vector<Vec2> fan = p->radialFan();
    std::vector<Vec2> want = {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}};
    ASSERT_EQ(fan.size(), want.size());
    for (size_t i = 0; i < fan.size(); ++i)
        EXPECT_TRUE(near(fan[i].x, want[i].x) && near(fan[i].y, want[i].y)) << i;

    p->setReverseDirection(true);
    fan = p->radialFan();
    want = {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
    ASSERT_EQ(fan.size(), want.size());
    for (size_t i = 0; i < fan.size(); ++i)
        EXPECT_TRUE(near(fan[i].x, want[i].x) && near(fan[i].y, want[i].y)) << i;

    drawNode(p);
    auto tris = renderer.triangleCommands();
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0]->indices.size(), 6u); // two triangles of the fan
    EXPECT_TRUE(near(tris[0]->vertices[0].x, 100) && near(tris[0]->vertices[0].y, 10));
    EXPECT_TRUE(near(tris[0]->vertices[3].x, 0) && near(tris[0]->vertices[3].y, 10));

    p->setPercentage(100);
    EXPECT_EQ(p->radialFan().size(), 7u); // centre, top, 4 corners, back to the top
}

TEST_F(ProgressTest, ProgressActionsAreFrameExact) {
    RefPtr<ProgressTimer> p = make(ProgressTimer::Type::Bar);
    scene->addChild(p);
    p->setPercentage(40);
    p->runAction(ProgressTo::create(0.5f, 100)); // 30 steps
    // 40 to 100 in 30 steps is 2 per step, so 15 steps add 30. The final value is compared
    // exactly, so the action must land on 100 without a rounding error.
    steps(15);
    EXPECT_TRUE(near(p->getPercentage(), 70));
    steps(15);
    EXPECT_EQ(p->getPercentage(), 100);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0);

    p->runAction(ProgressFromTo::create(1.0f, 100, 0));
    steps(1);
    EXPECT_TRUE(near(p->getPercentage(), 100 - 100.f / 60));
    steps(59);
    EXPECT_EQ(p->getPercentage(), 0);
    nlohmann::json j;
    p->dumpFields(j);
    EXPECT_EQ(j["percentage"], 0);
    EXPECT_EQ(j["texture"], "bar.png");
}

TEST_F(ShapesTest, ClippingCommandOrderAndNesting) {
    writePng("s.png", 4, 4);
    RefPtr<ClippingNode> outer = ClippingNode::create(Sprite::create("s.png"));
    outer->setInverted(true);
    RefPtr<ClippingNode> inner = ClippingNode::create(DrawNode::create());
    static_cast<DrawNode*>(inner->getStencil())->drawTriangle({0, 0}, {1, 0}, {0, 1}, {1, 1, 1, 1});
    inner->setAlphaThreshold(0.5f);
    inner->addChild(Sprite::create("s.png"));
    outer->addChild(Sprite::create("s.png"));
    outer->addChild(inner);
    // The inner clip opens before the outer one ends, so the two trailing ends close inner, then
    // outer. The inner mask is made of triangles, which is why only three quads are counted: outer
    // mask, outer content and inner content.
    drawNode(outer);
    EXPECT_EQ(renderer.sequence(),
              "stencil(1) quads content(inverted) quads stencil(0.5) triangles content quads end end");
    EXPECT_EQ(renderer.clipDepth(), 0);
    auto q = renderer.quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_TRUE(q[0].stencilPass);
    EXPECT_FALSE(q[1].stencilPass);
    EXPECT_EQ(q[2].clipDepth, 2);
}

TEST_F(ShapesTest, StencilMayBeAChildAndRunsActions) {
    writePng("s.png", 4, 4);
    RefPtr<Sprite> stencil = Sprite::create("s.png");
    RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
    clip->addChild(stencil);
    drawNode(clip);
    EXPECT_EQ(renderer.sequence(), "stencil(1) quads content quads end"); // drawn as mask and as content

    RefPtr<Sprite> mask = Sprite::create("s.png");
    RefPtr<ClippingNode> clip2 = ClippingNode::create(mask);
    // The mask is not a child of clip2, so it receives time only because the clip takes its
    // stencil on stage with it.
    mask->runAction(MoveBy::create(0.5f, {30, 0}));
    scene->addChild(clip2);
    EXPECT_TRUE(mask->isRunning());
    steps(30);
    EXPECT_TRUE(near(mask->getPositionX(), 30));
    clip2->removeFromParent();
    EXPECT_FALSE(mask->isRunning());
}

// Counts how often it is entered and left.
class EnterCounter : public Node {
public:
    int depth = 0, maxDepth = 0;
    void onEnter() override {
        // A second entry without an exit in between would push maxDepth to 2, and that stays
        // recorded after depth falls back.
        maxDepth = std::max(maxDepth, ++depth);
        Node::onEnter();
    }
    void onExit() override {
        --depth;
        Node::onExit();
    }
};

TEST_F(ShapesTest, StencilBecomingAChildOfARunningClipIsEnteredOnce) {
    RefPtr<EnterCounter> stencil(new EnterCounter());
    RefPtr<ClippingNode> clip = ClippingNode::create();
    scene->addChild(clip);
    // The clip is already running, so a new stencil must be entered at once. Becoming a child as
    // well must not enter it again, and losing that role must not make it exit.
    clip->setStencil(stencil);
    EXPECT_EQ(stencil->depth, 1);
    clip->addChild(stencil);
    EXPECT_EQ(stencil->depth, 1);
    clip->removeChild(stencil, false); // still the stencil: stays on stage
    EXPECT_EQ(stencil->depth, 1);
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    EXPECT_EQ(stencil->depth, 0);
    EXPECT_EQ(stencil->maxDepth, 1);
}

TEST_F(ShapesTest, DrawNodePolygonsAreWhiteTexturedPremultipliedTriangles) {
    RefPtr<DrawNode> d = DrawNode::create();
    Vec2 quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    d->drawPolygon(quad, 4, {1, 0.5f, 0, 0.5f}, 0, {0, 0, 0, 0});
    d->drawTriangle({0, 0}, {5, 0}, {0, 5}, {0, 0, 1, 1});
    // Four corners give two fill triangles, the border width of 0 adds none, and drawTriangle adds
    // one.
    EXPECT_EQ(d->triangleCount(), 3);
    d->setPosition(100, 0);
    drawNode(d);
    auto tris = renderer.triangleCommands();
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0]->texture, kWhiteTexture);
    EXPECT_EQ(tris[0]->indices.size(), 9u);
    const Vertex& v = tris[0]->vertices[1];
    EXPECT_EQ(v.x, 110);
    // Colour times alpha: 1 * 0.5 * 255 is 127.5, rounded to 128, and 0.5 * 0.5 * 255 is 63.75,
    // rounded to 64.
    EXPECT_EQ(v.r, 128);
    EXPECT_EQ(v.g, 64);
    EXPECT_EQ(v.b, 0);
    EXPECT_EQ(v.a, 128);

    d->drawPolygon(quad, 4, {0, 0, 0, 0}, 2, {1, 1, 1, 1});
    EXPECT_EQ(d->triangleCount(), 3 + 2 + 8); // a transparent fill and a band per edge
    d->clear();
    drawNode(d);
    EXPECT_TRUE(renderer.commands().empty());
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

TEST_F(ShapesTest, TransparentStencilGeometryStillMarks) {
    writePng("s.png", 4, 4);
    RefPtr<Sprite> mask = Sprite::create("s.png");
    mask->setOpacity(0);
    RefPtr<DrawNode> shape = DrawNode::create();
    // Sprite and triangle are fully transparent, yet both must be submitted in the stencil pass,
    // or the mask would have no area. The clip has no children, so the end directly follows the
    // content marker.
    shape->drawTriangle({0, 0}, {4, 0}, {0, 4}, {0, 0, 0, 0});
    mask->addChild(shape);
    RefPtr<ClippingNode> clip = ClippingNode::create(mask);
    clip->setInverted(true);
    drawNode(clip);
    EXPECT_EQ(renderer.sequence(), "stencil(1) quads triangles content(inverted) end");
}

} // namespace
} // namespace eng::test
