/*
 * Sets the target's percentage by linear interpolation between two fixed ends, so 20 to 80 at t =
 * 0.5 gives 50; targets other than a ProgressTimer are left alone.
 */
#include "engine/nodes/ProgressFromTo.h"

#include "engine/nodes/ProgressTimer.h"

namespace eng {

RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    RefPtr<ProgressFromTo> a(new ProgressFromTo());
    a->initWithDuration(duration);
    a->from_ = fromPercent;
    a->to_ = toPercent;
    return a;
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

} // namespace eng
