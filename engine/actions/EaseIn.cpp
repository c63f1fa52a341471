/*
 * Raises progress to the power of the rate, so rates above 1 start slowly.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
[[maybe_unused]] constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

RefPtr<EaseIn> EaseIn::create(RefPtr<ActionInterval> action, float rate) {
    return makeEase<EaseIn>(std::move(action), rate);
}

float EaseIn::ease(float t) const {
    // A rate of 0 would make every result 1, so non-positive rates act as linear.
    const float p = param_ > 0 ? param_ : 1.0f;
    return std::pow(t, p);
}

} // namespace eng
