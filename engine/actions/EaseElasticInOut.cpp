/*
 * Joins two half-size elastic curves: swings that grow up to the midpoint and swings that die away
 * after it.
 */
#include "engine/actions/EaseElasticInOut.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
[[maybe_unused]] constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

RefPtr<EaseElasticInOut> EaseElasticInOut::create(RefPtr<ActionInterval> action, float period) {
    return makeEase<EaseElasticInOut>(std::move(action), period);
}

float EaseElasticInOut::ease(float t) const {
    const float p = param_ > 0 ? param_ : 0.3f;
    if (t <= 0 || t >= 1) return t;
    float s = p / 4;
    // Maps 0..1 to -1..1, so the sign picks the half; at t = 0.5 both formulas meet at 0.5.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5f + 1;
}

} // namespace eng
