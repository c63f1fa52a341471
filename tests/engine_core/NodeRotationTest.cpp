// The node transform's own sine and cosine: close to the double-precision functions over
// many turns, exact at quarter turns, harmless on huge or NaN angles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/scene/Node.h"

namespace eng::test {
namespace {

// A unit node at the origin with anchor (0, 0): its transform's a and b are cos and -sin.
AffineTransform turned(float degrees) {
    auto n = Node::create();
    n->setRotation(degrees);
    return n->getNodeToParentTransform();
}

TEST(NodeRotationTest, SineAndCosineFollowTheAngleWithinAFewUlps) {
    double worst = 0;
    for (int i = -20000; i <= 20000; ++i) {
        float deg = float(i) * 0.0371f; // about -742 .. 742 degrees, irregular steps
        AffineTransform t = turned(deg);
        double rad = double(deg) * std::numbers::pi / 180.0;
        worst = std::max({worst, std::abs(t.a - std::cos(rad)), std::abs(t.b + std::sin(rad)),
                          std::abs(t.c - std::sin(rad)), std::abs(t.d - std::cos(rad))});
    }
    // Float has 6e-8 resolution near 1; the reduction to a quarter turn adds about as much.
    EXPECT_LT(worst, 3e-7);
}

TEST(NodeRotationTest, QuarterTurnsAreExact) {
    struct Case {
        float degrees, cos, sin;
    };
    for (Case c : {Case{0, 1, 0}, Case{90, 0, 1}, Case{180, -1, 0}, Case{270, 0, -1}, Case{360, 1, 0},
                   Case{-90, 0, -1}, Case{-180, -1, 0}, Case{-270, 0, 1}, Case{450, 0, 1}, Case{-450, 0, -1},
                   Case{3600, 1, 0}, Case{-7290, 0, -1}}) {
        AffineTransform t = turned(c.degrees);
        EXPECT_EQ(t.a, c.cos) << c.degrees;
        EXPECT_EQ(t.c, c.sin) << c.degrees;
        EXPECT_EQ(t.d, c.cos) << c.degrees;
        EXPECT_EQ(-t.b, c.sin) << c.degrees;
    }
}

TEST(NodeRotationTest, HugeAndNanAnglesGiveAFiniteTransform) {
    for (float deg : {1e7f, -1e7f, 3.0e38f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        AffineTransform t = turned(deg);
        EXPECT_TRUE(std::isfinite(t.a) && std::isfinite(t.b)) << deg;
        EXPECT_NEAR(t.a * t.a + t.b * t.b, 1.0f, 1e-5f) << deg;
    }
    // A whole number of turns far out still lands on the unturned node.
    AffineTransform t = turned(360.0f * 40000.0f);
    EXPECT_EQ(t.a, 1.0f);
    EXPECT_EQ(t.b, 0.0f);
}

} // namespace
} // namespace eng::test
