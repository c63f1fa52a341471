/*
 * Cuts a circular hole into a dim veil and keeps the veil's touch rectangle in line with it.
 * setMyStencil registers the veil, replaces the old circle, picks its animation from the live
 * battle's tutorial step and sets the touch square. endMyStencil only takes the veil off the touch
 * dispatcher, so the circle stays until the next setMyStencil.
 */
#include "app/MyClipnode.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "app/BattleTutorialLink.h"
#include "app/Globals.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/DrawNode.h"
#include "engine/scene/Director.h"

namespace {
constexpr eng::Color4F kYellow{1, 1, 0, 1};

// Places 100 points 3.6 degrees apart, starting at (0, radius); point 25, at 90 degrees, is
// (radius, 0).
eng::RefPtr<eng::DrawNode> circleStencil(float radius) {
    std::vector<eng::Vec2> points;
    for (int i = 0; i < 100; ++i) {
        float theta = float(i) * 3.6f * std::numbers::pi_v<float> / 180.0f;
        points.push_back({radius * std::sin(theta), radius * std::cos(theta)});
    }
    auto node = eng::DrawNode::create();
    node->drawPolygon(points, kYellow, 0, kYellow);
    return node;
}
} // namespace

eng::RefPtr<MyClipnode> MyClipnode::createMyClipnode() { return eng::createWithInit<MyClipnode>(); }

bool MyClipnode::init() {
    // Clipping needs a stencil from the start; this triangle serves until setMyStencil puts a
    // circle in its place.
    auto stencil = eng::DrawNode::create();
    stencil->drawTriangle({-100, -100}, {100, -100}, {0, 0}, kYellow);
    stencil->setPosition(0, 0);
    if (!eng::ClippingNode::init(stencil)) return false;
    setInverted(true);
    setAlphaThreshold(1);
    // Created here but not yet registered for touches; registerMask does that and relies on mask_
    // being set.
    mask_ = MyMaskTouchLayer::create();
    if (!mask_) return false;
    addChild(mask_);
    return true;
}

void MyClipnode::registerMask(int priority) {
    mask_->takeTouches(priority);
    maskPriority_ = priority;
}

// Level index 0 picks the animation by tutorial step; elsewhere the circle shrinks without showing
// the hand. A null result means no animation.
eng::RefPtr<eng::FiniteTimeAction> MyClipnode::shrinkAction(float scale) {
    auto* battle = BattleTutorialLink::live();
    // Looks the battle up again when the shrink ends, since the one found above may be gone by
    // then.
    auto showHand = eng::CallFunc::create([] {
        if (auto* live = BattleTutorialLink::live()) live->showToturialHand();
    });
    if (battle && battle->tutorialLevelIndex() == 0) {
        switch (battle->tutorialStep()) {
        case 0:
        case 2:
        case 5:
        case 6:
        case 8: return eng::Sequence::create(eng::ScaleTo::create(0.6f, scale), showHand);
        case 1:
            return eng::Sequence::create(eng::Show::create(), eng::ScaleTo::create(0.6f, scale), showHand);
        case 3: return eng::Sequence::create(eng::ScaleTo::create(0.0f, scale), showHand);
        default: return nullptr; // other tutorial steps keep the full circle
        }
    }
    return eng::ScaleTo::create(0.6f, scale);
}

void MyClipnode::setMyStencil(float scale, float x, float y) {
    setVisible(true);
    registerMask(kMaskPriority);
    // The old circle must go first, or two children would share the tag that dumpFields looks up.
    removeChildByTag(kStencilTag);
    float radius = 500.0f * scaleNumber;
    auto circle = circleStencil(radius);
    circle->setPosition(x, y);
    circle->setTag(kStencilTag);
    setStencil(circle);
    addChild(circle);
    if (auto action = shrinkAction(scale)) circle->runAction(action);
    // The touch square has its final size at once, while the circle may still be shrinking. With
    // scaleNumber 1 and scale 0.2, the side is 2 * 500 * 0.2 = 200, from x - 100 to x + 100.
    float side = 2.0f * radius * scale;
    mask_->setTouchRect({x - side / 2, y - side / 2, side, side});
}

void MyClipnode::endMyStencil() {
    mask_->releaseTouches();
    maskPriority_ = 0;
}

void MyClipnode::dumpFields(nlohmann::json& out) const {
    eng::ClippingNode::dumpFields(out);
    out["maskPriority"] = maskPriority_;
    if (auto* circle = getChildByTag(kStencilTag))
        out["spot"] = {circle->getPositionX(), circle->getPositionY()};
}
