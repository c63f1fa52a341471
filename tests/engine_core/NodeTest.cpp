/*
 * Checks the node tree: child order, drawing order, lifecycle calls, transforms, and the passing
 * down of colour and opacity. Probe nodes append their name and the call to a shared vector, so
 * the path of a walk through a subtree can be compared as one list. Some cases call visit directly
 * on a tree outside the scene, while others add nodes to the running scene to trigger enter and
 * exit, or draw a frame into a recording renderer. Transform cases come from a table that feeds
 * one test, which also maps the result back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RecordingRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

namespace eng::test {
namespace {

// Records lifecycle calls into a shared journal.
class Probe : public Node {
public:
    // The journal is attached after creation and the overrides use it unchecked, so probes have to
    // be made here and the vector has to outlive their last call.
    static RefPtr<Probe> make(std::string name, std::vector<std::string>* journal) {
        RefPtr<Probe> p = createWithInit<Probe>();
        p->setName(std::move(name));
        p->journal_ = journal;
        return p;
    }
    // The entry is written before the base call, which passes the event on to the children; that
    // is why a parent's name comes before its child's.
    void onEnter() override {
        journal_->push_back(getName() + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal_->push_back(getName() + ".finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        journal_->push_back(getName() + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        journal_->push_back(getName() + ".cleanup");
        Node::cleanup();
    }
    // Writes the entry and adds nothing to the renderer, so the order of visits is the only
    // result.
    void draw(RenderContext&) override { journal_->push_back(getName() + ".draw"); }

private:
    std::vector<std::string>* journal_ = nullptr;
};

using NodeTest = EngineTest;

// Reads the children in their stored order, which is the sorted one.
std::vector<std::string> childNames(const Node& n) {
    std::vector<std::string> out;
    for (auto& c : n.getChildren()) out.push_back(c->getName());
    return out;
}

TEST_F(NodeTest, EqualZKeepsOrderOfAddingAndReorderMovesToEndOfItsZ) {
    std::vector<std::string> j;
    auto root = Node::create();
    root->addChild(Probe::make("a", &j), 1);
    root->addChild(Probe::make("b", &j), 0);
    root->addChild(Probe::make("c", &j), 1);
    root->addChild(Probe::make("d", &j), -1);
    // Sorted by z, "d" at -1 and "b" at 0 come first; "a" and "c" share z 1 and keep the order in
    // which they were added.
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"d", "b", "a", "c"}));
    // Setting the z a node already has is not a no-op: it moves the node behind its equals.
    root->getChildren()[2]->setLocalZOrder(1); // "a" again at z 1: now after "c"
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"d", "b", "c", "a"}));
}

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsInvisibleSubtrees) {
    std::vector<std::string> j;
    auto root = Probe::make("root", &j);
    root->addChild(Probe::make("front", &j), 2);
    root->addChild(Probe::make("back", &j), -1);
    auto hidden = Probe::make("hidden", &j);
    // This child is visible itself and is missing from the journal only because its parent is
    // hidden.
    hidden->addChild(Probe::make("hiddenChild", &j));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    RecordingRenderer r;
    RenderContext ctx{r};
    root->visit(ctx, AffineTransform::identity(), true);
    // Children with negative z come before the parent, those at zero or above after it.
    EXPECT_EQ(j, (std::vector<std::string>{"back.draw", "root.draw", "front.draw"}));
}

// The walk keeps a count of the children drawn before their parent: it must follow every
// change of z across zero, removals and the last child leaving.
TEST_F(NodeTest, ParentDrawsBetweenItsChildrenAsTheirZCrossesZero) {
    std::vector<std::string> j;
    auto root = Probe::make("root", &j);
    auto a = Probe::make("a", &j), b = Probe::make("b", &j), c = Probe::make("c", &j);
    root->addChild(a, -2);
    root->addChild(b, -1);
    root->addChild(c, 1);
    RecordingRenderer r;
    RenderContext ctx{r};
    // Clearing first limits the result to one visit and drops the lifecycle entries that removals
    // leave in the journal.
    auto drawOrder = [&] {
        j.clear();
        root->visit(ctx, AffineTransform::identity(), true);
        return j;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(drawOrder(), (Names{"a.draw", "b.draw", "root.draw", "c.draw"}));
    // Moving from -2 to 3 leaves only "b" ahead of the parent; a stale count of two would draw "c"
    // too early.
    a->setLocalZOrder(3);
    EXPECT_EQ(drawOrder(), (Names{"b.draw", "root.draw", "c.draw", "a.draw"}));
    c->setLocalZOrder(-5);
    EXPECT_EQ(drawOrder(), (Names{"c.draw", "b.draw", "root.draw", "a.draw"}));
    // The removed child was one of those drawn before the parent, so the count has to drop along
    // with it.
    root->removeChild(b, true);
    EXPECT_EQ(drawOrder(), (Names{"c.draw", "root.draw", "a.draw"}));
    root->removeChild(c, true);
    // Zero belongs to the side drawn after the parent. The local references kept "b" and "c"
    // alive, so they can be added again.
    root->addChild(b, 0);
    EXPECT_EQ(drawOrder(), (Names{"root.draw", "b.draw", "a.draw"}));
    root->removeAllChildren(true);
    EXPECT_EQ(drawOrder(), (Names{"root.draw"}));
    // After the tree was emptied the count starts again from zero, so one negative child gives
    // exactly one draw before the parent.
    root->addChild(c, -1);
    EXPECT_EQ(drawOrder(), (Names{"c.draw", "root.draw"}));
}

// Under an identity parent a child takes its own transform as its world; under any other
// parent the two combine.
TEST_F(NodeTest, WorldTransformUnderIdentityAndMovedParents) {
    auto parent = Node::create();
    auto child = Node::create();
    child->setPosition(10, 20);
    child->setRotation(90);
    parent->addChild(child);
    RecordingRenderer r;
    RenderContext ctx{r};
    parent->visit(ctx, AffineTransform::identity(), true);
    // Rotation is clockwise, so (1, 0) turns to (0, -1), and adding the position (10, 20) gives
    // (10, 19). Exact comparison works because quarter turns are exact.
    EXPECT_EQ(child->worldTransform().apply({1, 0}), Vec2(10, 19));
    parent->setPosition(100, 0);
    // With false passed from here on, the child's new world transform has to follow from the
    // parent's own change.
    parent->visit(ctx, AffineTransform::identity(), false);
    EXPECT_EQ(child->worldTransform().apply({1, 0}), Vec2(110, 19));
    parent->setScale(2);
    parent->setPosition(0, 0);
    parent->visit(ctx, AffineTransform::identity(), false);
    // The parent's scale doubles the child's result: (10, 19) becomes (20, 38).
    EXPECT_EQ(child->worldTransform().apply({1, 0}), Vec2(20, 38));
}

TEST_F(NodeTest, AddingToRunningParentEntersWholeSubtreeAndRemovalExitsIt) {
    std::vector<std::string> j;
    auto parent = Probe::make("p", &j);
    parent->addChild(Probe::make("c", &j));
    scene->addChild(parent);
    // The whole subtree enters before the first finish call, so a node can count on its children
    // running when it finishes.
    EXPECT_EQ(j, (std::vector<std::string>{"p.enter", "c.enter", "p.finish", "c.finish"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    j.clear();
    parent->removeFromParent(true);
    // Likewise the whole subtree exits before cleanup starts.
    EXPECT_EQ(j, (std::vector<std::string>{"p.exit", "c.exit", "p.cleanup", "c.cleanup"}));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTest, RemoveWithoutCleanupKeepsActionsForReAdding) {
    auto n = Node::create();
    scene->addChild(n);
    n->schedule([](float) {}, "tick", 0.5f);
    n->removeFromParent(false);
    // The timer outlives a removal without cleanup; only the later removal with cleanup drops it.
    EXPECT_TRUE(n->isScheduled("tick"));
    scene->addChild(n);
    n->removeFromParent(true);
    EXPECT_FALSE(n->isScheduled("tick"));
}

// The rows are filled by position, so a reordered field would silently change their meaning, above
// all among the four neighbouring floats.
struct TransformCase {
    const char* name;
    Vec2 pos, anchor;
    Size size;
    bool ignoreAnchor;
    float scaleX, scaleY, rotation, rotationY;
    Vec2 local, expectedParent;
};

class NodeTransformTest : public EngineTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsLocalPointToParent) {
    const TransformCase& c = GetParam();
    auto n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.pos);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    n->setRotationY(c.rotationY);
    Vec2 p = n->getNodeToParentTransform().apply(c.local);
    EXPECT_NEAR(p.x, c.expectedParent.x, 1e-3) << c.name;
    EXPECT_NEAR(p.y, c.expectedParent.y, 1e-3) << c.name;
    AffineTransform m = n->getNodeToParentTransform();
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-6f) return; // edge-on: no inverse to check
    // Mapping the result back checks the inverse against the same case, with no second table of
    // expected values.
    Vec2 back = n->getParentToNodeTransform().apply(p);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
}

// In "scale about anchor" the anchor point is (10, 5), so (20, 10) maps to 100 + 10 * 2 = 120 and
// 50 + 5 * 3 = 65. Ignoring the anchor puts the corner at the position but still scales about the
// anchor: 10 - 10 * 2 = -10 and 5 - 5 * 2 = -5. The mirror flips x about the anchor: 50 + 10 = 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{
            "anchor centre", {100, 50}, {0.5f, 0.5f}, {20, 10}, false, 1, 1, 0, 0, {0, 0}, {90, 45}},
        TransformCase{
            "ignore anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, true, 1, 1, 0, 0, {0, 0}, {100, 50}},
        TransformCase{
            "scale about anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, false, 2, 3, 0, 0, {20, 10}, {120, 65}},
        TransformCase{"ignore anchor scales about anchor",
                      {0, 0},
                      {0.5f, 0.5f},
                      {20, 10},
                      true,
                      2,
                      2,
                      0,
                      0,
                      {0, 0},
                      {-10, -5}},
        TransformCase{"rotation clockwise", {0, 0}, {0, 0}, {10, 10}, false, 1, 1, 90, 0, {1, 0}, {0, -1}},
        TransformCase{
            "mirror about vertical axis", {50, 0}, {0.5f, 0}, {20, 10}, false, 1, 1, 0, 180, {0, 0}, {60, 0}},
        TransformCase{
            "half turn is edge-on", {50, 0}, {0.5f, 0}, {20, 10}, false, 1, 1, 0, 90, {0, 0}, {50, 0}}),
    [](const auto& info) {
        // Test names may not contain spaces or hyphens, so these become underscores; two names
        // differing only there would clash.
        std::string s = info.param.name;
        // The cast matters because isalnum is undefined for negative char values.
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST_F(NodeTest, WorldConversionsAndBoundingBoxFollowTheChain) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(5, 5);
    parent->addChild(child);
    // That point lies at (5, 5) in the parent, so the world point is 100 + 2 * 5 = 110 and 200 + 2
    // * 5 = 210.
    Vec2 w = child->convertToWorldSpace({5, 10}); // the child's anchor point
    EXPECT_NEAR(w.x, 110, 1e-4);
    EXPECT_NEAR(w.y, 210, 1e-4);
    Vec2 l = child->convertToNodeSpace({110, 210});
    EXPECT_NEAR(l.x, 5, 1e-4);
    EXPECT_NEAR(l.y, 10, 1e-4);
    // The box is in the parent's space, so the parent's scale plays no part: 5 - 5 = 0 and 5 - 10
    // = -5.
    EXPECT_EQ(child->getBoundingBox(), Rect(0, -5, 10, 20));
}

TEST_F(NodeTest, ColourAndOpacityCascadeAndCanBeTurnedOff) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({100, 200, 255});
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{100, 200, 255}));
    parent->setCascadeOpacityEnabled(false);
    // With the cascade off, the child shows its own opacity again without being set anew.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, LayerColorDrawsOnePremultipliedWhiteQuad) {
    auto veil = LayerColor::create({200, 100, 0, 128}, 40, 30);
    veil->setPosition(10, 20);
    scene->addChild(veil);
    RecordingRenderer r;
    Director::getInstance()->setRenderer(&r);
    Director::getInstance()->drawFrame();
    ASSERT_EQ(r.batches.size(), 1u);
    const auto& b = r.batches[0];
    EXPECT_EQ(b.texture, kWhiteTexture);
    ASSERT_EQ(b.vertices.size(), 4u);
    EXPECT_EQ(b.vertices[0].x, 10);
    EXPECT_EQ(b.vertices[0].y, 20);
    // Vertex 3 is the corner opposite vertex 0: 10 + 40 and 20 + 30.
    EXPECT_EQ(b.vertices[3].x, 50);
    EXPECT_EQ(b.vertices[3].y, 50);
    // Colour is multiplied by alpha beforehand: 200 * 128 / 255 gives 100 and 100 * 128 / 255
    // gives 50, while alpha itself stays 128.
    EXPECT_EQ(b.vertices[0].r, 100);
    EXPECT_EQ(b.vertices[0].g, 50);
    EXPECT_EQ(b.vertices[0].b, 0);
    EXPECT_EQ(b.vertices[0].a, 128);
}

TEST_F(NodeTest, SceneAndLayerIgnoreAnchorAndFillTheDesignArea) {
    auto layer = Layer::create();
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getWinSize());
    EXPECT_EQ(scene->getContentSize(), (Size{480, 720}));
    // As the anchor is ignored, the default position puts the layer's corner, not its centre, at
    // the origin.
    EXPECT_EQ(layer->getBoundingBox(), Rect(0, 0, 480, 720));
}

} // namespace
} // namespace eng::test
