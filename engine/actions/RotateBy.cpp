/*
 * Adds a fixed angle to the rotation read at start, so update sets absolute values and rounding
 * errors do not build up.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    RefPtr<RotateBy> a(new RotateBy());
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

} // namespace eng
