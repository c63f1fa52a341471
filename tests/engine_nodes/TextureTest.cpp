/*
 * Checks the way from image file to drawn texture: decoding PNG and JPEG, sharing through the
 * texture cache, uploading on first use, and recovering after a lost context. Each test writes its
 * own files, loads them through ImageDecoder, TextureCache or Sprite, and reads the result back
 * from a NullRenderer, which records pixels, filters and draw calls. Helpers build JPEGs in memory
 * and forge headers, so refusals can be tested without huge files. The cache is a singleton, so
 * the tests that count references or entries depend on who still holds a texture.
 */
#include <cstdio>

#include <jpeglib.h>
#include <zlib.h>

#include "NodesFixture.h"
#include "engine/nodes/Sprite.h"

namespace eng::test {
namespace {

// Encodes a solid colour image in memory. The default libjpeg error manager exits the process on a
// fatal error, so there is no failure to return.
std::string jpegBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults are derived from in_color_space, so the input fields must be set before this
    // call.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    // One row is enough: every scanline is the same, so the loop below hands this buffer over
    // again each time.
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x)
        row[size_t(x) * 3] = r, row[size_t(x) * 3 + 1] = g, row[size_t(x) * 3 + 2] = b;
    while (c.next_scanline < c.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    // libjpeg may move the buffer as it grows and sets the final pointer and size when compression
    // finishes, so they are read only here.
    std::string out(reinterpret_cast<char*>(mem), size);
    jpeg_destroy_compress(&c);
    // jpeg_destroy_compress does not release the output buffer; it belongs to the caller.
    std::free(mem);
    return out;
}

using TextureTest = NodesTest;

TEST_F(TextureTest, PngIsPremultipliedOnDecode) {
    writePng("half.png", 4, 2, 128);
    Image img = ImageDecoder::decodeFile("half.png");
    ASSERT_EQ(img.width, 4);
    ASSERT_EQ(img.height, 2);
    // pixel (3, 1): straight (3, 1, 7, 128) -> premultiplied (2, 1, 4, 128) with rounding
    const uint8_t* p = &img.pixels[(1 * 4 + 3) * 4];
    // 3 * 128 / 255 is 1.51, 1 gives 0.502 and 7 gives 3.51. Truncating instead of rounding would
    // yield 1, 0 and 3.
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 4);
    EXPECT_EQ(p[3], 128);
}

TEST_F(TextureTest, JpegDecodesOpaque) {
    dir.write("solid.jpg", jpegBytes(8, 4, 200, 100, 50));
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage("solid.jpg");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->pixelsWide(), 8);
    EXPECT_EQ(tex->pixelsHigh(), 4);
    // Asking for the id uploads the texture; before that the renderer has no pixels to inspect.
    TextureId id = tex->id(renderer);
    const NullRenderer::TextureInfo* info = renderer.texture(id);
    ASSERT_NE(info, nullptr);
    // JPEG is lossy even at quality 100, hence the tolerance of 3. It carries no alpha, so that
    // channel must be exactly 255.
    EXPECT_NEAR(info->pixels[0], 200, 3);
    EXPECT_NEAR(info->pixels[1], 100, 3);
    EXPECT_NEAR(info->pixels[2], 50, 3);
    EXPECT_EQ(info->pixels[3], 255);
}

TEST_F(TextureTest, MissingOrCorruptFileIsNullWithOneLogLine) {
    // This one has a valid PNG signature and fails after it; text.png fails at the signature
    // itself.
    dir.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    dir.write("text.png", "hello");
    for (const char* name : {"nope.png", "broken.png", "text.png"}) {
        LogCapture logs;
        EXPECT_FALSE(TextureCache::getInstance()->addImage(name)) << name;
        EXPECT_FALSE(Sprite::create(name)) << name;
        // A failed load is not remembered as a cache entry, so the sprite tries again and logs a
        // second line.
        EXPECT_EQ(logs.lines.size(), 2u) << name << ": one line per attempt";
    }
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
}

// A PNG whose header claims w x h over a 2 x 2 image's data (the CRC is made right).
std::string pngClaiming(uint32_t w, uint32_t h) {
    std::vector<uint8_t> px(16, 255);
    std::vector<uint8_t> png = ImageDecoder::encodePng(2, 2, px.data());
    // PNG stores its integers with the high byte first.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    };
    // The 8-byte signature, 4-byte chunk length and 4-byte type put the width at 16 and the height
    // at 20. The 13 data bytes end at 29, where the CRC sits. Without a matching CRC the file
    // could be refused as corrupt before its size is looked at.
    put(16, w);
    put(20, h);
    put(29, uint32_t(crc32(0, png.data() + 12, 17))); // chunk type and IHDR data
    return std::string(png.begin(), png.end());
}

// An 8 x 8 JPEG whose frame header claims w x h.
std::string jpegClaiming(uint16_t w, uint16_t h) {
    std::string jpg = jpegBytes(8, 8, 10, 20, 30);
    // The marker takes 2 bytes, the segment length 2 and the precision 1, so the height starts at
    // offset 5 and the width at 7, high byte first: 65000 is stored as FD E8.
    size_t sof = jpg.find("\xFF\xC0");
    jpg[sof + 5] = char(h >> 8), jpg[sof + 6] = char(h & 255);
    jpg[sof + 7] = char(w >> 8), jpg[sof + 8] = char(w & 255);
    return jpg;
}

TEST_F(TextureTest, ImagesBeyondTheSizeLimitAreRefusedFromTheirHeader) {
    constexpr int kMax = ImageDecoder::kMaxSide;
    // The same bytes serve as one row of kMax + 1 pixels or as one column of that height.
    std::vector<uint8_t> wide(size_t(kMax + 1) * 4, 200), tall = wide;
    std::vector<uint8_t> atLimit(size_t(kMax) * 4, 200);
    auto png = [](int w, int h, const std::vector<uint8_t>& px) {
        std::vector<uint8_t> b = ImageDecoder::encodePng(w, h, px.data());
        return std::string(b.begin(), b.end());
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // The limit is inclusive: kMax passes and kMax + 1 fails. The two files with forged claims
    // hold only tiny images, so nothing but the header can reveal their size.
    const Case cases[] = {
        {"limit_wide.png", png(kMax, 1, atLimit), true},
        {"over_wide.png", png(kMax + 1, 1, wide), false},
        {"over_tall.png", png(1, kMax + 1, tall), false},
        {"limit_wide.jpg", jpegBytes(kMax, 8, 1, 2, 3), true},
        {"over_wide.jpg", jpegBytes(kMax + 1, 8, 1, 2, 3), false},
        {"claims_30000.png", pngClaiming(30000, 30000), false},
        {"claims_65000.jpg", jpegClaiming(65000, 65000), false},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        LogCapture logs;
        RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(c.name);
        EXPECT_EQ(bool(tex), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(logs.lines.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(logs.lines.size(), 1u) << c.name;
        // The text is checked so that a refusal for damaged data does not count as a refusal for
        // size.
        EXPECT_NE(logs.lines[0].find("larger than the 4096x4096 limit"), std::string::npos) << logs.lines[0];
        // Comes after the line count, because another failed attempt may log again.
        EXPECT_FALSE(Sprite::create(c.name)) << c.name;
    }
}

TEST_F(TextureTest, CacheSharesByFullPathAndDropsUnused) {
    writePng("a.png", 2, 2);
    writePng("sub/b.png", 2, 2);
    FileUtils::getInstance()->setSearchPaths({"sub", ""});
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Texture2D> a1 = cache->addImage("a.png");
    RefPtr<Texture2D> a2 = cache->addImage(dir.file("a.png"));
    RefPtr<Texture2D> b = cache->addImage("b.png");
    ASSERT_TRUE(a1 && b);
    EXPECT_EQ(a1.get(), a2.get());
    // The short name and the full path of a.png lead to one entry; b.png, which exists only under
    // sub, is the other.
    EXPECT_EQ(cache->size(), 2u);
    EXPECT_EQ(a1->referenceCount(), 3); // cache + two holders

    // Leaves the cache as the only owner of b, which is what makes it unused. The texture of a is
    // still held outside and must stay.
    b.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->getTextureForKey("a.png"), a1.get());
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);

    // A plain pointer adds no reference, so the count falls from 3 to 1 once a2 and the cache let
    // go.
    Texture2D* raw = a1.get();
    a2.reset();
    cache->removeAll();
    EXPECT_EQ(raw->referenceCount(), 1); // still alive through a1
}

TEST_F(TextureTest, UploadIsLazyAndReloadReDecodes) {
    writePng("r.png", 3, 3);
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage("r.png");
    ASSERT_TRUE(tex);
    EXPECT_FALSE(tex->isUploaded());
    EXPECT_EQ(renderer.texturesCreated(), 0);
    TextureId first = tex->id(renderer);
    EXPECT_NE(first, kWhiteTexture);
    // A repeated request returns the same id and creates nothing new.
    EXPECT_EQ(tex->id(renderer), first);
    EXPECT_EQ(renderer.texturesCreated(), 1);

    // A lost context: ids are forgotten and the next use decodes the file again.
    renderer.contextRecreated();
    TextureCache::getInstance()->reloadAll();
    EXPECT_FALSE(tex->isUploaded());
    TextureId second = tex->id(renderer);
    EXPECT_NE(second, first);
    // The count runs on across the lost context: one upload before it and one after.
    EXPECT_EQ(renderer.texturesCreated(), 2);
    ASSERT_NE(renderer.texture(second), nullptr);
    EXPECT_EQ(renderer.texture(second)->pixels.size(), 3u * 3u * 4u);
}

TEST_F(TextureTest, FileTexturesKeepNoDecodedPixels) {
    writePng("up.png", 8, 4);
    writePng("later.png", 8, 4);
    // With a renderer set on the director, addImage uploads during the load instead of waiting for
    // the first id call.
    Director::getInstance()->setRenderer(&renderer);
    RefPtr<Texture2D> up = TextureCache::getInstance()->addImage("up.png");
    ASSERT_TRUE(up);
    EXPECT_TRUE(up->isUploaded()) << "a renderer takes the pixels at once";
    EXPECT_EQ(up->pixelBytesHeld(), 0u);
    up->setAntiAlias(false);
    EXPECT_FALSE(renderer.texture(up->id(renderer))->linear) << "the filter reaches an uploaded texture";

    Director::getInstance()->setRenderer(nullptr);
    RefPtr<Texture2D> later = TextureCache::getInstance()->addImage("later.png");
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->isUploaded());
    EXPECT_EQ(later->pixelBytesHeld(), 0u) << "no renderer: decoded again when one draws it";
    EXPECT_EQ(Texture2D::totalPixelBytesHeld(), 0u);
    const NullRenderer::TextureInfo* info = renderer.texture(later->id(renderer));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pixels.size(), 8u * 4u * 4u);
    // Pixel (4, 0) starts at byte 4 * 4 = 16, and its red value equals its column.
    EXPECT_EQ(info->pixels[4 * 4], 4) << "pixel (4, 0) decoded from the file";
}

TEST_F(TextureTest, TexturesOutliveTheirRendererSafely) {
    writePng("t.png", 2, 2);
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage("t.png");
    {
        NullRenderer temp;
        tex->id(temp);
        EXPECT_TRUE(tex->isUploaded());
    }
    EXPECT_FALSE(tex->isUploaded());
    // The cache lets go first, so the reset below drops the last reference and destroys the
    // texture after its renderer is gone.
    TextureCache::getInstance()->removeAll();
    tex.reset(); // must not touch the dead renderer (ASan would tell)
}

TEST_F(TextureTest, NullRendererCountsBatchesAsDrawCalls) {
    writePng("x.png", 4, 4);
    writePng("y.png", 4, 4);
    RefPtr<Node> root = Node::create();
    // Only neighbours with the same texture share a batch; the last x cannot join the first two
    // across y.
    for (const char* f : {"x.png", "x.png", "y.png", "x.png"}) root->addChild(Sprite::create(f));
    renderer.beginFrame({});
    RenderContext ctx{renderer};
    root->visit(ctx, AffineTransform::identity(), true);
    renderer.endFrame();
    EXPECT_EQ(renderer.quadCount(), 4);
    EXPECT_EQ(renderer.drawCallsLastFrame(), 3); // x x | y | x
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

TEST_F(TextureTest, VanishedFileAfterContextLossDrawsWhiteAndLogsOnce) {
    writePng("gone.png", 2, 2);
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage("gone.png");
    // Uploads while the file still exists, so the later failure comes from the reload alone.
    tex->id(renderer);
    std::remove(dir.file("gone.png").c_str());
    TextureCache::getInstance()->reloadAll();
    LogCapture logs;
    // Each frame asks again and gets the white texture, but only the first failure is logged.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(tex->id(renderer), kWhiteTexture);
    EXPECT_EQ(logs.lines.size(), 1u);
}

} // namespace
} // namespace eng::test
