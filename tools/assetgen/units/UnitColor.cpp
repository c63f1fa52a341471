/*
 * Packs a colour into 32 bits, red highest, clamping each channel to 0..1 before rounding to
 * 0..255.
 */
#include "units/UnitColor.h"

#include <algorithm>
#include <cmath>

namespace assetgen::units {

uint32_t UnitColor::rgba() const {
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return (byte(r) << 24) | (byte(g) << 16) | (byte(b) << 8) | byte(a);
}

} // namespace assetgen::units
