/*
 * Moves a node along a cubic Bézier curve. Starting the action records the node's position; each
 * update evaluates the curve separately for x and y, from a first point of zero, and adds the
 * result to that position.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace eng {
namespace {
float cubic(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}
} // namespace

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    RefPtr<BezierBy> a(new BezierBy());
    a->initWithDuration(duration);
    a->config_ = config;
    return a;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    relative_ = config_;
}

void BezierBy::update(float t) {
    if (!target_) return;
    const BezierConfig& c = relative_;
    float x = cubic(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
    float y = cubic(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}

RefPtr<FiniteTimeAction> BezierBy::reverse() const {
    const BezierConfig& c = config_;
    // Seen from the old end, the control points swap places and everything shifts by -endPosition:
    // on one axis, points 1 and 2 with end 3 become -1 and -2 with end -3.
    BezierConfig r{c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition, -c.endPosition};
    return create(duration_, r);
}

} // namespace eng
