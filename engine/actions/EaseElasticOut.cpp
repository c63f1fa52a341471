/*
 * Remaps progress so that it shoots past 1 and settles there in an exponentially fading sine wave.
 */
#include "engine/actions/EaseElasticOut.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
[[maybe_unused]] constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

RefPtr<EaseElasticOut> EaseElasticOut::create(RefPtr<ActionInterval> action, float period) {
    return makeEase<EaseElasticOut>(std::move(action), period);
}

float EaseElasticOut::ease(float t) const {
    const float p = param_ > 0 ? param_ : 0.3f;
    // At t = 1 the wave may still be off by up to 2^-10; returning t makes the end exact.
    if (t <= 0 || t >= 1) return t;
    float s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}

} // namespace eng
