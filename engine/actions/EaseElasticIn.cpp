/*
 * Remaps progress with a sine wave that grows exponentially, so the value swings around 0 before
 * it reaches 1.
 */
#include "engine/actions/EaseElasticIn.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
[[maybe_unused]] constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

RefPtr<EaseElasticIn> EaseElasticIn::create(RefPtr<ActionInterval> action, float period) {
    return makeEase<EaseElasticIn>(std::move(action), period);
}

float EaseElasticIn::ease(float t) const {
    const float p = param_ > 0 ? param_ : 0.3f;
    // At t = 0 the formula can miss 0 by up to 2^-10, so the ends bypass it.
    if (t <= 0 || t >= 1) return t;
    float s = p / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
}

} // namespace eng
