/*
 * Raises progress to the inverse of the rate: with rate 2, 0.25 becomes 0.5, a fast start.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
[[maybe_unused]] constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

RefPtr<EaseOut> EaseOut::create(RefPtr<ActionInterval> action, float rate) {
    return makeEase<EaseOut>(std::move(action), rate);
}

float EaseOut::ease(float t) const {
    // The fallback also keeps the division below from meeting zero.
    const float p = param_ > 0 ? param_ : 1.0f;
    return std::pow(t, 1.0f / p);
}

} // namespace eng
