/*
 * Blends the colour channels from the values read at start to the set ones, rounding to the
 * nearest whole value.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    // A falling channel works too: 200 to 100 at t = 0.25 gives 175.
    return static_cast<uint8_t>(std::lround(float(a) + (float(b) - float(a)) * t));
}
} // namespace

RefPtr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    RefPtr<TintTo> a(new TintTo());
    a->initWithDuration(duration);
    a->to_ = {r, g, b};
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_)
        target_->setColor({lerp8(from_.r, to_.r, t), lerp8(from_.g, to_.g, t), lerp8(from_.b, to_.b, t)});
}

} // namespace eng
