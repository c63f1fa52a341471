/*
 * Moves a node in a straight line from where it stands at the start.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    RefPtr<MoveBy> a(new MoveBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from start_ each time, so rounding errors do not pile up over the steps.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

} // namespace eng
