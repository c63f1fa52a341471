/*
 * Builds an action that only lets its duration pass.
 */
#include "engine/actions/DelayTime.h"

namespace eng {

RefPtr<DelayTime> DelayTime::create(float duration) {
    RefPtr<DelayTime> a(new DelayTime());
    a->initWithDuration(duration);
    return a;
}

} // namespace eng
