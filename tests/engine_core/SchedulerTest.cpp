/*
 * Steps the director and checks when scheduled callbacks fire, in what order, and what happens
 * when they change the schedule from inside. A test puts a node on the scene, registers callbacks
 * through it or directly on the scheduler, runs some steps and compares what the callbacks
 * recorded. The expected numbers rest on a step of 1/60 s, so 1.0 s is 60 steps and 0.05 s is 3.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/scheduler/Scheduler.h"

namespace eng::test {
namespace {

using SchedulerTest = EngineTest;

struct IntervalCase {
    float interval;
    std::vector<int> expectedSteps; ///< the first calls, by step number (1-based)
};

class SchedulerIntervalTest : public EngineTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(SchedulerIntervalTest, FiresOnExactStepsWithPositiveDt) {
    const IntervalCase& c = GetParam();
    auto n = Node::create();
    scene->addChild(n);
    std::vector<int> fired;
    int step = 0;
    n->schedule(
        [&](float dt) {
            EXPECT_GT(dt, 0.0f);
            fired.push_back(step);
        },
        "t", c.interval);
    // The callback reads step by reference, so it must hold the current number before the director
    // steps. The bound of 1000 ends the loop when a timer stops firing.
    for (step = 1; fired.size() < c.expectedSteps.size() && step < 1000; ++step)
        Director::getInstance()->step();
    EXPECT_EQ(fired, c.expectedSteps);
}

// 0.02 s is 1.2 steps, so the calls fall due at 1.2, 2.4, 3.6, 4.8, 6.0 and 7.2 steps. Each lands
// on the first whole step not before that: 2, 3, 4, 5, 6 and 8. Starting afresh at each call would
// give 2, 4, 6. An interval of 0 fires on every step.
INSTANTIATE_TEST_SUITE_P(Intervals, SchedulerIntervalTest,
                         ::testing::Values(IntervalCase{0.9f, {54, 108, 162}},
                                           IntervalCase{0.05f, {3, 6, 9, 12}}, IntervalCase{1.0f, {60, 120}},
                                           IntervalCase{0.1f, {6, 12, 18}}, IntervalCase{0.0f, {1, 2, 3}},
                                           IntervalCase{0.02f, {2, 3, 4, 5, 6, 8}}));

TEST_F(SchedulerTest, DtIsTimeSinceLastCallAndRepeatAndDelayAreHonoured) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, "t", 0.5f, 2, 1.0f);
    // The calls are due at steps 60, 90 and 120; running on to 200 would expose a fourth at 150.
    steps(200);
    ASSERT_EQ(dts.size(), 3u); // first call plus two repeats
    EXPECT_NEAR(dts[0], 1.0f, 1e-4);
    EXPECT_NEAR(dts[1], 0.5f, 1e-4);
    EXPECT_NEAR(dts[2], 0.5f, 1e-4);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<unsigned long> at;
    n->scheduleOnce([&](float) { at.push_back(Director::getInstance()->getTotalSteps()); }, 1.0f, "once");
    steps(180);
    EXPECT_EQ(at, (std::vector<unsigned long>{59})); // counted before the step ends: step 60
    EXPECT_FALSE(n->isScheduled("once"));
}

// The timer is registered first yet runs last, and b runs before a although a joined the scene
// first.
TEST_F(SchedulerTest, UpdatesRunInRegistrationOrderBeforeTimers) {
    std::vector<std::string> order;
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Scheduler* s = Director::getInstance()->getScheduler();
    s->schedule([&](float) { order.push_back("timer"); }, a.get(), "t", 0);
    s->scheduleUpdate(b.get(), [&](float) { order.push_back("b"); });
    s->scheduleUpdate(a.get(), [&](float) { order.push_back("a"); });
    steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "timer"}));
}

TEST_F(SchedulerTest, UnschedulingInsideCallbacksIsSafe) {
    auto n = Node::create();
    scene->addChild(n);
    int self = 0, other = 0, later = 0;
    n->schedule(
        [&](float) {
            ++self;
            n->unschedule("self");
            // "other" is due in this same step, after "self", and must be dropped before its turn
            // comes.
            n->unschedule("other");
        },
        "self", 0);
    n->schedule([&](float) { ++other; }, "other", 0);
    steps(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
    n->schedule(
        [&](float) {
            ++later;
            n->unscheduleAllCallbacks();
        },
        "all", 0);
    // Registered after the "all" timer, to show that unscheduleAllCallbacks removes the node's
    // update as well as its timers.
    n->scheduleUpdate();
    steps(3);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isUpdateScheduled(n.get()));
}

TEST_F(SchedulerTest, TargetStaysAliveWhileItsCallbackRemovesIt) {
    auto n = Node::create();
    scene->addChild(n);
    Node* raw = n.get();
    n.reset(); // the scene holds the only reference
    bool ranToEnd = false;
    raw->schedule(
        [&, raw](float) {
            raw->removeFromParent(true);
            ranToEnd = raw->getParent() == nullptr && !raw->isRunning(); // raw still valid here
        },
        "gone", 0);
    steps(2);
    EXPECT_TRUE(ranToEnd);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The outer call comes in step 3 (0.05 s), so the inner one, despite its interval of 0, first runs
// in step 4. The 1 is added because getTotalSteps does not yet count the step in progress.
TEST_F(SchedulerTest, ScheduledInsideACallbackStartsNextStep) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<unsigned long> at;
    n->scheduleOnce(
        [&](float) {
            n->schedule([&](float) { at.push_back(Director::getInstance()->getTotalSteps() + 1); }, "inner",
                        0);
        },
        0.05f, "outer");
    steps(5);
    EXPECT_EQ(at, (std::vector<unsigned long>{4, 5}));
}

TEST_F(SchedulerTest, PausedTargetAndOffStageNodeDoNotTick) {
    auto n = Node::create();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t", 0);
    steps(3);
    EXPECT_EQ(ticks, 0); // not on stage yet
    scene->addChild(n);
    steps(2);
    EXPECT_EQ(ticks, 2);
    n->pause();
    steps(2);
    n->resume();
    steps(1);
    EXPECT_EQ(ticks, 3);
    Director::getInstance()->pause();
    steps(5);
    EXPECT_EQ(ticks, 3);
}

// 0.1 s gives the first call at step 6; from there the new 0.5 s interval counts 30 steps at a
// time, to 36 and 66.
TEST_F(SchedulerTest, ReschedulingAKeyFromItsOwnCallbackChangesItsInterval) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<unsigned long> at;
    std::function<void(float)> fn = [&](float) {
        at.push_back(Director::getInstance()->getTotalSteps() + 1);
        n->schedule(fn, "t", 0.5f); // same key: keeps its place, new interval
    };
    n->schedule(fn, "t", 0.1f);
    steps(66);
    EXPECT_EQ(at, (std::vector<unsigned long>{6, 36, 66}));
}

TEST_F(SchedulerTest, OnceScheduledAgainFromItsCallbackRunsAgain) {
    auto n = Node::create();
    scene->addChild(n);
    int calls = 0;
    std::function<void(float)> fn = [&](float) {
        // The key is scheduled again while its own one-shot call is still running, so clearing
        // that key after the call must not remove the new entry. Three calls of 3 steps each fit
        // in the 20 steps.
        if (++calls < 3) n->scheduleOnce(fn, 0.05f, "again");
    };
    n->scheduleOnce(fn, 0.05f, "again");
    steps(20);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(n->isScheduled("again"));
}

} // namespace
} // namespace eng::test
