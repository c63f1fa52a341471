/*
 * Checks bitmap-font and atlas labels from parsing to vertices. Each test starts with a small font
 * description and its page image written to the temporary resource root, creates labels from them
 * and compares quads, line counts and content sizes with values worked out by hand from the glyph
 * table. Two tests also draw a label into the fixture's renderer to check colours and texture
 * coordinates.
 */
#include "NodesFixture.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"

#include <nlohmann/json.hpp>

namespace eng::test {
namespace {

// Glyphs: 'A' advance 10, 'B' advance 12, ' ' advance 5, 'i' advance 4 and U+FF0C
// (full-width comma) advance 16. Line height 20, base 16. Kerning A->B -2.
const char* kFont =
    R"(info face="Test" size=20 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1
common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="font.png"
chars count=5
char id=65   x=0  y=0  width=9  height=14 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15
char id=66   x=10 y=0  width=11 height=14 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15
char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0 chnl=15
char id=105  x=22 y=0  width=3  height=14 xoffset=0 yoffset=2 xadvance=4  page=0 chnl=15
char id=65292 x=30 y=0 width=14 height=16 xoffset=1 yoffset=4 xadvance=16 page=0 chnl=15
kernings count=1
kerning first=65 second=66 amount=-2
)";

class LabelTest : public NodesTest {
protected:
    // The base set-up must come first: it sets the resource root and empties the caches that the
    // two files are then read through.
    void SetUp() override {
        NodesTest::SetUp();
        writePng("fonts/font.png", 64, 64);
        writeText("fonts/test.fnt", kFont);
    }
    // Takes the left edge of the first quad on each line. A line without quads adds no entry, so
    // an empty label gives an empty list.
    static std::vector<float> lineStarts(const LabelBMFont& l) {
        std::vector<float> xs;
        int line = -1;
        for (auto& q : l.glyphQuads())
            if (q.line != line) line = q.line, xs.push_back(q.pos.minX());
        return xs;
    }
};

TEST_F(LabelTest, FontFileIsParsed) {
    auto font = BMFont::get("fonts/test.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face(), "Test");
    EXPECT_EQ(font->lineHeight(), 20);
    EXPECT_EQ(font->base(), 16);
    EXPECT_EQ(font->scale(), Size(64, 64));
    ASSERT_EQ(font->pages().size(), 1u);
    // The page name in the file is relative to the font file, so font.png becomes fonts/font.png.
    EXPECT_EQ(font->pages()[0], "fonts/font.png");
    ASSERT_NE(font->glyph(66), nullptr);
    EXPECT_EQ(font->glyph(66)->rect, Rect(10, 0, 11, 14));
    EXPECT_EQ(font->glyph(65292)->xAdvance, 16);
    EXPECT_EQ(font->kerning('A', 'B'), -2);
    // Kerning depends on the order of the pair; one without an entry gives 0.
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    EXPECT_EQ(BMFont::get("fonts/test.fnt").get(), font.get()); // cached
}

TEST_F(LabelTest, GlyphPlacementKerningAndContentSize) {
    RefPtr<LabelBMFont> l = LabelBMFont::create("AB", "fonts/test.fnt");
    ASSERT_TRUE(l);
    ASSERT_EQ(l->glyphQuads().size(), 2u);
    auto& a = l->glyphQuads()[0];
    auto& b = l->glyphQuads()[1];
    EXPECT_EQ(a.pos, Rect(1, 20 - 2 - 14, 9, 14)); // xoffset 1, yoffset 2 below the line top
    EXPECT_EQ(b.pos.minX(), 10 - 2);               // after A's advance, kerned
    // The width adds up advances and kerning, not glyph rectangles: 10 - 2 + 12 = 20.
    EXPECT_EQ(l->getContentSize(), Size(10 - 2 + 12, 20));
    nlohmann::json j;
    l->dumpFields(j);
    EXPECT_EQ(j["text"], "AB");
}

// Without a wrap width the label is as wide as its longest line: 24 for "BB" against 10 for "A",
// so A shifts by 14 when right-aligned and by 7 when centred, plus its xoffset of 1. With a wrap
// width, that width becomes the content width even when the lines are shorter.
TEST_F(LabelTest, LineBreaksWrapAndAlignment) {
    struct Case {
        const char* text;
        float width;
        TextHAlignment align;
        int lines;
        Size size;
        std::vector<float> starts; // x of each line's first glyph quad
    } cases[] = {
        {"A\nBB", 0, TextHAlignment::Left, 2, {24, 40}, {1, 0}},
        {"A\nBB", 0, TextHAlignment::Right, 2, {24, 40}, {24 - 10 + 1, 0}},
        {"A\nBB", 0, TextHAlignment::Center, 2, {24, 40}, {7 + 1, 0}},
        // "BB BB BB": word 24 wide, space 5; width 30 keeps one word per line.
        {"BB BB BB", 30, TextHAlignment::Left, 3, {30, 60}, {0, 0, 0}},
        {"BB BB BB", 60, TextHAlignment::Left, 2, {60, 40}, {0, 0}},
        {"BB BB BB", 30, TextHAlignment::Center, 3, {30, 60}, {3, 3, 3}},
        // A word wider than the line is cut by character.
        {"BBBB", 30, TextHAlignment::Left, 2, {30, 40}, {0, 0}},
        {"", 0, TextHAlignment::Left, 1, {0, 20}, {}},
    };
    // At width 60 two words fit (24 + 5 + 24 = 53) and a third does not (82). Centring at width 30
    // starts at (30 - 24) / 2 = 3, so the space at the break does not count. "BBBB" is 48 wide and
    // breaks after two letters, since three need 36.
    for (const Case& c : cases) {
        RefPtr<LabelBMFont> l = LabelBMFont::create(c.text, "fonts/test.fnt", c.width, c.align);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->getLineCount(), c.lines) << c.text << " w=" << c.width;
        EXPECT_EQ(l->getContentSize(), c.size) << c.text << " w=" << c.width;
        EXPECT_EQ(lineStarts(*l), c.starts) << c.text << " w=" << c.width;
    }
}

TEST_F(LabelTest, Utf8FullWidthCommaAndSetString) {
    // The literal is split before B because a hex escape takes in every hex digit that follows,
    // and B is one.
    RefPtr<LabelBMFont> l = LabelBMFont::create("A\xEF\xBC\x8C"
                                                "B",
                                                "fonts/test.fnt");
    ASSERT_TRUE(l);
    ASSERT_EQ(l->glyphQuads().size(), 3u);
    EXPECT_EQ(l->glyphQuads()[1].code, char32_t(0xFF0C));
    EXPECT_EQ(l->getContentSize().width, 10 + 16 + 12);
    l->setString("i");
    EXPECT_EQ(l->getContentSize(), Size(4, 20));
    // Colour and opacity reach the vertices premultiplied.
    l->setColor({0, 255, 255});
    l->setOpacity(51);
    drawNode(l);
    auto quads = renderer.quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].r, 0);
    // Opacity 51 is a fifth of 255, so the full green channel is stored as 255 * 51 / 255 = 51.
    EXPECT_EQ(quads[0].v[0].g, 51);
    EXPECT_EQ(quads[0].v[0].a, 51);
    // Glyph 'i' at (22,0) 3x14 in a 64x64 page.
    EXPECT_TRUE(near(quads[0].v[0].u, 22.f / 64));
    // Texture rows count downwards while the label's y goes up, so v[0], the bottom left corner,
    // has v = 14/64, and v[3], the top right one, has v = 0.
    EXPECT_TRUE(near(quads[0].v[0].v, 14.f / 64));
    EXPECT_TRUE(near(quads[0].v[3].u, 25.f / 64));
    EXPECT_TRUE(near(quads[0].v[3].v, 0));
}

TEST_F(LabelTest, MissingFontIsNull) {
    LogCapture logs;
    EXPECT_FALSE(LabelBMFont::create("x", "fonts/none.fnt"));
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST_F(LabelTest, LabelAtlasCells) {
    // 50 x 32 map of 12.7 x 16 cells: truncated to 12 x 16, 4 columns, 2 rows, from '0'.
    writePng("digits.png", 50, 32);
    RefPtr<LabelAtlas> l = LabelAtlas::create("05", "digits.png", 12.7f, 16.9f, '0');
    ASSERT_TRUE(l);
    EXPECT_EQ(l->itemWidth(), 12);
    EXPECT_EQ(l->itemHeight(), 16);
    EXPECT_EQ(l->getContentSize(), Size(24, 16));
    EXPECT_EQ(l->cellFor('0'), Rect(0, 0, 12, 16));
    // '5' is index 5: with 4 columns that is column 1, row 1, so its cell starts at (12, 16).
    EXPECT_EQ(l->cellFor('5'), Rect(12, 16, 12, 16));
    // The map holds 8 cells, '0' to '7'. '8' lies just past the end and '/' just before the start;
    // both give an empty rectangle.
    EXPECT_TRUE(l->cellFor('8').isEmpty());
    EXPECT_TRUE(l->cellFor('/').isEmpty());

    l->setString("1/7");
    EXPECT_EQ(l->getContentSize(), Size(36, 16));
    // With the anchor at the lower left corner, the quad bounds can be compared directly with cell
    // positions.
    l->setAnchorPoint({0, 0});
    drawNode(l);
    auto quads = renderer.quads();
    ASSERT_EQ(quads.size(), 2u); // '/' draws nothing but keeps its cell
    EXPECT_EQ(quads[0].bounds(), Rect(0, 0, 12, 16));
    EXPECT_EQ(quads[1].bounds(), Rect(24, 0, 12, 16));
    EXPECT_TRUE(near(quads[1].v[2].u, 36.f / 50)); // '7' = index 7: column 3, row 1
    EXPECT_TRUE(near(quads[1].v[2].v, 16.f / 32));
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

// A missing glyph has no quad and no advance, but still separates its neighbours: A and B lose
// their kerning of -2, so the width is 22, not 20. 'z' occurs four times over the three strings
// and is logged once.
TEST_F(LabelTest, MissingGlyphsAreSkippedAndLoggedOnce) {
    LogCapture logs;
    RefPtr<LabelBMFont> l = LabelBMFont::create("AzB", "fonts/test.fnt");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->glyphQuads().size(), 2u);
    EXPECT_EQ(l->getContentSize().width,
              10 + 12); // 'z' takes no room; A-B kerning only applies to neighbours
    l->setString("zz");
    l->setString("z");
    EXPECT_EQ(logs.lines.size(), 1u);
}

} // namespace
} // namespace eng::test
