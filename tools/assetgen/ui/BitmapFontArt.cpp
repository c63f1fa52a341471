// The two bitmap fonts (ziti/fontwhite.fnt, ziti/fontgreen.fnt) in the BMFont text format,
// cut from DejaVu Sans Bold with FreeType metrics. The game draws most text at 0.45-0.8 of
// the font's size: an em of 24 keeps text at the smallest height scale (0.467) 11 design
// points tall. Each glyph carries a dark outline that stays over a pixel wide at the
// smallest scale and a drop shadow below it: the text reads on any background. Both share
// one layout so their metrics match; only the fill differs.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "core/FontLibrary.h"

namespace assetgen::ui {
namespace {
using namespace palette;

constexpr double kSize = 24;     // pixel size of the em
constexpr double kOutline = 3.0; // outline width outside the glyph: 1.35 px at scale 0.45
constexpr double kShadow = 1.5;  // the shadow's offset down and right
constexpr int kPad = 1;
constexpr int kPageW = 512;

struct Glyph {
    unsigned code;
    unsigned index;                           // FreeType glyph index
    double bearingX, bearingY, w, h, advance; // pixels
    int x = 0, y = 0, cellW = 0, cellH = 0;
};

std::vector<unsigned> codePoints() {
    std::vector<unsigned> codes;
    for (unsigned c = 32; c <= 126; ++c) codes.push_back(c);
    // Full-width comma of the tips text, plus a few signs texts may carry.
    for (unsigned c : {0x00D7u, 0x00E9u, 0x2026u, 0xFF0Cu}) codes.push_back(c);
    return codes;
}

std::vector<Glyph> measure(FT_Face face) {
    std::vector<Glyph> glyphs;
    double k = kSize / face->units_per_EM;
    for (unsigned code : codePoints()) {
        unsigned index = FT_Get_Char_Index(face, code);
        // The face has no full-width comma: draw the comma in a wider cell instead.
        if (index == 0 && code == 0xFF0C) index = FT_Get_Char_Index(face, ',');
        if (code != 32 && index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) continue;
        auto& m = face->glyph->metrics;
        Glyph g{code,        index,        m.horiBearingX * k, m.horiBearingY * k,
                m.width * k, m.height * k, m.horiAdvance * k};
        if (code == 0xFF0C) g.advance = kSize * 0.55;
        glyphs.push_back(g);
    }
    return glyphs;
}

int layout(std::vector<Glyph>& glyphs) {
    int x = kPad, y = kPad, row = 0;
    for (auto& g : glyphs) {
        g.cellW = g.w > 0 ? int(std::ceil(g.w + 2 * kOutline + kShadow)) + 2 : 0;
        g.cellH = g.h > 0 ? int(std::ceil(g.h + 2 * kOutline + kShadow)) + 2 : 0;
        if (x + g.cellW + kPad > kPageW) {
            x = kPad;
            y += row + kPad;
            row = 0;
        }
        g.x = x, g.y = y;
        x += g.cellW + kPad;
        row = std::max(row, g.cellH);
    }
    int h = y + row + kPad, page = 64;
    while (page < h) page *= 2;
    return page;
}

void drawGlyphs(Canvas& c, const std::vector<Glyph>& glyphs, const Paint& fill) {
    cairo_t* cr = c.cr();
    cairo_set_font_size(cr, kSize);
    for (auto& g : glyphs) {
        if (g.cellW == 0) continue;
        // The glyph origin sits so the ink box starts one outline plus a pixel inside the cell.
        double ox = g.x + 1 + kOutline - g.bearingX, oy = g.y + 1 + kOutline + g.bearingY;
        cairo_glyph_t shadow{g.index, ox + kShadow, oy + kShadow};
        cairo_new_path(cr);
        cairo_glyph_path(cr, &shadow, 1);
        c.fillOutlined(Rgba::hex(0x1a0e06, 0.55), Rgba::hex(0x1a0e06, 0.55), kOutline);
        cairo_glyph_t glyph{g.index, ox, oy};
        cairo_new_path(cr);
        cairo_glyph_path(cr, &glyph, 1);
        Paint p = fill;
        if (p.kind == Paint::Kind::Linear) { // per-glyph vertical gradient over the em box
            p.y0 = oy - kSize * 0.75, p.y1 = oy + kSize * 0.05;
        }
        c.fillOutlined(p, Rgba::hex(0x1a0e06), kOutline);
    }
}

std::string fntText(const std::vector<Glyph>& glyphs, FT_Face face, int pageH, const std::string& pngName) {
    double k = kSize / face->units_per_EM;
    int ascender = int(std::lround(face->ascender * k));
    int lineHeight = int(std::lround(face->height * k + kOutline));
    int base = ascender + int(kOutline);
    std::string s;
    char line[256];
    std::snprintf(line, sizeof line,
                  "info face=\"DejaVu Sans Bold\" size=%d bold=1 italic=0 charset=\"\" unicode=1 "
                  "stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=1,1 outline=%d\n",
                  int(kSize), int(std::lround(kOutline)));
    s += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
                  "greenChnl=0 blueChnl=0\n",
                  lineHeight, base, kPageW, pageH);
    s += line;
    s += "page id=0 file=\"" + pngName + "\"\n";
    s += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (auto& g : glyphs) {
        int xoff = int(std::lround(g.bearingX - kOutline - 1));
        int yoff = int(std::lround(base - g.bearingY - kOutline - 1));
        int adv = int(std::lround(g.advance + 1));
        std::snprintf(line, sizeof line,
                      "char id=%-5u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                      "xadvance=%-5d page=0  chnl=15\n",
                      g.code, g.x, g.y, g.cellW, g.cellH, g.cellW ? xoff : 0, g.cellH ? yoff : 0, adv);
        s += line;
    }
    return s;
}

void writeFont(const Context& ctx, const std::string& name, const Paint& fill) {
    FT_Face face = FontLibrary::face();
    if (!face) return;
    auto glyphs = measure(face);
    int pageH = layout(glyphs);
    Canvas page(kPageW, pageH);
    drawGlyphs(page, glyphs, fill);
    page.savePng(ctx, "ziti/" + name + ".png");
    std::ofstream out(prepare(ctx, "ziti/" + name + ".fnt"), std::ios::binary);
    out << fntText(glyphs, face, pageH, name + ".png");
}

void generate(const Context& ctx) {
    writeFont(ctx, "fontwhite", white);
    // Light greens, so the fill stands well off its dark outline.
    writeFont(ctx, "fontgreen",
              Paint::linear(0, 0, 0, 1, {{0, Rgba::hex(0xeaffa0)}, {1, Rgba::hex(0x6ee04a)}}));
}
} // namespace
} // namespace assetgen::ui

ASSETGEN_MODULE(ui_fonts, assetgen::ui::generate);
