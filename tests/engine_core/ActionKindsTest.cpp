/*
 * Runs actions on nodes of a live scene in steps of 1/60 s and checks what they have done to the
 * node after an exact number of steps. Two tables drive the parameterised suites, one for eased
 * progress and one for positions along a path; the other tests cover looks, blinking, callbacks,
 * removal and composition. A test puts a node on the stage, starts the action and then steps,
 * because actions on nodes outside the scene do not advance. Many tests check twice, once part way
 * and once at the end, so both the shape and the finishing step are fixed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Actions.h"

namespace eng::test {
namespace {

using ActionKindsTest = EngineTest;

// The returned pointer owns the node alongside the scene. A test about releasing a node has to
// reset its own pointer first.
RefPtr<Node> onStage(Scene& scene, Vec2 pos = {}) {
    auto n = Node::create();
    n->setPosition(pos);
    scene.addChild(n);
    return n;
}

// --- eases: the eased value of a 1 s move of 100 points after `step` steps -----------

struct EaseCase {
    const char* name;
    // A factory instead of a ready action: the table is built before the tests run, while the
    // action is made inside the test, with the fixture set up.
    std::function<RefPtr<ActionInterval>(RefPtr<ActionInterval>)> wrap;
    int step;
    // May lie below 0 or above 1, since elastic eases overshoot at either end.
    float expected; ///< eased progress
};

class EaseValueTest : public EngineTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseValueTest, ReshapesProgress) {
    const EaseCase& c = GetParam();
    auto n = onStage(*scene);
    n->runAction(c.wrap(MoveBy::create(1.0f, {100, 0})));
    steps(c.step);
    EXPECT_NEAR(n->getPositionX(), 100 * c.expected, 2e-2) << c.name;
    // Completes the 60 steps of the 1 s move. The end must be exact, whatever the ease did on the
    // way.
    steps(60 - c.step);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100) << c.name << " ends exactly";
    EXPECT_EQ(n->getNumberOfRunningActions(), 0) << c.name;
}

// The values follow from the ease formulas. Elastic out with period 0.3 at t = 0.5 is 2^-5 *
// sin((0.5 - 0.075) * 2pi / 0.3) + 1 = 0.03125 * 0.5 + 1 = 1.015625. In-out with rate 2 at t =
// 0.25 is 0.5 * (2 * 0.25)^2 = 0.125, and ease out with rate 2 at t = 0.5 is 0.5^(1/2) = 0.7071.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseValueTest,
    ::testing::Values(
        EaseCase{"elasticOut03_half", [](auto a) { return EaseElasticOut::create(a, 0.3f); }, 30, 1.015625f},
        EaseCase{"elasticOut02_tenth", [](auto a) { return EaseElasticOut::create(a, 0.2f); }, 6, 1.5f},
        EaseCase{"elasticIn03_half", [](auto a) { return EaseElasticIn::create(a, 0.3f); }, 30, -0.015625f},
        EaseCase{"elasticInOut03_quarter", [](auto a) { return EaseElasticInOut::create(a, 0.3f); }, 15,
                 -0.0078125f},
        EaseCase{"elasticInOut03_3quarters", [](auto a) { return EaseElasticInOut::create(a, 0.3f); }, 45,
                 1.0078125f},
        EaseCase{"inOut05_quarter", [](auto a) { return EaseInOut::create(a, 0.5f); }, 15, 0.35355339f},
        EaseCase{"inOut05_3quarters", [](auto a) { return EaseInOut::create(a, 0.5f); }, 45, 0.64644661f},
        EaseCase{"inOut2_quarter", [](auto a) { return EaseInOut::create(a, 2.0f); }, 15, 0.125f},
        EaseCase{"in2_half", [](auto a) { return EaseIn::create(a, 2.0f); }, 30, 0.25f},
        EaseCase{"out2_half", [](auto a) { return EaseOut::create(a, 2.0f); }, 30, 0.70710678f},
        EaseCase{"sineInOut_quarter", [](auto a) { return EaseSineInOut::create(a); }, 15, 0.14644661f}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialogs' grow-in: an elastic ease overshoots the target scale before it settles.
TEST_F(EngineTest, ElasticScaleOvershootsAndEndsExactly) {
    auto n = onStage(*scene);
    n->setScale(0.2f);
    n->runAction(EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 0.2f));
    steps(6); // eased progress 1.5 at 0.1 s
    // The ease stretches the change, not the target: 0.2 + 0.8 * 1.5 = 1.4, well above the final
    // 1.0.
    EXPECT_NEAR(n->getScale(), 0.2f + 0.8f * 1.5f, 2e-2);
    steps(54);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
}

// --- position-shaped actions: position after `step` steps -----------------------------

struct PathCase {
    const char* name;
    std::function<RefPtr<Action>()> make;
    // Set before the action starts, so it is the origin of the relative moves and the first point
    // of the absolute ones.
    Vec2 start;
    int step;
    Vec2 expected;
};

class PathTest : public EngineTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathTest, PositionAtStep) {
    const PathCase& c = GetParam();
    auto n = onStage(*scene, c.start);
    n->runAction(c.make());
    steps(c.step);
    EXPECT_NEAR(n->getPositionX(), c.expected.x, 1e-2) << c.name;
    EXPECT_NEAR(n->getPositionY(), c.expected.y, 1e-2) << c.name;
}

// Two control points, then the end. BezierBy takes them as offsets: half way the offset is (50,
// 75), which from (10, 10) gives (60, 85). BezierTo takes them as absolute points, so the start
// weighs in with 1/8: x = 0.125 * 10 + 0.375 * 100 + 0.125 * 100 = 51.25.
const BezierConfig kCurve{{0, 100}, {100, 100}, {100, 0}};

INSTANTIATE_TEST_SUITE_P(
    Paths, PathTest,
    ::testing::Values(
        PathCase{"jumpApex",
                 [] {
                     return JumpBy::create(1, {100, 0}, 50, 1);
                 },
                 {0, 0},
                 30,
                 {50, 50}},
        PathCase{"jumpTwoHopsApex",
                 [] {
                     // Two hops share the second, so the first apex comes at step 15, a quarter of
                     // the way along x.
                     return JumpBy::create(1, {100, 0}, 50, 2);
                 },
                 {0, 0},
                 15,
                 {25, 50}},
        PathCase{"jumpTwoHopsLanding",
                 [] {
                     // Step 30 is the landing between the hops: the jump height is 0 and only half
                     // of the (100, 20) move remains.
                     return JumpBy::create(1, {100, 20}, 50, 2);
                 },
                 {0, 0},
                 30,
                 {50, 10}},
        PathCase{"jumpToEnd",
                 [] {
                     // 0.4 s is 24 steps. The end is the absolute point (30, 40), not an offset
                     // from (10, 10).
                     return JumpTo::create(0.4f, {30, 40}, 30, 1);
                 },
                 {10, 10},
                 24,
                 {30, 40}},
        PathCase{"bezierByHalf", [] { return BezierBy::create(1, kCurve); }, {10, 10}, 30, {60, 85}},
        PathCase{"bezierByEnd", [] { return BezierBy::create(1, kCurve); }, {10, 10}, 60, {110, 10}},
        PathCase{"bezierToHalf", [] { return BezierTo::create(1, kCurve); }, {10, 10}, 30, {51.25f, 76.25f}},
        PathCase{"bezierToEnd", [] { return BezierTo::create(1, kCurve); }, {10, 10}, 60, {100, 0}},
        PathCase{"repeatThrice",
                 [] {
                     return Repeat::create(MoveBy::create(0.5f, {10, 0}), 3);
                 },
                 {0, 0},
                 90,
                 {30, 0}},
        PathCase{"repeatForeverOut",
                 [] {
                     // One cycle is 30 steps, so step 75 is 2.5 cycles in, at the far end of the
                     // swing.
                     return RepeatForever::create(
                         Sequence::create(MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {-10, 0})));
                 },
                 {0, 0},
                 75,
                 {10, 0}},
        PathCase{"repeatForeverBack",
                 [] {
                     // Twenty whole cycles must bring the node back to its start without a
                     // build-up of error.
                     return RepeatForever::create(
                         Sequence::create(MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {-10, 0})));
                 },
                 {0, 0},
                 600,
                 {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionKindsTest, RepeatFinishesOnTheStepOfItsTotalDuration) {
    auto n = onStage(*scene);
    int calls = 0;
    n->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 4));
    // Each run lasts 0.1 s, or 6 steps, so four runs end on step 24. One step earlier only three
    // callbacks have fired.
    steps(23);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    steps(1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionKindsTest, RepeatedCallbacksKeepTheirBeatWithoutDrift) {
    auto n = onStage(*scene);
    std::vector<unsigned long> forever, counted;
    // The director's total still excludes the step in progress while actions run, so 1 is added to
    // number the current step.
    auto at = [] { return Director::getInstance()->getTotalSteps() + 1; };
    // The callback comes first in each run. The run that ends on step 60 starts the next one in
    // that same step, which gives 1, 60, 120 and not 1, 61, 121.
    n->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { forever.push_back(at()); }), DelayTime::create(1.0f))));
    n->runAction(Repeat::create(
        Sequence::create(CallFunc::create([&] { counted.push_back(at()); }), DelayTime::create(0.5f)), 3));
    steps(600);
    // Guards begin() + 4 below, which would be invalid on a shorter list.
    ASSERT_GE(forever.size(), 4u);
    EXPECT_EQ(std::vector<unsigned long>(forever.begin(), forever.begin() + 4),
              (std::vector<unsigned long>{1, 60, 120, 180}));
    EXPECT_EQ(forever.back(), 600u);
    EXPECT_EQ(counted, (std::vector<unsigned long>{1, 30, 60}));
}

TEST_F(ActionKindsTest, ZeroLengthRepeatForeverRunsOncePerStep) {
    auto n = onStage(*scene);
    int calls = 0;
    n->runAction(
        RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0))));
    // A run that takes no time could repeat endlessly within one step; exactly one run per step is
    // expected.
    steps(5);
    EXPECT_EQ(calls, 5);
}

// --- scale, rotation, opacity, colour ---------------------------------------------------

TEST_F(ActionKindsTest, ScaleAndRotate) {
    auto n = onStage(*scene);
    n->runAction(ScaleTo::create(0.5f, 2));
    steps(15);
    EXPECT_NEAR(n->getScale(), 1.5f, 1e-4);
    steps(15);
    EXPECT_FLOAT_EQ(n->getScaleY(), 2);
    // This action and the next run side by side, as they change different properties of the node.
    n->runAction(ScaleTo::create(1, 1, 3));
    n->runAction(RotateTo::create(1, 270)); // the short way: -90
    steps(60);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3);
    EXPECT_NEAR(n->getRotation(), -90, 1e-3);
    // ScaleBy multiplies the current scale, so (1, 3) becomes (2, 6). RotateBy adds the full angle
    // without wrapping: -90 + 720 = 630.
    n->runAction(ScaleBy::create(0.5f, 2));
    n->runAction(RotateBy::create(0.5f, 720));
    steps(30);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 6);
    EXPECT_NEAR(n->getRotation(), 630, 1e-3);
}

TEST_F(ActionKindsTest, FadesAndTints) {
    auto n = onStage(*scene);
    n->setOpacity(0);
    n->runAction(FadeIn::create(1));
    steps(15);
    // A quarter of 255 is 63.75, which rounds to 64.
    EXPECT_EQ(n->getOpacity(), 64);
    steps(45);
    EXPECT_EQ(n->getOpacity(), 255);
    n->runAction(Sequence::create(FadeTo::create(0.5f, 100), FadeOut::create(0.5f)));
    steps(30);
    EXPECT_EQ(n->getOpacity(), 100);
    steps(30);
    EXPECT_EQ(n->getOpacity(), 0);
    n->runAction(TintTo::create(1, 0, 100, 200));
    steps(15);
    // A quarter of the way from white: 255 - 63.75 = 191.25, 255 - 38.75 = 216.25 and 255 - 13.75
    // = 241.25, each rounded.
    EXPECT_EQ(n->getColor(), (Color3B{191, 216, 241}));
    steps(45);
    EXPECT_EQ(n->getColor(), (Color3B{0, 100, 200}));
    n->runAction(TintBy::create(1, 100, 200, -250));
    steps(60);
    // Channels are clamped to 0..255: 100 + 200 stops at 255 and 200 - 250 stops at 0.
    EXPECT_EQ(n->getColor(), (Color3B{100, 255, 0}));
}

struct BlinkCase {
    // Counted from the start of the blink. The table must be in ascending order, since the loop
    // steps by the difference between rows.
    int step;
    bool visible;
};

TEST_F(ActionKindsTest, BlinkHidesFirstHalfOfEachSliceAndRestoresAtTheEnd) {
    // Two blinks in 1 s make slices of 30 steps. Step 10 is in the hidden half of the first slice,
    // 20 in its visible half, and 31 in the hidden half of the second.
    const BlinkCase table[] = {{10, false}, {20, true}, {31, false}, {50, true}, {59, true}, {60, true}};
    auto n = onStage(*scene);
    n->runAction(Blink::create(1, 2));
    int at = 0;
    for (const BlinkCase& c : table) {
        steps(c.step - at);
        at = c.step;
        EXPECT_EQ(n->isVisible(), c.visible) << "step " << c.step;
    }
    n->setVisible(false);
    n->runAction(Blink::create(0.5f, 1));
    // Step 20 of 30 is in the visible half, so the blink shows even a node that was hidden when it
    // began.
    steps(20);
    EXPECT_TRUE(n->isVisible());
    steps(10);
    EXPECT_FALSE(n->isVisible()); // hidden before, hidden after
}

TEST_F(ActionKindsTest, BlinkStoppedEarlyRestoresVisibility) {
    auto n = onStage(*scene);
    n->runAction(Blink::create(1, 2))->setTag(3);
    steps(5);
    EXPECT_FALSE(n->isVisible());
    n->stopActionByTag(3);
    // No step lies between the stop and this check: stopping restores the visibility at once.
    EXPECT_TRUE(n->isVisible());
}

// --- instants and composition ------------------------------------------------------------

TEST_F(ActionKindsTest, ShowHideAndCallFuncNInOneStep) {
    auto n = onStage(*scene);
    Node* seen = nullptr;
    // Both actions take no time, so a single step runs them both.
    n->runAction(Sequence::create(Hide::create(), CallFuncN::create([&](Node* t) { seen = t; })));
    steps(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(seen, n.get());
    n->runAction(Sequence::create(DelayTime::create(0.05f), Show::create()));
    steps(2);
    EXPECT_FALSE(n->isVisible());
    steps(1);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionKindsTest, RemoveSelfAfterAFadeReleasesTheNodeAtTheEndOfTheStep) {
    auto n = onStage(*scene);
    std::vector<std::string> log;
    n->runAction(Sequence::create(FadeOut::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { log.push_back("after"); })));
    // From here the test holds no reference. The raw pointer is good only until the fade ends on
    // step 6, so the later checks go through the scene.
    Node* raw = n.get();
    n.reset();
    steps(5);
    EXPECT_EQ(raw->getParent(), scene.get());
    steps(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(log.empty()); // the clean-up stopped the rest of the sequence
}

TEST_F(ActionKindsTest, CallbackRemovingTheParentWithCleanupIsSafe) {
    auto parent = onStage(*scene);
    auto child = Node::create();
    parent->addChild(child);
    Node* rawParent = parent.get();
    int calls = 0;
    // The raw parent pointer is captured by value because the owning pointer is reset before the
    // callback runs.
    child->runAction(Sequence::create(CallFunc::create([&, rawParent] {
                                          ++calls;
                                          rawParent->removeFromParent(true);
                                      }),
                                      MoveBy::create(1, {10, 0})));
    // Gives the parent a running action too, so the removal has to stop actions on both nodes
    // while the child's is being executed.
    parent->runAction(MoveBy::create(1, {5, 0}));
    child.reset();
    parent.reset();
    steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionKindsTest, SpawnRunsTogetherAndEndsWithTheLongest) {
    auto n = onStage(*scene);
    n->runAction(Spawn::create(MoveBy::create(1, {60, 0}), FadeTo::create(0.5f, 0)));
    steps(30);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    // The fade is done, but the spawn counts as one action and lasts as long as its 1 s move.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    steps(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionKindsTest, SequenceFromVectorSkipsNullsAndCallbacksRunExactlyOnce) {
    auto n = onStage(*scene);
    int a = 0, b = 0;
    // The null entry must neither break the sequence nor add to its duration.
    std::vector<RefPtr<FiniteTimeAction>> list{CallFunc::create([&] { ++a; }), nullptr,
                                               DelayTime::create(0.5f), CallFunc::create([&] { ++b; })};
    auto seq = Sequence::create(list);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.5f);
    n->runAction(seq);
    // Runs far past the 0.5 s end, so a callback fired again after finishing would show up.
    steps(120);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(ActionKindsTest, NestedSequencesCarryLeftoverThroughRepeat) {
    auto n = onStage(*scene);
    // Four runs of 0.025 s, each starting with the leftover of the one before: 0.1 s in
    // all, which is 6 steps. Without the carry each run would take 2 steps (8 in all).
    n->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.025f, {1, 0}), DelayTime::create(0.0f)), 4));
    steps(5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    steps(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 4);
}

TEST_F(ActionKindsTest, ClonesStartFresh) {
    auto n = onStage(*scene);
    // The prototype itself is never run. Both clones start from the same position and write the
    // same values in each step, so the node ends at (10, 10) and not at (20, 20).
    RefPtr<Action> proto = Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10}));
    n->runAction(proto->clone());
    n->runAction(proto->clone());
    steps(60);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    EXPECT_FLOAT_EQ(n->getPositionY(), 10);
}

} // namespace
} // namespace eng::test
