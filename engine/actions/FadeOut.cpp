/*
 * Fades to opacity 0 by fixing the inherited end value; the reverse is an equally long FadeIn.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace eng {

RefPtr<FadeOut> FadeOut::create(float duration) {
    RefPtr<FadeOut> a(new FadeOut());
    a->initWithDuration(duration);
    a->to_ = 0;
    return a;
}

RefPtr<FiniteTimeAction> FadeOut::reverse() const { return FadeIn::create(duration_); }

} // namespace eng
