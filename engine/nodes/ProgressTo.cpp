/*
 * Moves the target's percentage in a straight line from a value captured at the start to a fixed
 * end.
 */
#include "engine/nodes/ProgressTo.h"

#include "engine/nodes/ProgressTimer.h"

namespace eng {

RefPtr<ProgressTo> ProgressTo::create(float duration, float percent) {
    RefPtr<ProgressTo> a(new ProgressTo());
    a->initWithDuration(duration);
    a->to_ = percent;
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Reading it here and not in create lets the action continue from wherever earlier changes
    // left the timer.
    from_ = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

} // namespace eng
