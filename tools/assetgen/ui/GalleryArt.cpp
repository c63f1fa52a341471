// A review sheet of the generated tree (docs/gallery.png). Runs only when the environment
// names the output file (VORELUND_GALLERY), so the normal build never pays for it.
// Figures are the still atlas pictures of fruits and monsters; interface pieces follow.
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jpeglib.h>
#include <string>
#include <vector>

#include "Classes/data/LevelMapPoints.h"
#include "AssetGen.h"
#include "core/Canvas.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;
namespace fs = std::filesystem;

// A JPEG as a cairo surface (cairo reads PNG only).
cairo_surface_t* loadJpeg(const fs::path& path) {
    // Null means the file could not be opened. Otherwise the caller owns the returned surface and
    // must destroy it.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // This has to come after the header is read, which sets the defaults, and before decompression
    // starts. The row buffer below counts on three bytes per pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = int(cinfo.output_width), h = int(cinfo.output_height);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Cairo picks the row length itself, so rows are addressed through the stride and not through
    // w * 4.
    int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(size_t(w) * 3);
    // libjpeg advances output_scanline inside jpeg_read_scanlines, so the row number is taken
    // before the call and the loop needs no counter of its own.
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = int(cinfo.output_scanline);
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        // RGB24 keeps each pixel in a native 32-bit word with red in bits 16 to 23. Packing by
        // shifts therefore works for either byte order: 255, 128, 0 becomes 0xffff8000.
        auto* px = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            px[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
    // The pixels were written behind cairo's back. Without this call cairo could go on using a
    // cached state of the surface.
    cairo_surface_mark_dirty(s);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return s;
}

// Both branches keep one contract: null on failure to open, otherwise a surface the caller
// destroys. Only the exact lower-case extension ".jpg" takes the JPEG route.
cairo_surface_t* load(const fs::path& path) {
    if (path.extension() == ".jpg") return loadJpeg(path);
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed read through an error surface and not through a null pointer. It is
    // released here and turned into the null that callers test for.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Works in two passes. heading() and add() only record where things go, flowing left to right;
// render() then knows the final height and draws. Pictures are not kept in between but loaded
// again, so each file must still exist when render() runs.
class Sheet {
public:
    explicit Sheet(int width) : width_(width) {}
    // Closes the row in progress, so the heading starts at the left and the pictures added next
    // begin 40 points lower. The empty path in the item is what marks it as a heading for
    // render().
    void heading(const std::string& text) {
        newRow();
        items_.push_back({text, {}, 0, y_, 0, 0, 1});
        y_ += 40;
    }
    // Loads the picture just to measure it. A file that cannot be loaded is left out without a gap
    // or a message.
    void add(const fs::path& file, double maxSide, const std::string& label) {
        cairo_surface_t* s = load(file);
        if (!s) return;
        double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // Pictures are shrunk but not enlarged. With maxSide 480 a 480 x 720 screen gets k = 0.667
        // and becomes 320 x 480, while a 24 x 24 star keeps k = 1.
        double k = std::min(1.0, maxSide / std::max(w, h));
        // A cell is at least 70 wide to give a small picture's label some room, plus a gap of 12;
        // the extra 22 in height holds the caption. A 24 x 24 star thus takes 82 x 46.
        double cw = std::max(w * k, 70.0) + 12, ch = h * k + 22;
        // The wrap is tested before placing, so a picture moves to the next row whole. One wider
        // than the sheet still gets a row to itself.
        if (x_ + cw > width_) newRow();
        items_.push_back({label, file, x_, y_, w * k, h * k, k});
        cairo_surface_destroy(s);
        x_ += cw;
        row_ = std::max(row_, ch);
    }
    // The row in progress has not been added to y_ yet, so it is closed first. Otherwise the
    // canvas would be too short for the last pictures.
    void render(const std::string& out) {
        newRow();
        Canvas c(width_, int(y_) + 10);
        // A checkerboard lets the transparent parts of the pictures show. The parity of (x + y) /
        // 16 alternates the shades: (16, 0) gives 1 and is darker, (16, 16) gives 2 and is
        // lighter.
        for (int y = 0; y < c.height(); y += 16)
            for (int x = 0; x < width_; x += 16)
                c.rect(x, y, 16, 16).fill(((x + y) / 16) % 2 ? Rgba::hex(0xc8ccd4) : Rgba::hex(0xdde0e6));
        for (auto& it : items_) {
            if (it.file.empty()) {
                // The lambda runs on the spot to change just the alignment of the title style.
                c.text(it.label, 14, it.y + 18, [] {
                    auto s = title(24);
                    s.align = Align::Left;
                    return s;
                }());
                continue;
            }
            cairo_surface_t* s = load(it.file);
            // Translating before scaling puts the picture's corner exactly at the recorded
            // position. The state is restored before the caption, which keeps its size of 10
            // whatever k is.
            c.save().translate(it.x, it.y).scale(it.k, it.k);
            cairo_set_source_surface(c.cr(), s, 0, 0);
            cairo_paint(c.cr());
            c.restore();
            cairo_surface_destroy(s);
            Canvas::TextStyle st;
            st.size = 10, st.fill = ink, st.outlineWidth = 0, st.align = Align::Left, st.middle = false;
            c.text(it.label, it.x, it.y + it.h + 12, st);
        }
        c.writePng(out);
    }

private:
    // The size is stored after scaling, and k is kept so render() can repeat the same reduction.
    // For a heading only label and y matter.
    struct Item {
        std::string label;
        fs::path file;
        double x, y, w, h, k;
    };
    // An x_ above 10 means the row holds something. Calling this twice in a row therefore adds no
    // empty space, which heading() and render() rely on.
    void newRow() {
        if (x_ > 10) y_ += row_;
        x_ = 10, row_ = 0;
    }
    int width_;
    // The pen position and the height of the tallest cell in the current row; y_ grows only when a
    // row is closed or a heading is added.
    double x_ = 10, y_ = 10, row_ = 0;
    std::vector<Item> items_;
};

// Looks at the folder itself and not at its subfolders. The extension includes the dot, a missing
// folder gives an empty list, and sorting is needed because directory iteration has no defined
// order.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Mock screens: pieces placed at their design positions on a 480 x 720 window (y up).
class Screen {
public:
    // The drawing calls return the screen so they can be chained, and later pieces cover earlier
    // ones. A picture that cannot be loaded is skipped and the rest of the screen is still drawn.
    explicit Screen(const fs::path& root) : root_(root), canvas_(480, 720) {}
    // (x, y) is where the anchor lands, and (ax, ay) is the anchor as a fraction of the picture
    // from its bottom left: 0, 0 is that corner, 0.5, 0.5 the centre.
    Screen& put(const std::string& name, double x, double y, double ax = 0.5, double ay = 0.5,
                double scale = 1, double rot = 0) {
        cairo_surface_t* s = load(root_ / name);
        if (!s) return *this;
        double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // The origin moves to the anchor first, so rotation and scale both work around it. 720 - y
        // turns the design's upward y into cairo's downward one.
        canvas_.save().translate(x, 720 - y).rotate(rot).scale(scale, scale);
        // The vertical offset flips the anchor as well. With ay = 0 the whole picture lies above
        // the point, with ay = 1 it hangs below.
        cairo_set_source_surface(canvas_.cr(), s, -w * ax, -h * (1 - ay));
        cairo_paint(canvas_.cr());
        canvas_.restore();
        cairo_surface_destroy(s);
        return *this;
    }
    /// A nine-slice of `name` stretched to w x h, centred at (x, y); insets (ix, iy, iw, ih).
    Screen& nine(const std::string& name, double ix, double iy, double iw, double ih, double w, double h,
                 double x, double y) {
        cairo_surface_t* s = load(root_ / name);
        if (!s) return *this;
        double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
        // Three slices each way: the outer two keep their source size and the middle takes up the
        // difference. A picture 45 wide with ix 22 and iw 1, stretched to 300, is cut at 0, 22,
        // 23, 45 and drawn at 0, 22, 278, 300.
        double srcX[4] = {0, ix, ix + iw, sw}, srcY[4] = {0, iy, iy + ih, sh};
        double right = sw - ix - iw, bottom = sh - iy - ih;
        double dstX[4] = {0, ix, w - right, w}, dstY[4] = {0, iy, h - bottom, h};
        // Turns the centre with upward y into a top left corner with downward y. A 300 x 120 panel
        // centred at (240, 330) starts at left 90, top 330.
        double left = x - w / 2, top = 720 - y - h / 2;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) {
                double sx = srcX[col + 1] - srcX[col], sy = srcY[r + 1] - srcY[r];
                double dx = dstX[col + 1] - dstX[col], dy = dstY[r + 1] - dstY[r];
                // An empty slice has nothing to draw and would divide by zero below. A target
                // smaller than the borders gives a negative middle, which is left out too.
                if (sx <= 0 || sy <= 0 || dx <= 0 || dy <= 0) continue;
                // The clip is set in unscaled coordinates before the slice's own scale applies. It
                // keeps the neighbouring slices, which belong to the same source picture, from
                // showing.
                canvas_.save().rect(left + dstX[col], top + dstY[r], dx, dy).clipPath();
                canvas_.translate(left + dstX[col], top + dstY[r]).scale(dx / sx, dy / sy);
                cairo_set_source_surface(canvas_.cr(), s, -srcX[col], -srcY[r]);
                // Stretching samples beyond the picture's edge. Padding repeats the edge pixels
                // there, where the default would blend in transparency and soften the border.
                cairo_pattern_set_extend(cairo_get_source(canvas_.cr()), CAIRO_EXTEND_PAD);
                cairo_paint(canvas_.cr());
                canvas_.restore();
            }
        cairo_surface_destroy(s);
        return *this;
    }
    /// A bitmap-font line read straight from the .fnt, left end at x, centred on y.
    Screen& label(const std::string& fnt, const std::string& text, double x, double y, double scale) {
        std::ifstream in(root_ / fnt);
        std::map<int, std::array<int, 7>> chars;
        std::string line;
        double lineHeight = 0;
        while (std::getline(in, line)) {
            // The space before the key stops a short key from matching the tail of a longer one.
            // The + 2 skips that space and the equals sign, atoi stops at the next blank, and a
            // missing key counts as 0.
            auto value = [&](const char* key) {
                auto p = line.find(std::string(" ") + key + "=");
                return p == std::string::npos ? 0 : std::atoi(line.c_str() + p + std::strlen(key) + 2);
            };
            // The trailing space in the prefixes matters: "char " does not match a line that
            // starts with "chars".
            if (line.rfind("common ", 0) == 0) lineHeight = value("lineHeight");
            if (line.rfind("char ", 0) == 0)
                chars[value("id")] = {value("x"),       value("y"),       value("width"),   value("height"),
                                      value("xoffset"), value("yoffset"), value("xadvance")};
        }
        // The glyph page is expected next to the .fnt under the same name, so the last four
        // characters are swapped for ".png".
        cairo_surface_t* page = load(root_ / fnt.substr(0, fnt.size() - 4).append(".png"));
        if (!page) return *this;
        double top = 720 - y - lineHeight * scale / 2, pen = x;
        // Text is taken byte by byte, and unsigned, so bytes above 127 do not become negative ids.
        // A character the font lacks is skipped without moving the pen.
        for (unsigned char ch : text) {
            auto it = chars.find(ch);
            if (it == chars.end()) continue;
            // The indices follow the order filled in above: 0 and 1 the place on the page, 2 and 3
            // the size, 4 and 5 the offset from the pen, 6 the advance. The clip hides the other
            // glyphs on the page.
            auto& g = it->second;
            double dx = pen + g[4] * scale, dy = top + g[5] * scale;
            canvas_.save()
                .rect(dx, dy, g[2] * scale, g[3] * scale)
                .clipPath()
                .translate(dx, dy)
                .scale(scale, scale);
            cairo_set_source_surface(canvas_.cr(), page, -g[0], -g[1]);
            cairo_paint(canvas_.cr());
            canvas_.restore();
            pen += g[6] * scale;
        }
        cairo_surface_destroy(page);
        return *this;
    }
    /// A digit-atlas label centred at (x, y): cells of atlas0.png from '0' upward.
    Screen& digits(const std::string& text, double x, double y) {
        cairo_surface_t* s = load(root_ / "atlas0.png");
        if (!s) return *this;
        // The strip is 15 cells of equal width, so the text width is simply the cell width times
        // the number of characters.
        double cw = cairo_image_surface_get_width(s) / 15.0, ch = cairo_image_surface_get_height(s);
        double left = x - cw * text.size() / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            // A colon follows '9' in ASCII and so lands on cell 10, which is how "12:34" can be
            // drawn. Characters outside '0' to '>' have no cell in the strip.
            int cell = text[i] - '0';
            double cx = left + i * cw, cy = 720 - y - ch / 2;
            canvas_.save().rect(cx, cy, cw, ch).clipPath();
            cairo_set_source_surface(canvas_.cr(), s, cx - cell * cw, cy);
            cairo_paint(canvas_.cr());
            canvas_.restore();
        }
        cairo_surface_destroy(s);
        return *this;
    }
    // Drawing directly on the canvas uses downward y, unlike the methods above.
    Canvas& canvas() { return canvas_; }
    bool save(const fs::path& path) { return canvas_.writePng(path); }

private:
    fs::path root_;
    Canvas canvas_;
};

void battleMock(const fs::path& root, const fs::path& out) {
    Screen s(root);
    s.put("game/gamebg1.jpg", 240, 360);
    // Seven pieces 160 apart, centred from -240 to 720, cover the full width of 480. They stand on
    // y 136 because the anchor is at their bottom edge.
    for (int i = -3; i <= 3; ++i) s.put("game/defence1.png", 240 + i * 160, 136, 0.5, 0);
    // All three layers share one anchor, so the middle one turns by 0.3 around the same point the
    // others are fixed to.
    s.put("game/fort1_2.png", 240, 130, 0.5, 0.4796)
        .put("game/fort1_0.png", 240, 130, 0.5, 0.4796, 1, 0.3)
        .put("game/fort1_1.png", 240, 130, 0.5, 0.4796);
    // 130 - 124 * 0.4796 is the bottom edge of a 124 high picture anchored as above; the bar's
    // centre lies 10 lower, at about 60.5.
    s.put("game/energy_empty.png", 240, 130 - 124 * 0.4796 - 10)
        .put("game/energy_full.png", 198, 130 - 124 * 0.4796 - 10, 0, 0.5);
    s.put("game/btn_charge.png", 240, 20);
    s.put("game/game_btn_pause_normal.png", 10 + 28, 720 - 28 - 10);
    s.put("game/game_progress_empty.png", 169, 690, 0, 0.5)
        .put("game/game_progress_full.png", 173, 690, 0, 0.5)
        .put("game/game_progress_fullhead.png", 373, 690);
    s.put("coin.png", 390, 690, 0.5, 0.5, 0.7).put("gem.png", 400, 660, 0.5, 0.5, 0.7);
    s.put("game/item1.png", 480 - 33 - 5, 532).put("game/item0.png", 480 - 33 - 5, 460);
    // The rack fruits (stills at half scale) on their stands.
    const double racks[][2] = {{153, 98}, {97, 127},  {41, 98},  {97, 64},
                               {325, 95}, {384, 129}, {384, 60}, {444, 95}};
    // Runs parallel to racks: entry i is the fruit picture for position i, so both tables must
    // keep the same length as the loop.
    const int rackTypes[] = {0, 0, 0, 0, 4, 8, 12, 16};
    for (int i = 0; i < 8; ++i)
        s.put("atlas/f" + std::to_string(rackTypes[i]) + ".png", racks[i][0], racks[i][1], 0.5, 0.5, 0.5);
    s.put("game/alert0.png", 240, 360);
    s.put("game/mo_blood_empty.png", 200, 420)
        .put("game/mo_blood_full.png", 200, 420)
        .put("game/jiasuquan1.png", 300, 380);
    s.save(out);
}

void mapMock(const fs::path& root, const fs::path& out) {
    Screen s(root);
    // The lowest page of the map, standing on the window's bottom edge. It is 668 wide, so
    // centring hides 94 on either side, the same shift the map painting adds to the level
    // positions.
    s.put("Level/Level_Map_0.jpg", 240, 0, 0.5, 0);
    for (int i = 0; i < 7; ++i) {
        // Every third level is a boss, here i = 2 and i = 5.
        bool boss = i % 3 == 2;
        // The table measures y downward from the top of the 4320 high painting. Subtracting gives
        // the height above the window's bottom, so 3825 becomes 495.
        double x = LevelMapPoints::kPoints[i][0], y = 4320 - LevelMapPoints::kPoints[i][1];
        // The first five levels appear open and the last two locked. Despite its name,
        // boss_unlock.png is the picture with the lock.
        s.put(i < 5 ? (boss ? "Level/level_boss0.png" : "Level/Level_Btn_0.png")
                    : (boss ? "Level/boss_unlock.png" : "Level/Level_BTN_Lock.png"),
              x, y);
        if (i < 5 && !boss) {
            // 112 * 0.15 is 16.8 above the centre, or 65 % of the button's height. The stars below
            // start from its bottom edge at y - 56, with the middle one 5 higher.
            s.digits(std::to_string(i + 1), x, y + 112 * 0.15);
            for (int j = 0; j < 3; ++j)
                s.put(j < 2 ? "Level/Level_Star_Light.png" : "Level/Level_Star_Dim.png", x + 20 * j - 20,
                      y - 56 + (j == 1 ? 50 : 45));
        }
    }
    s.put("Level/Level_Halo.png", 286, 4320 - 3825).put("Level/Level_Avator.png", 286, 4320 - 3825 + 60);
    for (int i = 0; i < 3; ++i) s.put("bg_show.png", i == 0 ? 90 : i == 1 ? 240 : 390, 720 - 22 - 10);
    s.put("life.png", 90 - 70 + 18, 688)
        .put("coin.png", 240 - 70 + 27, 688)
        .put("gem.png", 390 - 70 + 27, 688);
    s.put("main/btn_back.png", 69, 88)
        .put("main/main_btn_task.png", 230, 88)
        .put("main/btn_store.png", 319, 88)
        .put("main/btn_atlas.png", 410, 88);
    s.put("Level/Level_DailyGift_BG.png", 40, 610).put("Level/Level_DailyGift.png", 40, 610);
    s.save(out);
}

void menuMock(const fs::path& root, const fs::path& out) {
    Screen s(root);
    // The background goes first, since it would cover whatever was drawn before it.
    s.put("main/main_bg.jpg", 240, 360).put("main/main_logo.png", 240, 540).put("main/head0.png", 64, 210);
    s.put("main/flaystar.png", 343, 273).put("main/headshine1.png", 417, 171);
    s.put("main/main_btn_start_normal1.png", 240, 220);
    s.label("ziti/fontwhite.fnt", "Lv 12  Tips: Daily Task", 20, 660, 0.8);
    s.put("main/main_btn_music.png", 109, 88)
        .put("main/main_btn_sound_close.png", 200, 88)
        .put("main/main_btn_help.png", 289, 88)
        .put("main/main_btn_task.png", 380, 88);
    s.save(out);
}

void resultMock(const fs::path& root, const fs::path& out) {
    Screen s(root);
    s.put("game/gamebg0.jpg", 240, 360);
    // Drawn between the background and the panel, so it darkens only the background.
    s.canvas().rect(0, 0, 480, 720).fill(Rgba{0, 0, 0, 0.48});
    // The nine-slice panel is stretched here by simple scaling; the engine keeps the borders.
    s.nine("game/game_bg0.png", 20, 20, 1, 1, 480, 154, 240, 306).put("game/game_success.png", 240, 590);
    // The outer two stars lean by 0.52, about 30 degrees, in opposite directions.
    s.put("game/gameover_star.png", 124, 462, 0.5, 0.5, 1, 0.52)
        .put("game/gameover_star.png", 240, 502)
        .put("game/gameover_star_empty.png", 339, 462, 0.5, 0.5, 1, -0.52);
    s.put("bg_show.png", 240, 404, 0.5, 0.5, 0.8)
        .put("coin.png", 150, 349, 0.5, 0.5, 0.8)
        .put("gem.png", 270, 349, 0.5, 0.5, 0.8);
    s.label("ziti/fontwhite.fnt", "x12", 150 + 16, 349, 1)
        .label("ziti/fontwhite.fnt", "x3", 270 + 16, 349, 1);
    s.label("ziti/fontgreen.fnt", "Accuracy: 87.50%", 119, 296, 0.8)
        .label("ziti/fontgreen.fnt", "Durability: 64.00%", 119, 263, 0.8);
    s.digits("3", 240 - 0.38 * 112, 408).digits("12:34", 240 + 0.1 * 112, 404);
    s.put("game/btn_main.png", 95, 180)
        .put("game/btn_restart.png", 187, 180)
        .put("main/btn_store.png", 283, 180)
        .put("game/btn_nextlevel.png", 377, 180);
    s.save(out);
}

void dialogMock(const fs::path& root, const fs::path& out) {
    Screen s(root);
    s.put("Level/Level_Map_0.jpg", 240, 0, 0.5, 0);
    s.canvas().rect(0, 0, 480, 720).fill(Rgba{0, 0, 0, 0.48});
    s.put("common/common_bg.png", 240, 360);
    // Anchored at the bottom left, so the first tab can sit 3 lower than the others whatever the
    // pictures' heights are.
    s.put("common/common_tab0.png", 65, 579, 0, 0)
        .put("common/common_tab1.png", 163, 582, 0, 0)
        .put("common/common_tab1.png", 244, 582, 0, 0)
        .put("common/common_tab1.png", 325, 582, 0, 0);
    s.put("common/btn_close_normal.png", 425, 572);
    for (int i = 0; i < 3; ++i) s.put("common/store_bottom.png", 125 + 115 * i, 470);
    s.nine("common/kuang.png", 22, 22, 1, 1, 300, 120, 240, 330);
    for (int i = 0; i < 4; ++i) s.put("common/store_bg2.png", 282, 322 - 24 * i + 30);
    s.nine("common/btn_0.png", 20, 28, 1, 1, 160, 45, 150, 180)
        .nine("common/btn_1.png", 20, 28, 1, 1, 120, 44, 330, 180);
    s.put("common/bg2.png", 150, 180).put("gem.png", 100, 180, 0.5, 0.5, 0.5);
    // The frame is 7 larger than the window each way, so its outermost 3.5 points fall outside on
    // every side.
    s.nine("game/GameMain_HighLight.png", 22.5, 22.5, 57, 57, 487, 727, 240, 360);
    s.save(out);
}

void generate(const Context& ctx) {
    // Unset and empty both mean no gallery, and the return comes before any file or folder is
    // touched.
    const char* out = std::getenv("VORELUND_GALLERY");
    if (!out || !*out) return;
    Sheet sheet(1600);
    // The mock screens are ordinary files because Sheet works from paths. They must exist before
    // the sheet.add() calls, which skip missing files, and stay until render() has read them
    // again.
    fs::path mocks = fs::temp_directory_path() / "vorelund_gallery_mocks";
    fs::create_directories(mocks);
    battleMock(ctx.out, mocks / "battle.png");
    menuMock(ctx.out, mocks / "menu.png");
    mapMock(ctx.out, mocks / "map.png");
    resultMock(ctx.out, mocks / "result.png");
    dialogMock(ctx.out, mocks / "dialog.png");
    sheet.heading("Screens (pieces at their design positions)");
    for (const char* m : {"menu", "map", "battle", "result", "dialog"})
        sheet.add(mocks / (std::string(m) + ".png"), 480, m);
    sheet.heading("Fruits (types 0-19)");
    for (int t = 0; t < 20; ++t)
        sheet.add(ctx.out / ("atlas/f" + std::to_string(t) + ".png"), 120, "f" + std::to_string(t));
    sheet.heading("Monsters (types 0-19)");
    for (int t = 0; t < 20; ++t)
        sheet.add(ctx.out / ("atlas/atlas_m" + std::to_string(t) + "_0.png"), 120, "m" + std::to_string(t));
    sheet.heading("Battle fields and level map (6 pictures, top to bottom)");
    for (int i = 0; i < 5; ++i)
        sheet.add(ctx.out / ("game/gamebg" + std::to_string(i) + ".jpg"), 260, "gamebg" + std::to_string(i));
    // Counts down because page 5 is the top of the painting and page 0 the bottom.
    for (int i = 5; i >= 0; --i)
        sheet.add(ctx.out / ("Level/Level_Map_" + std::to_string(i) + ".jpg"), 180,
                  "Level_Map_" + std::to_string(i));
    sheet.add(ctx.out / "main/main_bg.jpg", 260, "main_bg");
    // The empty name stands for the output root, which lists only its own files since filesIn()
    // does not descend. JPEGs are not picked up here, hence the separate lines for them above.
    for (const char* folder : {"", "game", "main", "Level", "common", "daily", "fruits", "ziti", "monster"}) {
        auto files = filesIn(ctx.out / folder, ".png");
        if (files.empty()) continue;
        sheet.heading(std::string(*folder ? folder : "root") + "/");
        for (auto& f : files) sheet.add(f, 130, f.filename().string());
    }
    sheet.render(out);
    std::printf("assetgen: gallery written to %s\n", out);
}
} // namespace
} // namespace assetgen::ui

ASSETGEN_MODULE(zz_gallery, assetgen::ui::generate);
