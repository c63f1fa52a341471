/*
 * Parses atlas text and checks the pages, the regions and the texture coordinates derived from
 * them. Coordinates are pixel positions divided by the page size, so they depend on the size line
 * or, when that is absent, on a later setPageSize. Region lookups go by name and give null for an
 * unknown one.
 */
#include "engine/skeleton/Atlas.h"

#include <gtest/gtest.h>

#include "Fixtures.h"

using eng::skel::Atlas;

TEST(SkeletonAtlas, ReadsPagesAndRegions) {
    auto atlas = fixtures::atlas();
    ASSERT_EQ(atlas->pages.size(), 1u);
    const auto& page = atlas->pages[0];
    EXPECT_EQ(page.file, "fixture.png");
    EXPECT_EQ(page.width, 128);
    EXPECT_EQ(page.height, 64);
    EXPECT_EQ(page.format, "RGBA8888");
    EXPECT_TRUE(page.linearFilter);
    EXPECT_FALSE(page.repeatX);
    ASSERT_EQ(atlas->regions.size(), 3u);
    const auto* arm = atlas->findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotate);
    EXPECT_EQ(arm->x, 50);
    EXPECT_EQ(arm->width, 10);
    EXPECT_EQ(arm->height, 20);
    EXPECT_EQ(arm->originalWidth, 12);
    EXPECT_EQ(arm->originalHeight, 24);
    EXPECT_EQ(arm->offsetX, 1);
    EXPECT_EQ(arm->offsetY, 2);
    // Rotated: 20 wide and 10 high on the page.
    EXPECT_FLOAT_EQ(arm->u, 50 / 128.0f);
    // The packed width is the region's height because of the rotation: 50 + 20 = 70.
    EXPECT_FLOAT_EQ(arm->u2, 70 / 128.0f);
    EXPECT_FLOAT_EQ(arm->v, 2 / 64.0f);
    EXPECT_FLOAT_EQ(arm->v2, 12 / 64.0f);
    EXPECT_EQ(atlas->findRegion("nope"), nullptr);
}

TEST(SkeletonAtlas, SeveralPagesNearestFilterAndNewerFields) {
    // Region a uses the combined bounds and offsets fields, region b the separate xy and size. The
    // blank line between them starts a new page, so b must land on page 1.
    const char* text =
        "\npage1.png\nsize: 64, 64\nfilter: Nearest, Nearest\nrepeat: xy\na\n  bounds: 1, 2, 3, 4\n"
        "  offsets: 1, 1, 5, 6\n  index: 2\n\npage2.png\nsize: 32,32\nb\n  xy: 0, 0\n  size: 32, 32\n";
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.parse(text, &error)) << error;
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_FALSE(atlas.pages[0].linearFilter);
    EXPECT_TRUE(atlas.pages[0].repeatX && atlas.pages[0].repeatY);
    const auto* a = atlas.findRegion("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->page, 0);
    EXPECT_EQ(a->height, 4);
    EXPECT_EQ(a->originalWidth, 5);
    EXPECT_EQ(a->index, 2);
    const auto* b = atlas.findRegion("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->page, 1);
    EXPECT_EQ(b->originalWidth, 32); // orig defaults to size
    EXPECT_FLOAT_EQ(b->u2, 1.0f);
}

TEST(SkeletonAtlas, RejectsTextWithoutRegions) {
    // Covers empty text, blank lines, a page with no region and a malformed line; each must fail
    // and also fill in the error.
    for (const char* text : {"", "\n\n", "page.png\nsize: 4,4\n", "garbage: : :\n"}) {
        Atlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.parse(text, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SkeletonAtlas, PagePathsAndSizesSetLater) {
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.parse("p.png\nr\n  xy: 8, 0\n  size: 8, 8\n", &error));
    EXPECT_EQ(atlas.pagePath(0, "monster"), "monster/p.png");
    EXPECT_EQ(atlas.pagePath(0, ""), "p.png");
    atlas.setPageSize(0, 16, 32);
    // The region covers x 8 to 16 and y 0 to 8, so on a 16 x 32 page u is 8 / 16 and v2 is 8 / 32.
    const auto* r = atlas.findRegion("r");
    EXPECT_FLOAT_EQ(r->u, 0.5f);
    EXPECT_FLOAT_EQ(r->u2, 1.0f);
    EXPECT_FLOAT_EQ(r->v2, 0.25f);
}
