#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"

namespace eng::test {
namespace {

using ActionManagerTest = EngineTest;

// Each node logs its index every step; removing most of them (enough to compact the
// manager's storage) must keep the survivors in their original order.
TEST_F(ActionManagerTest, OrderSurvivesMassRemovalAndCompaction) {
    std::vector<int> order;
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 300; ++i) {
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(1.0f / 60), CallFunc::create([&order, i] { order.push_back(i); }))));
        nodes.push_back(n);
    }
    steps(1);
    for (int i = 0; i < 300; ++i)
        if (i % 10 != 3) nodes[i]->removeFromParent(true);
    order.clear();
    steps(1);
    std::vector<int> expected;
    for (int i = 3; i < 300; i += 10) expected.push_back(i);
    EXPECT_EQ(order, expected);
    auto late = Node::create();
    scene->addChild(late);
    late->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.0f / 60), CallFunc::create([&order] { order.push_back(-1); }))));
    order.clear();
    steps(1);
    expected.push_back(-1);
    EXPECT_EQ(order, expected);
}

TEST_F(ActionManagerTest, StoppingAnotherTargetsActionMidStepIsSafe) {
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Action* bMove = nullptr;
    a->runAction(CallFunc::create([&] { // a got its action first, so it runs first
        b->stopAction(bMove);
        b->runAction(MoveBy::create(1, {0, 60}));
    }));
    bMove = b->runAction(MoveBy::create(1, {60, 0}));
    steps(1);
    EXPECT_EQ(b->getPositionX(), 0); // stopped before its turn in the same step
    EXPECT_EQ(b->getPositionY(), 0); // started during the step: moves from the next one
    steps(1);
    EXPECT_NEAR(b->getPositionY(), 1, 1e-4);
}

TEST_F(ActionManagerTest, RunningActionHoldsItsTargetAndCleanupReleasesIt) {
    auto n = Node::create();
    n->runAction(MoveBy::create(10, {1, 0}));
    EXPECT_EQ(n->referenceCount(), 2); // ours and the action manager's
    n->stopAllActions();
    EXPECT_EQ(n->referenceCount(), 1);
}

TEST_F(ActionManagerTest, PausedTargetKeepsNewActionsPaused) {
    auto n = Node::create();
    scene->addChild(n);
    n->pause();
    n->runAction(MoveBy::create(0.05f, {3, 0}));
    steps(5);
    EXPECT_EQ(n->getPositionX(), 0);
    n->resume();
    steps(3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 3);
}

} // namespace
} // namespace eng::test
