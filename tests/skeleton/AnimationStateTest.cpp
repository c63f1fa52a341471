// Track-0 timing: completions, queued entries, events and listeners, stepped at 1/60 s.
#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"

using namespace eng::skel;

namespace {

// One frame at 60 per second, so a time in seconds times 60 gives the step at which it is due:
// 0.25 s is step 15.
constexpr float kStep = 1 / 60.0f;

// Turns each listener call into a line "step: what happened", so that a test can compare both the
// order and the timing of notices. Only run advances the step counter; a test that calls
// state.update itself leaves it at 0, and whatever setAnimation reports before the first run is
// also stamped 0.
class SkeletonState : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogQuiet(true);
        eng::setLogHook([this](const std::string& line) { logLines.push_back(line); });
        state.listeners.start = [this](TrackEntry& e) { record("start " + e.name()); };
        state.listeners.end = [this](TrackEntry& e) { record("end " + e.name()); };
        state.listeners.complete = [this](TrackEntry& e, int n) {
            record("complete " + e.name() + " " + std::to_string(n));
        };
        state.listeners.event = [this](TrackEntry&, const EventInfo& ev) {
            record("event " + ev.name + " " + std::to_string(ev.intValue) + " " + ev.stringValue);
        };
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        eng::setLogHook({});
        eng::setLogQuiet(false);
    }
    void record(std::string s) { notices.push_back(std::to_string(step) + ": " + s); }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            ++step;
            state.update(kStep);
        }
    }
    // Compares only the end of each notice, which leaves the step prefix out. "complete turn 1"
    // therefore matches at any step but does not match "complete turn 11".
    int count(const std::string& suffix) const {
        int n = 0;
        for (const auto& s : notices)
            if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        return n;
    }

    std::shared_ptr<SkeletonData> data = fixtures::skeletonData();
    // Built from data, so it has to stay declared after it.
    AnimationState state{data};
    std::vector<std::string> notices, logLines;
    int step = 0;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(SkeletonState, LoopingAnimationCompletesOncePerLoop) {
    state.setAnimation("turn", true); // 1 s
    run(59);
    EXPECT_EQ(notices, Strings({"0: start turn"}));
    run(1);
    EXPECT_EQ(notices.back(), "60: complete turn 1");
    run(180);
    EXPECT_EQ(notices, Strings({"0: start turn", "60: complete turn 1", "120: complete turn 2",
                                "180: complete turn 3", "240: complete turn 4"}));
}

TEST_F(SkeletonState, NonLoopingAnimationCompletesOnceAndHoldsItsLastPose) {
    state.setAnimation("hop", false); // 0.5 s
    run(120);
    EXPECT_EQ(notices, Strings({"0: start hop", "30: complete hop 1"}));
    EXPECT_EQ(state.getCurrent()->name(), "hop");
    Skeleton s(data);
    state.apply(s);
    // The hop moves the root with a stepped key, from 0 straight to 30 at 0.5 s, so 30 shows that
    // the last key is held long after the end.
    EXPECT_NEAR(s.bones[0].worldX, 30, 1e-5);
}

TEST_F(SkeletonState, OneLargeStepCountsEveryLoopItCovers) {
    state.setAnimation("turn", true);
    // Passes the loop ends at 1, 2 and 3 s in a single update, and each must be reported by its
    // own number.
    state.update(3.5f);
    EXPECT_EQ(count("complete turn 1"), 1);
    EXPECT_EQ(count("complete turn 3"), 1);
    EXPECT_EQ(count("complete turn 4"), 0);
}

TEST_F(SkeletonState, QueuedAnimationStartsWhenTheCurrentCompletes) {
    state.setAnimation("hop", false); // 0.5 s
    // A delay of 0 means that the entry starts when the one before it completes.
    auto walk = state.addAnimation("walk", true, 0);
    ASSERT_TRUE(walk);
    EXPECT_EQ(state.queuedCount(), 1u);
    run(29);
    EXPECT_EQ(state.getCurrent()->name(), "hop");
    run(1);
    EXPECT_EQ(state.getCurrent()->name(), "walk");
    // The order within step 30 is part of the contract: complete, end, start, then the new entry's
    // key at time 0. The event line ends in a space because the step event has an empty string
    // value.
    EXPECT_EQ(notices, Strings({"0: start hop", "30: complete hop 1", "30: end hop", "30: start walk",
                                "30: event step 0 "}));
    // Walk's own clock starts at the hop's end: half a loop later its second step key fires.
    run(30);
    EXPECT_EQ(notices.back(), "60: event step 0 ");
    Skeleton s(data);
    state.apply(s);
    EXPECT_NEAR(s.bones[0].worldX, 30, 1e-3); // walk is 60 per second
}

TEST_F(SkeletonState, QueuedBehindALoopWaitsForTheEndOfThatLoop) {
    state.setAnimation("turn", true);
    run(20);
    state.addAnimation("hop", false, 0);
    // Queued at step 20, the hop still waits for the loop end at step 60, so step 59 shows the
    // turn.
    run(39);
    EXPECT_EQ(state.getCurrent()->name(), "turn");
    run(1);
    EXPECT_EQ(state.getCurrent()->name(), "hop");
    EXPECT_EQ(count("complete turn 1"), 1);
}

TEST_F(SkeletonState, PositiveDelayCountsFromThePreviousStart) {
    state.setAnimation("turn", true);
    state.addAnimation("hop", false, 0.25f);
    // 0.25 s is 15 steps from the start of the turn, which is cut off without reaching its loop
    // end.
    run(14);
    EXPECT_EQ(state.getCurrent()->name(), "turn");
    run(1);
    EXPECT_EQ(state.getCurrent()->name(), "hop");
}

TEST_F(SkeletonState, LeftoverTimeGoesToTheQueuedEntry) {
    state.setAnimation("hop", false);
    state.addAnimation("walk", true, 0);
    state.update(0.75f); // 0.5 s of hop, then 0.25 s of walk
    ASSERT_EQ(state.getCurrent()->name(), "walk");
    EXPECT_NEAR(state.getCurrent()->trackTime, 0.25, 1e-5);
}

TEST_F(SkeletonState, EventFiresOnceAtItsTime) {
    state.setAnimation("attack", true); // 0.5 s, hits at 0.25 and 0.4
    run(14);
    // The first key sets no values and takes the event's defaults, 3 and "bang"; the second
    // overrides them with 7 and "late".
    EXPECT_EQ(count("event hit 3 bang"), 0);
    run(1);
    EXPECT_EQ(notices.back(), "15: event hit 3 bang");
    run(9);
    EXPECT_EQ(notices.back(), "24: event hit 7 late");
    run(36); // one more loop
    EXPECT_EQ(count("event hit 3 bang"), 2);
    EXPECT_EQ(count("event hit 7 late"), 2);
}

TEST_F(SkeletonState, LargeStepsStillFireEachPassOfAKey) {
    const struct {
        float dt;
        int steps;
        int hits;
    } table[] = {
        {0.3f, 1, 1},  // jumps over the 0.25 key
        {0.45f, 1, 1}, // over both keys: one of each
        {1.3f, 1, 3},  // 0.25, 0.75, 1.25
        {0.2f, 5, 2},  // 0.25 and 0.75 among 1 s of steps
    };
    for (const auto& row : table) {
        // Count searches the whole list, so hits of the row before would be added to this one.
        notices.clear();
        state.setAnimation("attack", true);
        for (int i = 0; i < row.steps; ++i) state.update(row.dt);
        EXPECT_EQ(count("event hit 3 bang"), row.hits) << row.dt;
    }
}

TEST_F(SkeletonState, EventAtTimeZeroFiresOnTheFirstUpdateAndEachLoop) {
    state.setAnimation("walk", true);
    EXPECT_EQ(count("event step 0 "), 0);
    run(1);
    EXPECT_EQ(count("event step 0 "), 1);
    run(59);
    // 60 steps end exactly on the loop boundary, where the key at 0 of the second pass is already
    // due. Its notice must follow the completion of the first pass.
    EXPECT_EQ(count("event step 0 "), 3); // 0, 0.5, 1.0
    EXPECT_EQ(notices.back(), "60: event step 0 ");
    EXPECT_EQ(notices[notices.size() - 2], "60: complete walk 1");
}

TEST_F(SkeletonState, SetAnimationReplacesAndDropsTheQueue) {
    state.setAnimation("turn", true);
    state.addAnimation("hop", false, 0);
    run(10);
    state.setAnimation("walk", false);
    EXPECT_EQ(state.queuedCount(), 0u);
    // A replaced entry gets an end notice but no completion.
    EXPECT_EQ(notices, Strings({"0: start turn", "10: end turn", "10: start walk"}));
    // Takes the walk to its end at 1 s, where a hop left in the queue would have taken over.
    run(60);
    EXPECT_EQ(state.getCurrent()->name(), "walk");
}

TEST_F(SkeletonState, UnknownNameLogsAndKeepsTheCurrentAnimation) {
    state.setAnimation("turn", true);
    run(5);
    EXPECT_FALSE(state.setAnimation("nope", false));
    EXPECT_FALSE(state.addAnimation("nope2", false, 0));
    EXPECT_EQ(state.getCurrent()->name(), "turn");
    EXPECT_TRUE(state.getCurrent()->loop);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("nope"), std::string::npos);
}

TEST_F(SkeletonState, TimeScales) {
    state.setAnimation("turn", true);
    state.setTimeScale(2);
    // 30 steps at double speed make 1 s of track time, one full turn.
    run(30);
    EXPECT_EQ(count("complete turn 1"), 1);
    // The two scales multiply: 2 x 0.5 runs at normal speed, so the next loop takes 60 steps.
    state.getCurrent()->timeScale = 0.5f;
    run(60);
    EXPECT_EQ(count("complete turn 2"), 1);
    state.setTimeScale(0);
    run(100);
    EXPECT_EQ(count("complete turn 3"), 0);
    state.setTimeScale(-1); // treated as stopped: no loop end is passed twice
    run(30);
    state.setTimeScale(1);
    // Only the entry's 0.5 is left in effect, so 45 steps add 0.375 s and the track stands at
    // about 2.375 s, short of the third loop end.
    run(45);
    EXPECT_EQ(count("complete turn 3"), 0);
}

TEST_F(SkeletonState, EntryListenersRunBeforeTheStateListener) {
    auto e = state.setAnimation("hop", false);
    e->listeners.complete = [this](TrackEntry&, int n) { record("entry complete " + std::to_string(n)); };
    run(30);
    EXPECT_EQ(notices, Strings({"0: start hop", "30: entry complete 1", "30: complete hop 1"}));
}

TEST_F(SkeletonState, CompletionListenerQueuesTheNextAnimationInTime) {
    // The hurt-then-walk pattern: queue the walk when the hurt animation completes.
    auto hurt = state.setAnimation("hop", false);
    // The entry is queued from inside the completion notice, so the state has to look at its queue
    // after the listeners have run for the walk to start in the same step. The event at step 60,
    // its 0.5 s key, proves that no step was lost.
    hurt->listeners.complete = [this](TrackEntry&, int) { state.addAnimation("walk", true, 0); };
    run(30);
    EXPECT_EQ(state.getCurrent()->name(), "walk");
    EXPECT_EQ(count("start walk"), 1);
    run(30);
    EXPECT_EQ(notices.back(), "60: event step 0 ");
}

TEST_F(SkeletonState, ListenersMayReplaceTheAnimationMidUpdate) {
    state.setAnimation("attack", true);
    state.listeners.event = [this](TrackEntry&, const EventInfo& ev) {
        record("event " + ev.name);
        state.setAnimation("turn", true);
        // The assignment may destroy the lambda that is still running, so nothing it captured may
        // be used after this line.
        state.listeners.event = {}; // replaces the running listener
    };
    run(20);
    EXPECT_EQ(state.getCurrent()->name(), "turn");
    EXPECT_EQ(notices, Strings({"0: start attack", "15: event hit", "15: end attack", "15: start turn"}));
    Skeleton s(data);
    state.apply(s);
    // The turn began at step 15 and has run 5 steps by step 20: 90 degrees of setup rotation plus
    // 7.5.
    EXPECT_NEAR(s.bones[1].worldRotationX(), 90 + 90 * 5 / 60.0, 1e-3);
}

TEST_F(SkeletonState, ClearTrackEndsTheCurrentEntry) {
    state.setAnimation("turn", true);
    state.clearTrack();
    EXPECT_EQ(state.getCurrent(), nullptr);
    EXPECT_EQ(notices.back(), "0: end turn");
    run(10); // nothing to play
    Skeleton s(data);
    state.apply(s);
    // With no entry on the track, apply leaves the body at its setup rotation of 90 degrees.
    EXPECT_NEAR(s.bones[1].worldRotationX(), 90, 1e-4);
}

TEST_F(SkeletonState, AddWithNothingPlayingWaitsItsDelay) {
    state.addAnimation("turn", false, 0.5f);
    run(30);
    // The 0.5 s delay uses up the first 30 steps, so track time starts to grow only after them.
    EXPECT_NEAR(state.getCurrent()->trackTime, 0, 1e-4);
    run(30);
    EXPECT_NEAR(state.getCurrent()->trackTime, 0.5, 1e-4);
}
