/*
 * Tests sprites from sheet file to drawn quad, including frame animation. Small pictures and sheet
 * lists are written to disk, loaded through the shared texture and frame caches, and looked up by
 * frame name. The sprite's local quad or the recorded vertices then show which sheet pixels land
 * on which corner. Animation runs on a sprite in the scene, because its action advances with the
 * scene's steps. Quad corners come in the order bottom-left, bottom-right, top-left, top-right.
 */
#include "NodesFixture.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Sprite.h"

#include <nlohmann/json.hpp>

namespace eng::test {
namespace {

using SpriteTest = NodesTest;

// Stops inside the open frames dictionary; the text appended to it has to close that dictionary
// and the two elements around it.
const char* kSheetHeader = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)";

// Sheet 100 x 50: "plain" at (10,5) 20x10 untrimmed; "turned" 30x20 upright stored rotated
// at (40,0) covering 20x30; "trimmed" 10x10 pixels of a 20x16 source, offset (3,-2).
std::string sheetFormat2() {
    return std::string(kSheetHeader) + R"(
<key>plain.png</key><dict><key>frame</key><string>{{10,5},{20,10}}</string><key>offset</key><string>{0,0}</string>
  <key>rotated</key><false/><key>sourceSize</key><string>{20,10}</string></dict>
<key>turned.png</key><dict><key>frame</key><string>{{40,0},{30,20}}</string><key>offset</key><string>{0,0}</string>
  <key>rotated</key><true/><key>sourceSize</key><string>{30,20}</string></dict>
<key>trimmed.png</key><dict><key>frame</key><string>{{70,30},{10,10}}</string><key>offset</key><string>{3,-2}</string>
  <key>rotated</key><false/><key>sourceSize</key><string>{20,16}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)";
}

// Holds the same three frames and numbers as format 2 under other key names, so one test body can
// check both. A rectangle changed in one has to change in the other.
std::string sheetFormat3() {
    return std::string(kSheetHeader) + R"(
<key>plain.png</key><dict><key>textureRect</key><string>{{10,5},{20,10}}</string><key>spriteOffset</key><string>{0,0}</string>
  <key>textureRotated</key><false/><key>spriteSourceSize</key><string>{20,10}</string><key>aliases</key><array/></dict>
<key>turned.png</key><dict><key>textureRect</key><string>{{40,0},{30,20}}</string><key>spriteOffset</key><string>{0,0}</string>
  <key>textureRotated</key><true/><key>spriteSourceSize</key><string>{30,20}</string></dict>
<key>trimmed.png</key><dict><key>textureRect</key><string>{{70,30},{10,10}}</string><key>spriteOffset</key><string>{3,-2}</string>
  <key>textureRotated</key><false/><key>spriteSourceSize</key><string>{20,16}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>3</integer>
<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)";
}

// The parameter is the metadata format number, which picks the sheet text.
class SheetFormats : public SpriteTest, public ::testing::WithParamInterface<int> {};

TEST_P(SheetFormats, FramesRectsRotationAndTrim) {
    writePng("pack/sheet.png", 100, 50);
    writeText("pack/sheet.plist", GetParam() == 2 ? sheetFormat2() : sheetFormat3());
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("pack/sheet.plist")); // texture found next to the plist
    EXPECT_EQ(cache->size(), 3u);

    SpriteFrame* plain = cache->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(10, 5, 20, 10));
    EXPECT_FALSE(plain->isRotated());
    SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    SpriteFrame* trimmed = cache->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOffset(), Vec2(3, -2));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(20, 16));

    // The rotated frame draws upright: content 30x20 and corners sample the sheet turned back.
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    // The turned frame's rectangle is given with its upright size of 30 x 20, so in the sheet it
    // covers x 40 to 60 and y 0 to 30.
    Vec2 pos[4], uv[4];
    s->localQuad(pos, uv);
    struct Corner {
        Vec2 pos, sheet;
    } expect[4] = {
        {{0, 0}, {40, 0}},    // bottom-left  <- sheet top-left of the region
        {{30, 0}, {40, 30}},  // bottom-right <- sheet bottom-left
        {{0, 20}, {60, 0}},   // top-left     <- sheet top-right
        {{30, 20}, {60, 30}}, // top-right    <- sheet bottom-right
    };
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(pos[k], expect[k].pos) << k;
        // Sheet pixels over the sheet size of 100 x 50: x 60 becomes 0.6, and y 30 becomes 0.6 as
        // well.
        EXPECT_TRUE(near(uv[k].x, expect[k].sheet.x / 100)) << k;
        EXPECT_TRUE(near(uv[k].y, expect[k].sheet.y / 50)) << k;
    }

    // Trimmed: content is the source size, pixels placed by the offset (y up).
    RefPtr<Sprite> t = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(t->getContentSize(), Size(20, 16));
    // Centring 10 x 10 pixels in 20 x 16 leaves margins of 5 and 3; the offset (3, -2) moves the
    // corner to (8, 1).
    EXPECT_EQ(t->getOffsetPosition(), Vec2(5 + 3, 3 - 2));
}

INSTANTIATE_TEST_SUITE_P(Plist, SheetFormats, ::testing::Values(2, 3));

TEST_F(SpriteTest, MissingSheetOrFrameIsNullWithALogLine) {
    LogCapture logs;
    // A failed sheet load and a failed frame lookup add one line each, so the count goes to 1 and
    // then 2.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("none.plist"));
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("ghost.png"));
    EXPECT_EQ(logs.lines.size(), 2u);
}

TEST_F(SpriteTest, QuadUsesWorldTransformAndPremultipliedColour) {
    writePng("box.png", 40, 20);
    RefPtr<Sprite> s = Sprite::create("box.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    s->setPosition(100, 50);
    s->setScale(2);
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    drawNode(s);
    auto quads = renderer.quads();
    ASSERT_EQ(quads.size(), 1u);
    // The size is 80 x 40 after scaling, centred on (100, 50), so the lower left corner lies at
    // (60, 30).
    EXPECT_EQ(quads[0].bounds(), Rect(60, 30, 80, 40)); // centred anchor, scaled about it
    EXPECT_EQ(quads[0].blend, BlendFunc::premultiplied());
    const Vertex& v = quads[0].v[0];
    // Opacity 128 multiplies in: red 255 * 128 / 255 is 128, and green 128 * 128 / 255 is 64.25,
    // rounded to 64.
    EXPECT_EQ(v.r, 128);
    EXPECT_EQ(v.g, 64);
    EXPECT_EQ(v.b, 0);
    EXPECT_EQ(v.a, 128);
    // Bottom-left samples the last row of the image (v = 1), top-left the first (v = 0).
    EXPECT_TRUE(near(quads[0].v[0].v, 1));
    EXPECT_TRUE(near(quads[0].v[2].v, 0));
}

TEST_F(SpriteTest, TextureRectFlipAndReinit) {
    writePng("strip.png", 64, 16);
    writePng("other.png", 8, 8);
    RefPtr<Sprite> s = Sprite::create("strip.png");
    s->setAnchorPoint({0, 0});
    s->setTextureRect(Rect(16, 0, 32, 16));
    EXPECT_EQ(s->getContentSize(), Size(32, 16));
    s->setFlipX(true);
    Vec2 pos[4], uv[4];
    s->localQuad(pos, uv);
    EXPECT_TRUE(near(uv[0].x, 48.f / 64)); // flipped: left edge samples the right end
    EXPECT_TRUE(near(uv[1].x, 16.f / 64));

    // Initialising a sprite again has to drop the old rectangle and the flip, otherwise the 8 x 8
    // picture would be shown with settings made for the strip.
    ASSERT_TRUE(s->initWithTexture(TextureCache::getInstance()->addImage("other.png")));
    EXPECT_EQ(s->getContentSize(), Size(8, 8));
    EXPECT_FALSE(s->isFlipX());
    nlohmann::json j;
    s->dumpFields(j);
    EXPECT_EQ(j["texture"], "other.png");
}

TEST_F(SpriteTest, AnimateSwitchesFramesOnExactSteps) {
    writePng("anim.png", 40, 10);
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage("anim.png");
    std::vector<RefPtr<SpriteFrame>> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(tex, Rect(float(i) * 10, 0, 10, 10)));
    RefPtr<Animation> anim = Animation::create(frames, 0.1f);
    anim->setRestoreOriginalFrame(true);
    RefPtr<Sprite> s = Sprite::createWithTexture(tex, Rect(0, 0, 40, 10));
    scene->addChild(s);
    RefPtr<Animate> act = Animate::create(anim);
    s->runAction(act);
    // The frames lie side by side, 10 apart, so the x origin identifies the one shown: 20 is the
    // third.
    auto shownX = [&] { return s->getTextureRect().origin.x; };
    EXPECT_EQ(shownX(), 0);
    // 0.1 s frames: switch after 6, 12, 18 steps; at 24 steps the animation ends and the
    // original 40-wide rect comes back.
    for (int i = 0; i < 12; ++i) {
        steps(1);
        // Integer division gives the frame index: steps 1 to 5 yield 0, steps 6 to 11 yield 10,
        // and step 12 yields 20.
        int want = i + 1 >= 12 ? 20 : (i + 1) / 6 * 10;
        EXPECT_EQ(shownX(), float(want)) << "after step " << i + 1;
    }
    steps(6);
    EXPECT_EQ(shownX(), 30);
    // At step 18 the last frame has just appeared and still has its own 0.1 s to run, so the
    // action may end only at step 24.
    EXPECT_EQ(s->getNumberOfRunningActions(), 1);
    steps(6);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 10));
}

} // namespace
} // namespace eng::test
