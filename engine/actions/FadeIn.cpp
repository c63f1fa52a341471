/*
 * Fades to opacity 255 by fixing the inherited end value; the reverse is an equally long FadeOut.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace eng {

RefPtr<FadeIn> FadeIn::create(float duration) {
    RefPtr<FadeIn> a(new FadeIn());
    a->initWithDuration(duration);
    a->to_ = 255;
    return a;
}

RefPtr<FiniteTimeAction> FadeIn::reverse() const { return FadeOut::create(duration_); }

} // namespace eng
