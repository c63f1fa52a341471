// The generator's drawing core checked against the engine's readers: what the encoders
// and the sheet packer write is what the game decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "TempDir.h"
#include "core/Canvas.h"
#include "core/ImageWriter.h"
#include "core/SheetPacker.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

// The generator's main program defines this; the tests link the core without it.
namespace assetgen {
// Makes the missing parent directories so an encoder can open its file: "a/straight.png" creates
// "a" under ctx.out. A directory that already exists is not an error.
std::filesystem::path prepare(const Context& ctx, const std::string& relative) {
    auto path = ctx.out / relative;
    std::filesystem::create_directories(path.parent_path());
    return path;
}
} // namespace assetgen

namespace {
using assetgen::Canvas;
using assetgen::Rgba;

// Points the generator's output and the engine's resource root at one temporary directory, so a
// relative name means the same file to the writer and the reader.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine's singletons outlive a single test, so leftovers are cleared before the new
        // root is set as well as afterwards.
        purge();
        eng::FileUtils::getInstance()->reset();
        eng::FileUtils::getInstance()->setResourceRoot(dir.path());
        ctx.out = dir.path();
        ctx.source = dir.path();
    }
    void TearDown() override {
        purge();
        eng::FileUtils::getInstance()->reset();
    }
    static void purge() {
        eng::Director::reset();
        eng::SpriteFrameCache::getInstance()->removeAll();
        eng::TextureCache::getInstance()->removeAll();
    }
    // Reads and decodes the file directly, without the texture cache, so the checks see what is on
    // disk.
    eng::Image decode(const std::string& name) const {
        return eng::ImageDecoder::decode(eng::FileUtils::getInstance()->getDataFromFile(name), name);
    }
    TempDir dir;
    assetgen::Context ctx;
};

// Rows follow one another at four bytes a pixel: in a 4x2 image, pixel (3, 1) starts at byte (1 *
// 4 + 3) * 4 = 28, the last pixel. Coordinates are not checked, and the pointer is good only while
// the image lives.
const uint8_t* pixel(const eng::Image& image, int x, int y) {
    return &image.pixels[(size_t(y) * image.width + x) * 4];
}

TEST_F(CoreTest, PngKeepsStraightAlpha) {
    // Cairo works premultiplied; the file must hold the colour itself, not colour x alpha.
    Canvas c(4, 2);
    // The left half is half transparent and the right half opaque, so one file covers both cases.
    c.rect(0, 0, 2, 2).fill(Rgba::hex(0xff8000, 0.5));
    c.rect(2, 0, 2, 2).fill(Rgba::hex(0x20c040, 1.0));
    ASSERT_TRUE(c.savePng(ctx, "a/straight.png"));
    eng::Image image = decode("a/straight.png");
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    ASSERT_FALSE(image.pixels.empty());
    // The decoder premultiplies once: straight (255, 128, 0, 128) in the file comes back as
    // (128, 64, 0, 128); a file that already held premultiplied values would give (64, 32).
    const uint8_t* half = pixel(image, 0, 0);
    const uint8_t* full = pixel(image, 3, 1);
    // Half of 255 is 127.5 and may round either way, hence the tolerance of 1. Green is rounded
    // once as alpha-scaled colour and again on the way back, so it gets 2. Blue is zero, which no
    // scaling changes, and is compared exactly.
    EXPECT_NEAR(half[0], 128, 1);
    EXPECT_NEAR(half[1], 64, 2);
    EXPECT_EQ(half[2], 0);
    EXPECT_NEAR(half[3], 128, 1);
    // At full alpha premultiplying changes nothing, so the drawn colour itself comes back.
    EXPECT_NEAR(full[0], 0x20, 1);
    EXPECT_NEAR(full[1], 0xc0, 1);
    EXPECT_NEAR(full[2], 0x40, 1);
    EXPECT_EQ(full[3], 255);
}

TEST_F(CoreTest, JpegDecodesOpaqueAtItsSize) {
    Canvas c(48, 32);
    c.paint(Rgba::hex(0x3fa9e0));
    ASSERT_TRUE(c.saveJpeg(ctx, "b/sky.jpg", 90));
    eng::Image image = decode("b/sky.jpg");
    ASSERT_EQ(image.width, 48);
    ASSERT_EQ(image.height, 32);
    const uint8_t* p = pixel(image, 20, 10);
    // JPEG is lossy even on a flat colour, so the channels may drift by up to 4. The format stores
    // no alpha, so the decoder has to supply exactly 255.
    EXPECT_NEAR(p[0], 0x3f, 4);
    EXPECT_NEAR(p[1], 0xa9, 4);
    EXPECT_NEAR(p[2], 0xe0, 4);
    EXPECT_EQ(p[3], 255);
}

TEST_F(CoreTest, EncodersWriteTheSameBytesTwice) {
    Canvas c(64, 64);
    // Curves, an outline, a body paint and text give the encoders more varied pixels than a flat
    // fill would.
    c.circle(32, 32, 20).fillOutlined(assetgen::Paint::body(Rgba::hex(0xf0483e), 12, 12, 40, 40));
    c.text("Go", 32, 32, Canvas::TextStyle{});
    // Saving one canvas twice shows two things: the output carries nothing that varies between
    // runs of the encoder, and saving leaves the canvas as it was.
    ASSERT_TRUE(c.savePng(ctx, "one.png"));
    ASSERT_TRUE(c.savePng(ctx, "two.png"));
    ASSERT_TRUE(c.saveJpeg(ctx, "one.jpg"));
    ASSERT_TRUE(c.saveJpeg(ctx, "two.jpg"));
    auto* files = eng::FileUtils::getInstance();
    EXPECT_EQ(files->getDataFromFile("one.png"), files->getDataFromFile("two.png"));
    EXPECT_EQ(files->getDataFromFile("one.jpg"), files->getDataFromFile("two.jpg"));
}

Canvas filled(int w, int h, uint32_t rgb) {
    Canvas c(w, h);
    c.paint(Rgba::hex(rgb));
    return c;
}

TEST_F(CoreTest, PackedFramesAreDisjointAndReadBackByTheEngine) {
    struct Item {
        const char* name;
        int w, h;
        uint32_t rgb;
    };
    // The shapes range from a long strip to a single pixel, and each has its own colour, so a
    // frame that points at another item's place shows up as a wrong colour.
    const Item items[] = {{"wide.png", 300, 20, 0xff0000},  {"tall.png", 16, 200, 0x00ff00},
                          {"square.png", 64, 64, 0x0000ff}, {"dot.png", 1, 1, 0xffffff},
                          {"mid.png", 90, 40, 0xffff00},    {"b.png", 40, 90, 0x00ffff}};
    assetgen::SheetPacker packer;
    for (auto& it : items) packer.add(it.name, filled(it.w, it.h, it.rgb));
    // Black and 8x8, so had it replaced the blue 64x64 entry, the size and colour checks below
    // would fail.
    packer.add("square.png", filled(8, 8, 0)); // a later duplicate is ignored
    auto placed = packer.write(ctx, "sheets/test");
    // Six placements for seven adds, as the duplicate gets none. This stops the test if it fails,
    // before the pairs are compared.
    ASSERT_EQ(placed.size(), std::size(items));
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            auto &a = placed[i], &b = placed[j];
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis. Sharing an edge is allowed: x 0 with width 10 and x 10 do not overlap.
            bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/test.plist"));
    eng::Image page = decode("sheets/test.png");
    ASSERT_FALSE(page.empty());
    for (auto& it : items) {
        eng::SpriteFrame* frame = cache->getSpriteFrameByName(it.name);
        ASSERT_NE(frame, nullptr) << it.name;
        eng::Rect r = frame->getRect();
        // Also catches a frame stored turned on its side, since "wide.png" would then read 20 by
        // 300.
        EXPECT_EQ(r.size.width, it.w) << it.name;
        EXPECT_EQ(r.size.height, it.h) << it.name;
        // These must be ASSERTs: pixel() does no bounds check, so a frame reaching past the page
        // would make the reads below run outside the image.
        ASSERT_LE(r.origin.x + r.size.width, page.width) << it.name;
        ASSERT_LE(r.origin.y + r.size.height, page.height) << it.name;
        // The frame's corner pixels in the page carry the frame's own colour.
        for (auto [dx, dy] : {std::pair{0, 0}, std::pair{it.w - 1, it.h - 1}}) {
            // For "wide.png" the offsets are (0, 0) and (299, 19), so a frame shifted by even one
            // pixel leaves its colour at one corner, unless its neighbour matches. For the 1x1
            // "dot.png" both are the same pixel.
            const uint8_t* p = pixel(page, int(r.origin.x) + dx, int(r.origin.y) + dy);
            // Exact equality works because PNG is lossless and the fills are opaque: 0xffff00 must
            // read 255, 255, 0.
            EXPECT_EQ(p[0], (it.rgb >> 16) & 0xff) << it.name;
            EXPECT_EQ(p[1], (it.rgb >> 8) & 0xff) << it.name;
            EXPECT_EQ(p[2], it.rgb & 0xff) << it.name;
            EXPECT_EQ(p[3], 255) << it.name;
        }
    }
}

TEST_F(CoreTest, PlistTextNamesTextureAndSizes) {
    // Checks the text alone, with nothing written to disk: one 10x20 frame at (2, 3) on a 64x32
    // page. The four frame numbers differ, so swapping position with size, or width with height,
    // changes the string.
    std::string text = assetgen::SheetPacker::plist({{"a.png", 2, 3, 10, 20}}, "page.png", 64, 32);
    EXPECT_NE(text.find("<key>a.png</key>"), std::string::npos);
    EXPECT_NE(text.find("<string>{{2,3},{10,20}}</string>"), std::string::npos);
    EXPECT_NE(text.find("<string>{10,20}</string>"), std::string::npos);
    EXPECT_NE(text.find("<integer>2</integer>"), std::string::npos);
    EXPECT_NE(text.find("<string>page.png</string>"), std::string::npos);
    EXPECT_NE(text.find("<string>{64,32}</string>"), std::string::npos);
}

} // namespace
