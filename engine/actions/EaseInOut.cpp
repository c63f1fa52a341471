/*
 * Applies a power curve to each half of the progress, the second mirroring the first.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
[[maybe_unused]] constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

RefPtr<EaseInOut> EaseInOut::create(RefPtr<ActionInterval> action, float rate) {
    return makeEase<EaseInOut>(std::move(action), rate);
}

float EaseInOut::ease(float t) const {
    const float p = param_ > 0 ? param_ : 1.0f;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, p);
    // With rate 2, t = 0.75 arrives here as 1.5 and gives 1 - 0.5 * 0.25 = 0.875.
    return 1.0f - 0.5f * std::pow(2 - t, p);
}

} // namespace eng
