/*
 * Eases progress along half a cosine wave: 0, 0.5 and 1 keep their values while the curve flattens
 * at both ends.
 */
#include "engine/actions/EaseSineInOut.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
[[maybe_unused]] constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

RefPtr<EaseSineInOut> EaseSineInOut::create(RefPtr<ActionInterval> action) {
    return makeEase<EaseSineInOut>(std::move(action), 0);
}

float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

} // namespace eng
