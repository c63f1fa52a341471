#include <cstdio>

#include <jpeglib.h>

#include "NodesFixture.h"
#include "engine/nodes/Sprite.h"

namespace eng::test {
namespace {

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
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int x = 0; x < w; ++x)
        row[size_t(x) * 3] = r, row[size_t(x) * 3 + 1] = g, row[size_t(x) * 3 + 2] = b;
    while (c.next_scanline < c.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<char*>(mem), size);
    jpeg_destroy_compress(&c);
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
    TextureId id = tex->id(renderer);
    const NullRenderer::TextureInfo* info = renderer.texture(id);
    ASSERT_NE(info, nullptr);
    EXPECT_NEAR(info->pixels[0], 200, 3);
    EXPECT_NEAR(info->pixels[1], 100, 3);
    EXPECT_NEAR(info->pixels[2], 50, 3);
    EXPECT_EQ(info->pixels[3], 255);
}

TEST_F(TextureTest, MissingOrCorruptFileIsNullWithOneLogLine) {
    dir.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    dir.write("text.png", "hello");
    for (const char* name : {"nope.png", "broken.png", "text.png"}) {
        LogCapture logs;
        EXPECT_FALSE(TextureCache::getInstance()->addImage(name)) << name;
        EXPECT_FALSE(Sprite::create(name)) << name;
        EXPECT_EQ(logs.lines.size(), 2u) << name << ": one line per attempt";
    }
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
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
    EXPECT_EQ(cache->size(), 2u);
    EXPECT_EQ(a1->referenceCount(), 3); // cache + two holders

    b.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->getTextureForKey("a.png"), a1.get());
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);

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
    EXPECT_EQ(tex->id(renderer), first);
    EXPECT_EQ(renderer.texturesCreated(), 1);

    // A lost context: ids are forgotten and the next use decodes the file again.
    renderer.contextRecreated();
    TextureCache::getInstance()->reloadAll();
    EXPECT_FALSE(tex->isUploaded());
    TextureId second = tex->id(renderer);
    EXPECT_NE(second, first);
    EXPECT_EQ(renderer.texturesCreated(), 2);
    ASSERT_NE(renderer.texture(second), nullptr);
    EXPECT_EQ(renderer.texture(second)->pixels.size(), 3u * 3u * 4u);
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
    TextureCache::getInstance()->removeAll();
    tex.reset(); // must not touch the dead renderer (ASan would tell)
}

TEST_F(TextureTest, NullRendererCountsBatchesAsDrawCalls) {
    writePng("x.png", 4, 4);
    writePng("y.png", 4, 4);
    RefPtr<Node> root = Node::create();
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
    tex->id(renderer);
    std::remove(dir.file("gone.png").c_str());
    TextureCache::getInstance()->reloadAll();
    LogCapture logs;
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(tex->id(renderer), kWhiteTexture);
    EXPECT_EQ(logs.lines.size(), 1u);
}

} // namespace
} // namespace eng::test
