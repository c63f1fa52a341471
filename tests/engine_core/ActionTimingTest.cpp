/*
 * Pins down when actions start, advance and finish, counted in director steps of 1/60 s. Nodes are
 * added to the scene, given actions and stepped, either by a fixed count or through a helper that
 * steps until nothing is running. The tests follow time through sequences, where what one action
 * leaves unused goes to the next, and through pauses, timers and removal in the middle of a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"

namespace eng::test {
namespace {

using ActionTest = EngineTest;

// Returns the number of the step, counted from 1, after which the node has no actions left, or -1
// if the limit is reached first. Start the action before calling: a node without actions gives 1.
int stepsUntilDone(Node& n, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
        Director::getInstance()->step();
        if (n.getNumberOfRunningActions() == 0) return i;
    }
    return -1;
}

struct DurationCase {
    float duration;
    // The duration times 60, rounded up, and at least 1: 0.02 s is 1.2 steps and ends on step 2,
    // while a zero duration still needs one step to be applied.
    int expectedStep;
};

class ActionDurationTest : public EngineTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ActionDurationTest, FinishesOnTheFirstStepReachingItsDuration) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(GetParam().duration, {60, 0}));
    EXPECT_EQ(stepsUntilDone(*n), GetParam().expectedStep);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
}

// Durations such as 0.05 and 0.15 have no exact float value, yet must end on steps 3 and 9 and not
// one step late.
INSTANTIATE_TEST_SUITE_P(Durations, ActionDurationTest,
                         ::testing::Values(DurationCase{1.0f, 60}, DurationCase{0.5f, 30},
                                           DurationCase{0.05f, 3}, DurationCase{0.9f, 54},
                                           DurationCase{0.15f, 9}, DurationCase{0.02f, 2},
                                           DurationCase{0.0f, 1}, DurationCase{3.0f, 180}));

TEST_F(ActionTest, MoveToInterpolatesFromPositionAtStart) {
    auto n = Node::create();
    n->setPosition(10, 10);
    scene->addChild(n);
    n->runAction(MoveTo::create(1.0f, {70, 130}));
    steps(30);
    // Half way from (10, 10) to (70, 130): 10 + 60 / 2 = 40 and 10 + 120 / 2 = 70.
    EXPECT_NEAR(n->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 70, 1e-3);
    steps(30);
    EXPECT_EQ(n->getPosition(), (Vec2{70, 130}));
}

TEST_F(ActionTest, SequencePassesLeftoverOnAndRunsCallbacksOnceInTheFinishingStep) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<unsigned long> calls;
    // Adds 1 because the step in progress is not yet in the total when callbacks run.
    auto mark = [&] { calls.push_back(Director::getInstance()->getTotalSteps() + 1); };
    n->runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create(mark),
                                  MoveBy::create(1.0f, {100, 0}), CallFunc::create(mark)));
    // 0.02 s ends on step 2 with 1/60 - 0.02/... leftover; the move gets it; total 1.02 s.
    EXPECT_EQ(stepsUntilDone(*n), 62);
    // 1.02 s is 61.2 steps, so the move and the second callback both finish in step 62.
    EXPECT_EQ(calls, (std::vector<unsigned long>{2, 62}));
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionTest, SequenceLeftoverPositionsTheNextAction) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.01f), MoveBy::create(1.0f, {600, 0})));
    steps(1); // 1/60 s: 0.01 s of delay, 1/150 s into the move
    // 600 * (0.016667 - 0.01) gives x = 4. Dropping the leftover would leave the node at 0.
    EXPECT_NEAR(n->getPositionX(), 600.0f * (1.0f / 60 - 0.01f), 1e-3);
}

TEST_F(ActionTest, ActionStartedInsideAStepMovesFromTheNextStep) {
    auto n = Node::create();
    scene->addChild(n);
    n->scheduleOnce([&](float) { n->runAction(MoveBy::create(0.05f, {3, 0})); }, 0.05f, "start");
    steps(3); // the timer fires on step 3 and starts the move
    EXPECT_EQ(n->getPositionX(), 0);
    steps(1);
    // The first of the three steps of the 0.05 s move: one third of 3 points.
    EXPECT_NEAR(n->getPositionX(), 1, 1e-4);
    steps(2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, CallbackRemovingItsTargetWithCleanupKeepsItAliveForTheStep) {
    auto n = Node::create();
    scene->addChild(n);
    Node* raw = n.get();
    // Leaves the scene and the running action as owners, so the removal inside the callback drops
    // the scene's hold while the sequence is still executing.
    n.reset();
    bool after = false;
    raw->runAction(Sequence::create(CallFunc::create([raw] { raw->removeFromParent(true); }),
                                    CallFunc::create([&] { after = true; })));
    steps(1);
    EXPECT_FALSE(after); // stopped by the clean-up
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, PausedDirectorFreezesActionsAndOffStageNodesWait) {
    auto n = Node::create();
    n->runAction(MoveBy::create(0.1f, {6, 0}));
    steps(3);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    // The steps spent off stage did not count: three of the six steps have now run, giving half of
    // 6 points.
    steps(3);
    EXPECT_NEAR(n->getPositionX(), 3, 1e-4);
    Director::getInstance()->pause();
    // Steps taken while the director is paused add no action time, so the move resumes where it
    // stood.
    steps(10);
    EXPECT_NEAR(n->getPositionX(), 3, 1e-4);
    Director::getInstance()->resume();
    steps(3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 6);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto n = Node::create();
    scene->addChild(n);
    Action* a = n->runAction(DelayTime::create(5));
    a->setTag(7);
    n->runAction(DelayTime::create(5));
    EXPECT_EQ(n->getActionByTag(7), a);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    // Stops only the tagged action; the untagged delay keeps running. The pointer a is not used
    // after this.
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

} // namespace
} // namespace eng::test
