/*
 * Feeds frame sizes to ScreenLayout::compute and checks the design size it picks and the offsets
 * that centre a 480 x 720 area inside it.
 */
#include <gtest/gtest.h>

#include "app/ScreenLayout.h"

struct LayoutCase {
    float w, h;
    float designW, designH;
    int offsetW, offsetH;
};

class ScreenLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScreenLayoutTest, DesignSizeAndOffsets) {
    const auto& c = GetParam();
    auto layout = ScreenLayout::compute(c.w, c.h);
    EXPECT_FLOAT_EQ(layout.designWidth, c.designW);
    EXPECT_FLOAT_EQ(layout.designHeight, c.designH);
    EXPECT_EQ(layout.offsetW, c.offsetW);
    EXPECT_EQ(layout.offsetH, c.offsetH);
}

// For 768 x 1024 the height stays 720 and the width becomes 720 * 768 / 1024 = 540, so offsetW is
// (540 - 480) / 2 = 30. For 1080 x 1920 the height would be about 853 but stops at 852, giving
// (852 - 720) / 2 = 66.
INSTANTIATE_TEST_SUITE_P(Frames, ScreenLayoutTest,
                         ::testing::Values(LayoutCase{480, 800, 480, 800, 0, 40},   // tall: first branch
                                           LayoutCase{1080, 1920, 480, 852, 0, 66}, // height capped
                                           LayoutCase{768, 1024, 540, 720, 30, 0},  // wide: second branch
                                           LayoutCase{600, 600, 567, 720, 43,
                                                      0}, // width capped, 43.5 truncated
                                           LayoutCase{480, 720, 480, 720, 0, 0}, // exactly 1.5: first branch
                                           LayoutCase{0, 720, 480, 720, 0, 0})); // degenerate frame
