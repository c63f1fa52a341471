/*
 * Reads the rotation at start, reduces both angles modulo 360 and interpolates by their adjusted
 * difference.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    RefPtr<RotateTo> a(new RotateTo());
    a->initWithDuration(duration);
    a->end_ = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(end_, 360.0f) - start_;
    if (delta_ > 180) delta_ -= 360;
    // From 350 to 10 the difference is -340; adding 360 turns the target +20 instead.
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

} // namespace eng
