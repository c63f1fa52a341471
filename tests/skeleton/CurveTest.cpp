/*
 * Compares the engine's easing curves with the exact cubic Bezier and checks the linear, stepped
 * and clamped cases.
 */
#include "engine/skeleton/Curve.h"

#include <gtest/gtest.h>

using eng::skel::Curve;

namespace {

// One coordinate of a cubic Bezier whose end points are 0 and 1, which leaves only three terms.
double coord(double s, double c1, double c2) {
    double u = 1 - s;
    return 3 * u * u * s * c1 + 3 * u * s * s * c2 + s * s * s;
}

struct Handles {
    float cx1, cy1, cx2, cy2;
};

} // namespace

TEST(SkeletonCurve, BezierFollowsTheParametricCurve) {
    const Handles table[] = {{0.25f, 0.1f, 0.25f, 1},   {0, 0, 1, 1}, {0.42f, 0, 0.58f, 1},
                             {0.9f, -0.4f, 0.1f, 1.5f}, {0, 1, 0, 1}, {1, 0, 1, 0}};
    for (const auto& h : table) {
        Curve c = Curve::bezier(h.cx1, h.cy1, h.cx2, h.cy2);
        for (double s = 0.05; s < 1; s += 0.1) {
            // The same s yields a time and its exact progress, so no equation needs solving to get
            // the expected value.
            float x = float(coord(s, h.cx1, h.cx2));
            EXPECT_NEAR(c.apply(x), coord(s, h.cy1, h.cy2), 2e-4) << h.cx1 << "," << h.cy1 << " s=" << s;
        }
        EXPECT_FLOAT_EQ(c.apply(0), 0);
        EXPECT_FLOAT_EQ(c.apply(1), 1);
    }
}

TEST(SkeletonCurve, LinearAndStepped) {
    for (float p : {0.0f, 0.3f, 0.99f}) {
        EXPECT_FLOAT_EQ(Curve::linear().apply(p), p);
        EXPECT_FLOAT_EQ(Curve::stepped().apply(p), 0);
    }
}

TEST(SkeletonCurve, HandlesOutsideTheSegmentAreClampedInTime) {
    // Clamping the handle times to 0 and 1 keeps time from running backwards, so each time has one
    // value.
    Curve c = Curve::bezier(-2, 0, 3, 1);
    EXPECT_FLOAT_EQ(c.cx1, 0);
    EXPECT_FLOAT_EQ(c.cx2, 1);
    float prev = 0;
    for (float p = 0.05f; p < 1; p += 0.05f) {
        float v = c.apply(p);
        EXPECT_GE(v, prev - 1e-6f);
        prev = v;
    }
}
