// Scene-graph nodes drawn through the director onto the headless GLES2 renderer.
#include <filesystem>
#include <fstream>

#include "engine/nodes/BMFont.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

// Each test hangs a few nodes under scene_, has frame() draw them through the director and read
// the surface back, then probes single pixels with atPoint(). Surface, director frame and design
// area are all 480 x 720, so one design point is one pixel and the probe coordinates can be worked
// out from node positions and scales by hand. Most textures are built in memory by image() or
// solid(); the bitmap font test goes through temporary files instead. The director and the caches
// are shared singletons, so the fixture sets the director up afresh for each test and empties them
// all afterwards.
const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

class NodePixelTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // GTEST_SKIP inside open() only leaves open() itself, so without this check the director
        // would be handed a null renderer.
        if (IsSkipped()) return;
        Director::reset();
        auto* d = Director::getInstance();
        d->setFrameSize(480, 720);
        d->setDesignResolutionSize(480, 720, ResolutionPolicy::ShowAll);
        // The director gets a raw pointer while renderer_ keeps ownership, so the director has to
        // be reset before the renderer goes.
        d->setRenderer(renderer_.get());
        scene_ = Scene::create();
        d->runWithScene(scene_);
    }
    void TearDown() override {
        // The order matters: the director lets go of the renderer and the scene, then the scene
        // and the cached textures and fonts are dropped, and only then does the base class destroy
        // the renderer and its context. This also runs after a skipped SetUp, when scene_ and
        // renderer_ are still null.
        Director::reset();
        scene_.reset();
        TextureCache::getInstance()->removeAll();
        BMFont::purgeCache();
        RenderFixture::TearDown();
    }
    Image frame() {
        Director::getInstance()->drawFrame();
        return renderer_->readPixels();
    }
    /// A texture node can take, filled by `fill(x, y)` (y = 0 the top row), premultiplied.
    template <class F> static RefPtr<Texture2D> image(int w, int h, F fill, bool linear = false) {
        Image img;
        img.width = w;
        img.height = h;
        img.pixels.resize(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = fill(x, y);
                // Rows are packed top to bottom with four bytes a texel: in a sheet 24 wide, texel
                // (11, 2) starts at byte (2 * 24 + 11) * 4 = 236.
                uint8_t* o = &img.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
                o[0] = uint8_t(c.r);
                o[1] = uint8_t(c.g);
                o[2] = uint8_t(c.b);
                o[3] = uint8_t(c.a);
            }
        auto tex = Texture2D::createWithImage(std::move(img));
        // Off by default, because tests that blow one or two texels up to 50 or 100 points expect
        // flat colour on both sides of a hard edge.
        tex->setAntiAlias(linear);
        return tex;
    }
    static RefPtr<Texture2D> solid(int w, int h, Rgba c) {
        return image(w, h, [c](int, int) { return c; });
    }

    RefPtr<Scene> scene_;
};

struct TintCase {
    Rgba texel;
    Color3B tint;
    uint8_t opacity;
    Rgba centre;
};

// Expected colours are texel times tint times opacity: 200 * 128 / 255 gives 100 for green in the
// first case, and opacity 128 halves (200, 100, 0) to (100, 50, 0) in the last. Alpha ends at 255
// because the background is opaque.
TEST_F(NodePixelTest, TintedSpriteCentreColour) {
    const TintCase cases[] = {
        {{200, 200, 200, 255}, {255, 128, 0}, 255, {200, 100, 0, 255}},
        {{255, 255, 255, 255}, {0, 255, 255}, 255, {0, 255, 255, 255}},
        {{200, 200, 200, 255}, {255, 128, 0}, 128, {100, 50, 0, 255}}, // half opacity over black
    };
    for (const TintCase& c : cases) {
        auto sprite = Sprite::createWithTexture(solid(16, 16, c.texel));
        sprite->setPosition(240, 360);
        sprite->setScale(4);
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        scene_->addChild(sprite);
        Image img = frame();
        expectNear(atPoint(img, 240, 360), c.centre);
        expectNear(atPoint(img, 240, 300), kBlack); // outside the 64 x 64 sprite
        // The scene lives on across the cases, so a sprite left behind would show through the
        // half-transparent one of the last case.
        sprite->removeFromParent();
    }
}

// The sprite gets no colour of its own, so white turning magenta can only come from the parent's
// tint.
TEST_F(NodePixelTest, TintCascadesFromParent) {
    auto parent = Node::create();
    parent->setColor({255, 0, 255});
    parent->setOpacity(255);
    auto sprite = Sprite::createWithTexture(solid(8, 8, {255, 255, 255, 255}));
    sprite->setPosition(240, 360);
    sprite->setScale(8);
    parent->addChild(sprite);
    scene_->addChild(parent);
    expectNear(atPoint(frame(), 240, 360), {255, 0, 255, 255});
}

TEST_F(NodePixelTest, RotatedFrameFromSheetDrawsUpright) {
    // Upright 16 x 8 picture: top half red, bottom half blue, left quarter green.
    auto upright = [](int x, int y) { return x < 4 ? kGreen : (y < 4 ? kRed : kBlue); };
    // Stored turned in a 24 x 24 sheet at (4, 2): the picture's top row runs down the
    // region's right column. Everything else is magenta, which must never show.
    const int ox = 4, oy = 2, w = 16, h = 8;
    auto sheet = image(24, 24, [&](int sx, int sy) {
        // Forward, picture texel (x, y) sits at sheet (ox + h - 1 - y, oy + x): the top-left (0,
        // 0) lands on (11, 2) and the bottom-right (15, 7) on (4, 17). The stored region is
        // therefore 8 wide and 16 high.
        int x = sy - oy, y = ox + h - 1 - sx; // inverse of the sheet mapping
        if (x >= 0 && x < w && y >= 0 && y < h) return upright(x, y);
        return Rgba{255, 0, 255, 255};
    });
    // The rectangle carries the sheet origin with the upright 16 x 8 size; the rotated flag says
    // that the two sides are swapped in the sheet.
    auto frame = SpriteFrame::create(sheet, Rect(ox, oy, w, h), true, {}, Size(w, h));
    ASSERT_TRUE(frame);
    auto sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    sprite->setPosition(240, 360);
    sprite->setScale(10); // 160 x 80 on screen: x 160..320, y 320..400
    scene_->addChild(sprite);
    Image img = this->frame();
    // Dividing by the scale gives the picture texel: x (280 - 160) / 10 = 12, y (400 - 390) / 10 =
    // 1 from the top, which is red. At y 330 the row is 7, blue, and at x 170 the column is 1,
    // green in both halves.
    expectNear(atPoint(img, 280, 390), kRed);
    expectNear(atPoint(img, 280, 330), kBlue);
    expectNear(atPoint(img, 170, 390), kGreen);
    expectNear(atPoint(img, 170, 330), kGreen);
    expectNear(atPoint(img, 330, 360), kBlack);
}

// Scaled, the sprite spans x 190 to 290, and the probes sit in the middle of each half. Half a
// turn about the vertical axis must swap the halves and still draw the sprite, although it now
// faces away.
TEST_F(NodePixelTest, MirroredSpriteSwapsSides) {
    auto tex = image(2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; });
    auto sprite = Sprite::createWithTexture(tex);
    sprite->setPosition(240, 360);
    sprite->setScale(50);
    sprite->setRotationY(180);
    scene_->addChild(sprite);
    Image img = frame();
    expectNear(atPoint(img, 215, 360), kBlue);
    expectNear(atPoint(img, 265, 360), kRed);
}

TEST_F(NodePixelTest, InvertedClippingHoleShowsWhatIsBelow) {
    scene_->addChild(LayerColor::create({255, 0, 0, 255}));
    auto hole = LayerColor::create({255, 255, 255, 255}, 100, 100);
    // The hole covers x 190 to 290 and y 310 to 410. Inverted, the blue layer is kept only outside
    // it, so both probes inside show the red layer added first.
    hole->setPosition(190, 310);
    auto clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->addChild(LayerColor::create({0, 0, 255, 255}));
    scene_->addChild(clip);
    Image img = frame();
    expectNear(atPoint(img, 240, 360), kRed);
    expectNear(atPoint(img, 200, 320), kRed);
    expectNear(atPoint(img, 240, 450), kBlue);
    expectNear(atPoint(img, 20, 20), kBlue);
}

TEST_F(NodePixelTest, ClippingAlphaThresholdUsesStencilTexels) {
    // Stencil sprite: left half opaque, right half 20% alpha.
    auto mask = image(2, 1, [](int x, int) {
        return x == 0 ? Rgba{255, 255, 255, 255} : Rgba{51, 51, 51, 51};
    });
    auto stencil = Sprite::createWithTexture(mask);
    stencil->setPosition(240, 360);
    stencil->setScale(100, 100); // x 140..340
    auto clip = ClippingNode::create(stencil);
    // The right half has alpha 51 / 255 = 0.2, below the threshold, so its texels must not mark
    // the stencil; without the alpha test the whole 200 x 100 quad would let green through.
    clip->setAlphaThreshold(0.5f);
    clip->addChild(LayerColor::create({0, 255, 0, 255}));
    scene_->addChild(clip);
    Image img = frame();
    expectNear(atPoint(img, 180, 360), kGreen);
    expectNear(atPoint(img, 300, 360), kBlack);
    expectNear(atPoint(img, 240, 500), kBlack);
}

TEST_F(NodePixelTest, RadialProgressAtQuarter) {
    auto timer = ProgressTimer::create(Sprite::createWithTexture(solid(100, 100, {255, 255, 255, 255})));
    ASSERT_TRUE(timer);
    timer->setType(ProgressTimer::Type::Radial);
    timer->setPercentage(25);
    timer->setPosition(240, 360);
    scene_->addChild(timer);
    Image img = frame();
    // 12 o'clock clockwise to 3 o'clock: the upper-right quarter only.
    expectNear(atPoint(img, 270, 390), {255, 255, 255, 255});
    // One point past 12 o'clock and 5 below the sprite's top edge at 410: this fails if the sweep
    // starts late or stops short of the square's edge.
    expectNear(atPoint(img, 241, 405), {255, 255, 255, 255});
    expectNear(atPoint(img, 210, 390), kBlack);
    expectNear(atPoint(img, 210, 330), kBlack);
    expectNear(atPoint(img, 270, 330), kBlack);
}

TEST_F(NodePixelTest, BitmapFontGlyphsLandWhereExpected) {
    // A two-glyph font: 'A' a red 8 x 8 cell, 'B' a green one.
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("vorelund_font_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> px(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* o = &px[size_t(y * 16 + x) * 4];
            o[0] = x < 8 ? 255 : 0;
            o[1] = x < 8 ? 0 : 255;
            o[2] = 0;
            o[3] = 255;
        }
    std::vector<uint8_t> png = ImageDecoder::encodePng(16, 8, px.data());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the label reads it. The same holds for the .fnt below, which names its page by bare
    // file name and so needs the PNG beside it.
    std::ofstream(dir / "t.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ofstream(dir / "t.fnt")
        << "info face=\"t\" size=8\n"
           "common lineHeight=8 base=8 scaleW=16 scaleH=8 pages=1\n"
           "page id=0 file=\"t.png\"\n"
           "chars count=2\n"
           "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n"
           "char id=66 x=8 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n";
    auto label = LabelBMFont::create("ABBA", (dir / "t.fnt").string());
    ASSERT_TRUE(label);
    label->setAnchorPoint({0, 0});
    label->setPosition(40, 300);
    label->setScale(10); // glyph i covers x 40 + 80 i .. 120 + 80 i, y 300..380
    scene_->addChild(label);
    Image img = frame();
    const Rgba expected[4] = {kRed, kGreen, kGreen, kRed};
    for (int i = 0; i < 4; ++i) expectNear(atPoint(img, 80 + 80 * float(i), 340), expected[i]);
    // Four glyphs of 80 points starting at 40 end at x 360.
    expectNear(atPoint(img, 380, 340), kBlack); // past the last glyph
    expectNear(atPoint(img, 80, 390), kBlack);  // above the line
    fs::remove_all(dir);
}

// Equal texture and blend state let neighbouring quads join one batch, so the count would rise if
// sprites broke the batch between them. The pixels are not looked at.
TEST_F(NodePixelTest, SpritesOfOneTextureShareOneDrawCall) {
    auto tex = solid(4, 4, {255, 255, 255, 255});
    for (int i = 0; i < 100; ++i) {
        auto s = Sprite::createWithTexture(tex);
        s->setPosition(float(i * 4), 100);
        scene_->addChild(s);
    }
    frame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
}

} // namespace
} // namespace eng::test
