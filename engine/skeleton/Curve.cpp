#include "engine/skeleton/Curve.h"

#include <algorithm>
#include <cmath>

namespace eng::skel {
namespace {

// One coordinate of the cubic with end points 0 and 1 and control values c1, c2.
float cubic(float t, float c1, float c2) {
    float u = 1 - t;
    return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
}

float cubicSlope(float t, float c1, float c2) {
    float u = 1 - t;
    return 3 * u * u * c1 + 6 * u * t * (c2 - c1) + 3 * t * t * (1 - c2);
}

// x(t) is monotonic because the control x values lie in [0, 1]. Newton converges in a few
// steps for ordinary handles; bisection covers the flat ends where the slope vanishes.
float solveT(float x, float c1, float c2) {
    float t = x;
    for (int i = 0; i < 8; ++i) {
        float err = cubic(t, c1, c2) - x;
        if (std::fabs(err) < 2e-6f) return t;
        float slope = cubicSlope(t, c1, c2);
        if (std::fabs(slope) < 1e-4f) break;
        t = std::clamp(t - err / slope, 0.0f, 1.0f);
    }
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        t = 0.5f * (lo + hi);
        (cubic(t, c1, c2) < x ? lo : hi) = t;
    }
    return 0.5f * (lo + hi);
}

} // namespace

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    return {Type::Bezier, std::clamp(cx1, 0.0f, 1.0f), cy1, std::clamp(cx2, 0.0f, 1.0f), cy2};
}

float Curve::apply(float p) const {
    switch (type) {
    case Type::Stepped: return 0;
    case Type::Linear: return p;
    case Type::Bezier: break;
    }
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    return cubic(solveT(p, cx1, cx2), cy1, cy2);
}

} // namespace eng::skel
