#include "audio/Filter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

float Filter::process(float input, float cutoff, float rate) {
    // Two passes per sample keep the Chamberlin form stable up to a quarter of the rate.
    const float f = 2.0f * std::sin(3.14159265f * std::clamp(cutoff, 20.0f, rate * 0.24f) / (2.0f * rate));
    float high = 0;
    for (int pass = 0; pass < 2; ++pass) {
        low_ += f * band_;
        high = input - low_ - damping_ * band_;
        band_ += f * high;
    }
    switch (kind_) {
    case Kind::Low: return low_;
    case Kind::Band: return band_;
    case Kind::High: return high;
    }
    return low_;
}

} // namespace assetgen
