// The separating-axis test of oriented boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/OBB.h"

namespace {
// Takes half extents and the centre. Each corner is turned counter-clockwise about the origin,
// then moved to (cx, cy), so the corners stay in order around the outline at any angle.
OBB box(float cx, float cy, float hw, float hh, float degrees) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    auto at = [&](float x, float y) { return VECTOR2{cx + x * c - y * s, cy + x * s + y * c}; };
    return OBB(at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh));
}
}

TEST(ObbTest, CollisionTable) {
    struct Case {
        OBB a, b;
        bool hit;
        const char* what;
    };
    // Worked reaches: the diamond's corner lies at 23 - 14.14 = 8.86, inside the square's edge at
    // 10. Across the beam, the box at (20, 20) is 28.28 away while the half widths sum to only 2 +
    // 7.07.
    const Case cases[] = {
        {box(0, 0, 10, 10, 0), box(15, 0, 10, 10, 0), true, "overlapping squares"},
        {box(0, 0, 10, 10, 0), box(20, 0, 10, 10, 0), true, "touching edges count"},
        {box(0, 0, 10, 10, 0), box(20.5f, 0, 10, 10, 0), false, "a gap on x"},
        {box(0, 0, 10, 10, 0), box(0, -21, 10, 10, 0), false, "a gap on y"},
        // A diamond whose corner reaches past the square's edge along x only.
        {box(0, 0, 10, 10, 0), box(23, 0, 10, 10, 45), true, "corner into an edge"},
        // Axis-aligned hulls overlap, but the diagonal axis of the thin beam separates.
        {box(0, 0, 2, 40, 45), box(20, 20, 5, 5, 0), false, "thin beam beside a box"},
        {box(0, 0, 2, 40, 45), box(-10, 10, 5, 5, 0), true, "thin beam across a box"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.isCollidWithOBB(c.b), c.hit) << c.what;
        // The answer must not depend on which box is asked.
        EXPECT_EQ(c.b.isCollidWithOBB(c.a), c.hit) << c.what << " (swapped)";
    }
}

TEST(ObbTest, ProjectionKeepsMinAndMax) {
    const OBB b = box(5, 0, 2, 1, 0);
    // Onto the x axis the box spans 5 - 2 to 5 + 2; a shared end point counts as overlap, as
    // touching edges do above.
    const Projection p = b.getProjection({1, 0});
    EXPECT_FLOAT_EQ(p.min, 3);
    EXPECT_FLOAT_EQ(p.max, 7);
    EXPECT_TRUE(p.overlaps({7, 9}));
    EXPECT_FALSE(p.overlaps({7.01f, 9}));
}
