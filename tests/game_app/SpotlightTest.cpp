/*
 * Checks which touches a MyClipnode lets through to the layer beneath it. The fixture puts the
 * clip node above a touch-counting layer in a running scene, and tapReachesBelow sends one tap and
 * returns how many touches arrived below. Tests move, close or end the hole and probe points just
 * inside and outside its edge.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/MyClipnode.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {
class Spotlight : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        scene = eng::Scene::create();
        below = eng::createWithInit<Below>();
        below->setTouchEnabled(true);
        scene->addChild(below);
        spot = MyClipnode::createMyClipnode();
        scene->addChild(spot);
        eng::Director::getInstance()->runWithScene(scene);
        step();
    }
    int tapReachesBelow(float x, float y) {
        int before = below->began;
        auto* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(0, {x, y});
        touches->touchEnded(0, {x, y});
        return below->began - before;
    }
    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<Below> below;
    eng::RefPtr<MyClipnode> spot;
};
} // namespace

TEST_F(Spotlight, TouchesPassOnlyInsideTheSquareAroundTheHole) {
    // A scale of 0.08 opens a square reaching about 40 units from its centre, so 39 passes and 41
    // is swallowed.
    spot->setMyStencil(0.08f, 240, 300);
    EXPECT_EQ(tapReachesBelow(240 + 39, 300), 1);
    EXPECT_EQ(tapReachesBelow(240 + 41, 300), 0);
    EXPECT_EQ(tapReachesBelow(240, 300 - 39), 1);
    EXPECT_EQ(tapReachesBelow(240, 300 + 41), 0);
}

TEST_F(Spotlight, ClosedHoleSwallowsEverythingUntilEnded) {
    spot->setMyStencil(0.0f, 240, 300);
    EXPECT_EQ(tapReachesBelow(240, 300), 0);
    EXPECT_EQ(tapReachesBelow(10, 10), 0);
    spot->endMyStencil();
    EXPECT_EQ(tapReachesBelow(10, 10), 1);
}

// The new circle starts larger and needs 36 steps to settle at 0.06. Only then does the open
// square reach about 30 units, which the taps at 29 and 31 confirm. The tag count shows that the
// old circle was removed.
TEST_F(Spotlight, SecondStencilReplacesTheFirstAndShrinksOutsideTheTutorial) {
    spot->setMyStencil(0.08f, 100, 100);
    spot->setMyStencil(0.06f, 300, 400);
    int circles = 0;
    for (auto& child : spot->getChildren()) circles += child->getTag() == MyClipnode::kStencilTag;
    EXPECT_EQ(circles, 1);
    auto* circle = spot->getChildByTag(MyClipnode::kStencilTag);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getPosition(), eng::Vec2(300, 400));
    step(36); // 0.6 s
    EXPECT_NEAR(circle->getScale(), 0.06f, 1e-5);
    EXPECT_EQ(tapReachesBelow(300 + 29, 400), 1);
    EXPECT_EQ(tapReachesBelow(300 + 31, 400), 0);
}
