// Every picture, sheet and font of the interface inventory, loaded through the engine the
// way the game loads it: images decode at sane sizes, sheets parse and hold their frames
// inside their page, fonts parse and cover the characters the game shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/nodes/BMFont.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {
using namespace eng;

// Both ends are included: numbered("coin", 0, 4, ".png") gives coin0.png to coin4.png, five names.
// If from is greater than to, the list is empty.
std::vector<std::string> numbered(const std::string& prefix, int from, int to, const std::string& suffix) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

// Names are relative to the search path that the fixture sets. Single pictures are spelled out,
// and numbered runs are appended below.
std::vector<std::string> interfaceImages() {
    std::vector<std::string> names = {
        "atlas0.png",
        "coin.png",
        "gem.png",
        "life.png",
        "bg_show.png",
        "lock1.png",
        "anjianfaguang-1.png",
        "companylogo.png",
        "loading.png",
        "pengzhuang.png",
        "pengzhuangf.png",
        "frozenall.png",
        "killall.png",
        "PC_un_03_2.png",
        "game/game_progress_empty.png",
        "game/game_progress_full.png",
        "game/game_progress_fullhead.png",
        "game/energy_empty.png",
        "game/energy_empty1.png",
        "game/energy_full.png",
        "game/btn_charge.png",
        "game/btn_charge_over.png",
        "game/game_btn_pause_normal.png",
        "game/item0.png",
        "game/item1.png",
        "game/hand.png",
        "game/GameMain_HighLight.png",
        "game/mo_blood_empty.png",
        "game/mo_blood_full.png",
        "game/jiasuquan1.png",
        "game/game_pause.png",
        "game/game_pause_title.png",
        "game/game_bg0.png",
        "game/btn_main.png",
        "game/btn_restart.png",
        "game/btn_continue.png",
        "game/btn_nextlevel.png",
        "game/game_success.png",
        "game/game_fail.png",
        "game/gameover_star_empty.png",
        "game/gameover_star.png",
        "main/main_bg.jpg",
        "main/main_logo.png",
        "main/flaystar.png",
        "main/dandelion.png",
        "main/main_btn_start_normal1.png",
        "main/main_btn_music.png",
        "main/main_btn_music_close.png",
        "main/main_btn_sound.png",
        "main/main_btn_sound_close.png",
        "main/main_btn_help.png",
        "main/main_btn_task.png",
        "main/btn_back.png",
        "main/btn_store.png",
        "main/btn_atlas.png",
        "Level/Level_BTN_Lock.png",
        "Level/boss_unlock.png",
        "Level/Level_Star_Light.png",
        "Level/Level_Star_Dim.png",
        "Level/Level_Avator.png",
        "Level/Level_Halo.png",
        "Level/Level_DailyGift.png",
        "Level/Level_DailyGift_BG.png",
        "Level/windmill.png",
        "Level/cloud.png",
        "Level/snow.png",
        "common/btn_0.png",
        "common/btn_1.png",
        "common/kuang.png",
        "common/kuang1.png",
        "common/kuang2.png",
        "common/kuang3.png",
        "common/common_bg.png",
        "common/common_tab0.png",
        "common/common_tab1.png",
        "common/btn_close_normal.png",
        "common/magicstar0.png",
        "common/bg2.png",
        "common/star.png",
        "common/store_btn_dir_normal.png",
        "common/store_bottom.png",
        "common/store_bg2.png",
        "common/store_array.png",
        "common/store_array1.png",
        "common/store_uparrow.png",
        "common/atlas_bg.png",
        "common/lock.png",
        "common/atlas_detal_bg.png",
        "common/atlas_detal_shine.png",
        "common/atlas_detal_title0.png",
        "common/atlas_detal_title1.png",
        "daily/daily_progress_empty.png",
        "daily/daily_progress_full.png",
        "daily/daily_award.png",
        "daily/daily_checkbox_bg.png",
        "daily/daily_check.png",
        "fruits/clock.png",
        "fruits/clock_zheng.png",
    };
    // Works on names by reference, so each call extends the list that is returned at the end.
    auto add = [&](std::vector<std::string> more) { names.insert(names.end(), more.begin(), more.end()); };
    add(numbered("game/gamebg", 0, 4, ".jpg"));
    add(numbered("game/defence", 0, 3, ".png"));
    add(numbered("game/alert", 0, 5, ".png"));
    add(numbered("Level/Level_Map_", 0, 5, ".jpg"));
    add(numbered("Level/Level_Btn_", 0, 4, ".png"));
    add(numbered("Level/level_boss", 0, 4, ".png"));
    add(numbered("Level/bird", 0, 2, ".png"));
    add(numbered("Level/flow", 0, 2, ".png"));
    add(numbered("Level/fish", 0, 4, ".png"));
    add(numbered("main/head", 0, 2, ".png"));
    add(numbered("main/headshine", 0, 2, ".png"));
    add(numbered("coin", 0, 4, ".png"));
    add(numbered("gem", 0, 3, ".png"));
    // Four forts with three pictures each: game/fort0_0.png to game/fort3_2.png, twelve names.
    for (int l = 0; l < 4; ++l) add(numbered("game/fort" + std::to_string(l) + "_", 0, 2, ".png"));
    return names;
}

// The engine keeps its files, textures, sheets and fonts in process-wide objects. Each test
// therefore starts and ends with them cleared, or a picture loaded by one test could answer a
// lookup in the next.
class AssetTest : public ::testing::Test {
protected:
    // The root and the search path are set after the reset, so a name like "coin.png" is looked up
    // in hd_yingyu/cn below the asset root and nowhere an earlier test pointed to.
    void SetUp() override {
        purge();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setResourceRoot(VORELUND_ASSET_ROOT);
        FileUtils::getInstance()->setSearchPaths({"hd_yingyu/cn"});
    }
    void TearDown() override {
        purge();
        FileUtils::getInstance()->reset();
    }
    static void purge() {
        Director::reset();
        SpriteFrameCache::getInstance()->removeAll();
        BMFont::purgeCache();
        TextureCache::getInstance()->removeAll();
    }
    // Goes through the texture cache as a sprite would. A picture that fails to load yields a
    // default Size instead of a null access, so the caller's size check reports it by name.
    static Size imageSize(const std::string& name) {
        auto texture = TextureCache::getInstance()->addImage(name);
        return texture ? texture->getContentSize() : Size{};
    }
};

// The checks are non-fatal, so one run lists every bad picture instead of stopping at the first.
TEST_F(AssetTest, EveryInterfaceImageDecodes) {
    for (auto& name : interfaceImages()) {
        Size size = imageSize(name);
        EXPECT_GT(size.width, 0) << name;
        EXPECT_GT(size.height, 0) << name;
        // The upper limit is inclusive: a side of exactly 1024 still passes.
        EXPECT_LE(size.width, 1024) << name;
        EXPECT_LE(size.height, 1024) << name;
    }
}

TEST_F(AssetTest, SizesThatDriveTheLayout) {
    // Both limits are inclusive, and equal limits pin an exact size. For
    // game/GameMain_HighLight.png the minimum comes from its stretch rectangle: 23 + 56 + 23 = 102
    // on each side. For common/kuang1.png it is 20 + 1 + 20 = 41 by 20 + 2 + 20 = 42.
    struct Case {
        std::string name;
        float minW, minH, maxW, maxH;
    };
    // Nine-slices need their fixed borders plus the stretch rectangle: x + w + x by y + h + y.
    const Case cases[] = {
        {"Level/Level_Map_0.jpg", 668, 720, 668, 720},
        {"Level/Level_Map_5.jpg", 668, 720, 668, 720},
        {"pengzhuang.png", 40, 40, 60, 60},
        {"pengzhuangf.png", 90, 90, 110, 110},
        {"game/GameMain_HighLight.png", 102, 102, 160, 160},
        {"game/game_bg0.png", 41, 41, 60, 60},
        {"common/btn_0.png", 41, 40, 41, 40},
        {"common/btn_1.png", 41, 40, 41, 40},
        {"common/kuang.png", 45, 45, 60, 60},
        {"common/kuang1.png", 41, 42, 60, 60},
        {"common/kuang2.png", 39, 39, 60, 60},
        {"common/kuang3.png", 45, 45, 60, 60},
        // Full-screen pictures cover the largest design area the layout allows (567 x 852).
        {"game/gamebg0.jpg", 567, 852, 640, 960},
        {"game/gamebg1.jpg", 567, 852, 640, 960},
        {"game/gamebg2.jpg", 567, 852, 640, 960},
        {"game/gamebg3.jpg", 567, 852, 640, 960},
        {"game/gamebg4.jpg", 567, 852, 640, 960},
        {"main/main_bg.jpg", 567, 852, 640, 960},
        {"loading.png", 567, 852, 640, 960},
    };
    for (auto& c : cases) {
        Size s = imageSize(c.name);
        EXPECT_GE(s.width, c.minW) << c.name;
        EXPECT_GE(s.height, c.minH) << c.name;
        EXPECT_LE(s.width, c.maxW) << c.name;
        EXPECT_LE(s.height, c.maxH) << c.name;
    }
}

// The sizes are exact, not a range: at 720 each, the six pictures stack to 4320, and one of
// another height would shift those placed after it.
TEST_F(AssetTest, MapPicturesFormOneStrip) {
    // The map stacks six pictures; all six share the width the scroll slack is computed from.
    for (auto& name : numbered("Level/Level_Map_", 0, 5, ".jpg")) {
        Size s = imageSize(name);
        EXPECT_EQ(s.width, 668) << name;
        EXPECT_EQ(s.height, 720) << name;
    }
}

TEST_F(AssetTest, DigitAtlasHoldsFifteenEqualCells) {
    Size s = imageSize("atlas0.png");
    // This check has to be fatal and come first, because a width of 0 also divides by 15 without
    // remainder and would pass the next one.
    ASSERT_GT(s.width, 0);
    // The width is converted to int because the remainder operator does not take floats. A width
    // of 150 gives cells of 10, the narrowest the next check accepts, while 155 leaves 5 over and
    // fails.
    EXPECT_EQ(int(s.width) % 15, 0);
    EXPECT_GE(s.width / 15, 10);
    EXPECT_GE(s.height, 16);
}

TEST_F(AssetTest, TransparentHitBoxes) {
    // The hit-box images only lend their size; nothing of them may show.
    for (const char* name : {"pengzhuang.png", "pengzhuangf.png"}) {
        // Decoded directly rather than through the texture cache, because the test needs the pixel
        // bytes and not just the size.
        Image image = ImageDecoder::decode(FileUtils::getInstance()->getDataFromFile(name), name);
        ASSERT_FALSE(image.empty()) << name;
        size_t opaque = 0;
        // Pixels are four bytes each with alpha last, so the walk starts at byte 3 and steps by 4.
        // Even an alpha of 1 counts, so only fully transparent pictures pass.
        for (size_t i = 3; i < image.pixels.size(); i += 4) opaque += image.pixels[i] != 0;
        EXPECT_EQ(opaque, 0u) << name;
    }
}

// A nine-slice stretches its middle rows and columns; any curve crossing them (a corner
// that reaches past the fixed border) shows as a smear. Every stretched row must match the
// first one, and every stretched column the first one, within a gradient's tolerance.
TEST_F(AssetTest, NineSliceStretchBandsAreStraight) {
    // The stretch rectangle in pixels from the top left corner: x and y are the fixed left and top
    // borders, w and h the part that stretches.
    struct Slice {
        const char* name;
        int x, y, w, h;
    };
    // These rectangles must agree with the minimum sizes in SizesThatDriveTheLayout:
    // common/kuang2.png with 19, 19, 1, 1 needs 19 + 1 + 19 = 39 on each side, which is the
    // minimum listed there.
    const Slice slices[] = {
        {"common/btn_0.png", 20, 28, 1, 1},  {"common/btn_1.png", 20, 28, 1, 1},
        {"common/kuang.png", 22, 22, 1, 1},  {"common/kuang1.png", 20, 20, 1, 2},
        {"common/kuang2.png", 19, 19, 1, 1}, {"common/kuang3.png", 22, 22, 1, 1},
        {"game/game_bg0.png", 20, 20, 1, 1}, {"game/GameMain_HighLight.png", 23, 23, 56, 56},
    };
    for (auto& sl : slices) {
        Image image = ImageDecoder::decode(FileUtils::getInstance()->getDataFromFile(sl.name), sl.name);
        ASSERT_FALSE(image.empty()) << sl.name;
        // Reads one channel of one pixel, rows being stored one after another. It returns int so
        // that the difference of two bytes can go negative before abs. There is no bounds check,
        // so callers must stay inside the picture.
        auto at = [&](int x, int y, int ch) {
            return int(image.pixels[(size_t(y) * image.width + x) * 4 + ch]);
        };
        // The largest channel difference found in each direction, so one failure message per
        // picture is enough.
        int worstRow = 0, worstCol = 0;
        // Takes in one row on each side of the stretched band as well as the band itself. For
        // common/kuang1.png, with y = 20 and h = 2, rows 19 to 22 are each compared with row 20
        // across the full width, so corners and borders are covered too. A slice needs at least
        // one row above and below its band.
        for (int r = sl.y - 1; r <= sl.y + sl.h; ++r)
            for (int x = 0; x < image.width; ++x)
                for (int ch = 0; ch < 4; ++ch)
                    worstRow = std::max(worstRow, std::abs(at(x, r, ch) - at(x, sl.y, ch)));
        // The same check turned by 90 degrees. For game/GameMain_HighLight.png, with x = 23 and w
        // = 56, columns 22 to 79 are compared with column 23 over the full height.
        for (int col = sl.x - 1; col <= sl.x + sl.w; ++col)
            for (int y = 0; y < image.height; ++y)
                for (int ch = 0; ch < 4; ++ch)
                    worstCol = std::max(worstCol, std::abs(at(col, y, ch) - at(sl.x, y, ch)));
        // The tolerance is 24 out of 255 per channel, alpha included. A soft gradient stays below
        // it, while an opaque edge pixel next to a transparent one differs by 255 in alpha.
        EXPECT_LE(worstRow, 24) << sl.name << " rows";
        EXPECT_LE(worstCol, 24) << sl.name << " columns";
    }
}

// A sheet file and the frame names that must be found once it is loaded.
struct Sheet {
    std::string plist;
    std::vector<std::string> frames;
};

// Frame names are bare, without the folder of their sheet: game/jiguang.plist holds "light0.png",
// not "game/light0.png".
std::vector<Sheet> sheets() {
    std::vector<Sheet> out;
    Sheet ice{"frozenarr.plist", numbered("frozen", 0, 3, ".png")};
    ice.frames.push_back("frozenall.png");
    out.push_back(ice);
    // Nine rock frames, five coins, four gems and the four single names make 22 frames expected
    // from this sheet.
    Sheet rocks{"aerolite.plist", numbered("aerolite1_", 0, 8, ".png")};
    for (auto& list : {numbered("coin", 0, 4, ".png"), numbered("gem", 0, 3, ".png")})
        rocks.frames.insert(rocks.frames.end(), list.begin(), list.end());
    for (const char* f : {"aerolite0_0.png", "killall.png", "PC_un_03_2.png", "pengzhuang.png"})
        rocks.frames.push_back(f);
    out.push_back(rocks);
    Sheet laser{"game/jiguang.plist", numbered("jiguang", 0, 3, ".png")};
    for (const char* f : {"jiguangpaotai.png", "light0.png", "light1.png"}) laser.frames.push_back(f);
    for (auto& f : numbered("fort", 0, 3, ".png")) laser.frames.push_back(f);
    out.push_back(laser);
    // One sheet per wall level with four frames each: game/defenceres2.plist holds defence2_0.png
    // to defence2_3.png.
    for (int l = 0; l < 4; ++l)
        out.push_back({"game/defenceres" + std::to_string(l) + ".plist",
                       numbered("defence" + std::to_string(l) + "_", 0, 3, ".png")});
    return out;
}

// The sheets share one cache and are not removed between rounds, so frame names have to be
// distinct across the whole list for a lookup to point to its own sheet.
TEST_F(AssetTest, EverySheetParsesAndHoldsItsFrames) {
    auto* cache = SpriteFrameCache::getInstance();
    for (auto& sheet : sheets()) {
        // Fatal, because the frame lookups below mean nothing for a sheet that was not loaded.
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet.plist)) << sheet.plist;
        for (auto& name : sheet.frames) {
            SpriteFrame* frame = cache->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << sheet.plist << " " << name;
            // The frame's page is read two lines further down, so a frame without a texture has to
            // stop the test here.
            ASSERT_NE(frame->getTexture(), nullptr) << name;
            Rect r = frame->getRect();
            Size page = frame->getTexture()->getContentSize();
            EXPECT_GT(r.size.width, 0) << name;
            EXPECT_GE(r.origin.x, 0) << name;
            EXPECT_GE(r.origin.y, 0) << name;
            // Touching the edge is allowed: a frame at x = 100 with width 28 just fits a page 128
            // wide, and one pixel more would sample outside it.
            EXPECT_LE(r.origin.x + r.size.width, page.width) << name;
            EXPECT_LE(r.origin.y + r.size.height, page.height) << name;
        }
    }
}

TEST_F(AssetTest, WallFramesShareOneSize) {
    // Damage frames replace each other on the same sprite and its six side copies.
    auto* cache = SpriteFrameCache::getInstance();
    // Frames 1 to 3 are measured against frame 0 of the same level, so different levels may still
    // have different sizes.
    for (int l = 0; l < 4; ++l) {
        ASSERT_TRUE(cache->addSpriteFramesWithFile("game/defenceres" + std::to_string(l) + ".plist"));
        SpriteFrame* first = cache->getSpriteFrameByName("defence" + std::to_string(l) + "_0.png");
        ASSERT_NE(first, nullptr);
        for (int f = 1; f < 4; ++f) {
            SpriteFrame* frame =
                cache->getSpriteFrameByName("defence" + std::to_string(l) + "_" + std::to_string(f) + ".png");
            ASSERT_NE(frame, nullptr);
            // Exact equality is intended: a difference of a single pixel would make the wall jump
            // when its damage frame changes.
            EXPECT_EQ(frame->getRect().size.width, first->getRect().size.width);
            EXPECT_EQ(frame->getRect().size.height, first->getRect().size.height);
        }
    }
}

// Texts the game shows in the bitmap fonts, including the tip with the full-width comma.
const char* const kShownTexts[] = {
    "Tips:",
    "Lv 60",
    "x123",
    "Accuracy: 99.50%",
    "Durability: 12.00%",
    "Play",
    "Reward",
    "Task List",
    "Daily Task",
    "Bonus: 88 diamond",
    "Time left for task: 12:34:56",
    "Upgrade",
    "Skill:",
    "Frozen!",
    "Seckill!",
    "3/6",
    "Not the enemy is too strong, but our army \nis too weak.Go to shop for upgrading \nfruit, weapon and "
    "city wall!",
    "Coin and diamond can be used \nto buy props\xEF\xBC\x8Cstrengthen fruit \nand upgrade weapon and city "
    "wall.",
};

// Turns the byte strings above into code points, since glyphs are looked up by code point. The
// input must be well-formed UTF-8. An empty string gives an empty result.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        // Held as unsigned because a plain char may be signed, and bytes from 0x80 up would then
        // be negative and pass the first comparison as ASCII.
        unsigned char c = s[i];
        // The lead byte gives the length of the sequence, and the mask below keeps its payload
        // bits. The full-width comma EF BC 8C has n = 3 and mask 0x7F >> 3 = 0x0F, so cp starts at
        // 0xF, becomes 0x3FC after BC and 0xFF0C after 8C.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        // The size check keeps a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

TEST_F(AssetTest, FontsParseAndCoverEveryShownCharacter) {
    for (const char* file : {"ziti/fontgreen.fnt", "ziti/fontwhite.fnt"}) {
        auto font = BMFont::get(file);
        ASSERT_TRUE(font) << file;
        EXPECT_GT(font->lineHeight(), 20) << file;
        EXPECT_GT(font->base(), 0) << file;
        // Everything below uses page 0 only, and the contrast test reads a single picture per
        // font, so a second page would go unmeasured.
        ASSERT_EQ(font->pages().size(), 1u) << file;
        auto page = font->pageTexture(0);
        ASSERT_TRUE(page) << file;
        // The whole printable ASCII range including the space, so that numbers and names put
        // together at run time are covered as well as the fixed texts.
        for (char32_t c = 32; c <= 126; ++c)
            EXPECT_NE(font->glyph(c), nullptr) << file << " U+" << std::hex << unsigned(c);
        // The full-width comma, which appears in kShownTexts as the bytes EF BC 8C.
        EXPECT_NE(font->glyph(0xFF0C), nullptr) << file;
        // Line breaks are skipped because they only end a line and have no picture to draw.
        for (const char* text : kShownTexts)
            for (char32_t c : decodeUtf8(text))
                if (c != '\n') { EXPECT_NE(font->glyph(c), nullptr) << file << " " << text; }
        for (char32_t c = 33; c <= 126; ++c) {
            const auto* g = font->glyph(c);
            // A missing glyph was already reported by the loop over the printable range, so here
            // it is only kept from being dereferenced.
            if (!g) continue;
            EXPECT_LE(g->rect.origin.x + g->rect.size.width, page->getContentSize().width) << file;
            EXPECT_LE(g->rect.origin.y + g->rect.size.height, page->getContentSize().height) << file;
            // Without a positive advance the next character would be drawn on top of this one.
            EXPECT_GT(g->xAdvance, 0) << file;
        }
    }
}

// With equal advances, line height and baseline, a text takes up the same room in either font, so
// exchanging one for the other does not move the layout.
TEST_F(AssetTest, BothFontsShareTheirMetrics) {
    auto green = BMFont::get("ziti/fontgreen.fnt");
    auto white = BMFont::get("ziti/fontwhite.fnt");
    ASSERT_TRUE(green && white);
    EXPECT_EQ(green->lineHeight(), white->lineHeight());
    EXPECT_EQ(green->base(), white->base());
    for (char32_t c = 32; c <= 126; ++c) {
        const auto *a = green->glyph(c), *b = white->glyph(c);
        // Fatal, because both pointers are dereferenced right below.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->xAdvance, b->xAdvance);
        EXPECT_EQ(a->rect.size.width, b->rect.size.width);
        EXPECT_EQ(a->yOffset, b->yOffset);
    }
}

// Text reads on whatever is behind it: each glyph's fill stands at least 4.5:1 off the
// dark outline around it (relative luminance of the rendered page's pixels), and that
// outline stays over a pixel wide at the smallest scale the game draws text at (0.45).
TEST_F(AssetTest, FontsOutlineTheirGlyphsForContrastAtSmallScales) {
    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by
    // how bright it looks. Black gives 0 and white gives 1. The alpha byte is ignored, so only
    // opaque pixels should be passed in.
    auto luminance = [](const uint8_t* p) {
        auto lin = [](uint8_t v) {
            const double c = v / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
    };
    for (const std::string name : {"ziti/fontgreen", "ziti/fontwhite"}) {
        SCOPED_TRACE(name);
        // The outline width is read from the font file's own text, as the value following
        // "outline=".
        const std::string fnt = FileUtils::getInstance()->getStringFromFile(name + ".fnt");
        const size_t at = fnt.find("outline=");
        ASSERT_NE(at, std::string::npos);
        // The 8 skips the length of "outline=", and atof stops at the first character that is not
        // part of the number. The width must be at least 1.2 / 0.45, about 2.67: an outline of 3
        // gives 1.35 and passes, one of 2 gives 0.9 and fails.
        EXPECT_GE(std::atof(fnt.c_str() + at + 8) * 0.45, 1.2) << "the outline vanishes at small scales";
        auto font = BMFont::get(name + ".fnt");
        ASSERT_TRUE(font);
        const std::string png = name + ".png";
        // Glyph rectangles come from the parsed font and colours from its decoded page, so both
        // must describe the same picture.
        Image page = ImageDecoder::decode(FileUtils::getInstance()->getDataFromFile(png), png);
        ASSERT_FALSE(page.empty());
        for (char32_t c : std::u32string(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")) {
            const auto* g = font->glyph(c);
            ASSERT_TRUE(g);
            std::vector<double> opaque;
            for (int y = int(g->rect.minY()); y < int(g->rect.maxY()); ++y)
                for (int x = int(g->rect.minX()); x < int(g->rect.maxX()); ++x) {
                    const uint8_t* p = &page.pixels[(size_t(y) * size_t(page.width) + size_t(x)) * 4];
                    // Partly transparent pixels at the rim would mix with whatever is behind the
                    // text, so only fully opaque ones have a colour that can be judged.
                    if (p[3] == 255) opaque.push_back(luminance(p));
                }
            // Makes sure the two positions picked below exist and lie apart. An empty list would
            // have no element to read.
            ASSERT_GT(opaque.size(), 10u) << char(c);
            std::sort(opaque.begin(), opaque.end());
            // The 10th and 90th percentile stand for outline and fill, so a few stray pixels
            // cannot decide the result. With 200 opaque pixels these are entries 20 and 180 of the
            // sorted list.
            const double dark = opaque[opaque.size() / 10], light = opaque[opaque.size() * 9 / 10];
            // The WCAG contrast ratio, where 0.05 is added to both sides. Against a pure black
            // outline the fill needs a luminance of at least 0.175, since 0.225 / 0.05 = 4.5.
            EXPECT_GE((light + 0.05) / (dark + 0.05), 4.5) << char(c);
        }
    }
}

} // namespace
