// Root-folder pictures: the digit atlas, currency and life icons, hit-box images, prop
// flashes and the two battle sheets (ice block, meteor with coin and gem spins).
#include <cmath>
#include <string>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "core/SheetPacker.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;

constexpr int kCellW = 22, kCellH = 30;

void drawDigitCell(Canvas& c, char ch, double x0) {
    double cx = x0 + kCellW / 2.0, cy = kCellH / 2.0;
    Paint fill = Paint::vertical(4, kCellH - 4, Rgba::hex(0xffffff), Rgba::hex(0xffe27a));
    if (ch == ';') { // a dash, so ";;:;;" reads "--:--"
        c.roundRect(cx - 6.5, cy - 2.5, 13, 5, 2).fillOutlined(fill, outline, 2.2);
    } else if (ch == '>') { // a multiplication sign, so ">3" reads "x3"
        c.save().translate(cx, cy + 1).rotate(M_PI / 4);
        c.roundRect(-7.5, -2.3, 15, 4.6, 2).fillOutlined(fill, outline, 2.2);
        c.roundRect(-2.3, -7.5, 4.6, 15, 2).fillOutlined(fill, outline, 2.2);
        c.roundRect(-7.5, -2.3, 15, 4.6, 2).fill(fill);
        c.restore();
    } else if (ch != '<' && ch != '=') {
        auto style = title(25);
        style.fill = fill;
        style.outlineWidth = 2.4;
        c.text(std::string(1, ch), cx, cy, style);
    }
}

void digitAtlas(const Context& ctx) {
    const std::string glyphs = "0123456789:;<=>";
    Canvas c(kCellW * 15, kCellH);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        c.save().rect(i * kCellW, 0, kCellW, kCellH).clipPath();
        drawDigitCell(c, glyphs[i], i * kCellW);
        c.restore();
    }
    c.savePng(ctx, "atlas0.png");
}

Canvas coinImage(int size, double turn) {
    Canvas c(size, size);
    drawCoin(c, size / 2.0, size / 2.0, size / 2.0 - 2.5, turn);
    return c;
}

Canvas gemImage(int size, double sparkle) {
    Canvas c(size, size);
    drawGem(c, size / 2.0, size / 2.0 + 1, size / 2.0 - 3, sparkle);
    return c;
}

Canvas lifeImage() {
    Canvas c(40, 38);
    drawHeart(c, 20, 19, 17);
    return c;
}

Canvas bgShow() {
    Canvas c(140, 44);
    c.roundRect(3, 3, 134, 38, 19).fillOutlined(Paint::vertical(3, 41, Rgba::hex(0x6b3f1f), Rgba::hex(0x4a2912)), outline, 2.5);
    c.roundRect(7, 7, 126, 30, 15).fill(Paint::vertical(7, 37, Rgba::hex(0x3a2010), Rgba::hex(0x5a3418)));
    c.roundRect(10, 8, 120, 10, 5).fill(white.alpha(0.12));
    return c;
}

Canvas lockImage() {
    Canvas c(60, 72);
    c.softShadow(30, 64, 22, 6, 0.3);
    drawLock(c, 30, 36, 62);
    return c;
}

Canvas buttonGlow() {
    Canvas c(200, 200);
    c.circle(100, 100, 98).fill(Paint::radial(100, 100, 0, 100, 100, 98,
                                               {{0, Rgba::hex(0xfff6b0, 0.0)},
                                                {0.55, Rgba::hex(0xfff0a0, 0.35)},
                                                {0.78, Rgba::hex(0xffe060, 0.9)},
                                                {0.88, Rgba::hex(0xffd040, 0.5)},
                                                {1, Rgba::hex(0xffc020, 0)}}));
    return c;
}

Canvas companyLogo() {
    Canvas c(320, 200);
    c.circle(160, 70, 54).fillOutlined(Paint::body(orange, 106, 16, 108, 108), outline, 4);
    drawLeaf(c, 160, 20, 40, -M_PI / 3);
    c.ellipse(140, 55, 14, 9).fill(white.alpha(0.5));
    auto style = title(44, cream);
    style.fill = Paint::vertical(130, 180, white, Rgba::hex(0xffd36b));
    c.text("TOVU", 160, 152, style);
    auto small = title(18, white);
    small.outlineWidth = 2;
    c.text("GAMES", 160, 186, small);
    return c;
}

Canvas loadingScreen() {
    Canvas c(480, 720);
    c.paint(Paint::vertical(0, 720, Rgba::hex(0x5cc8f5), Rgba::hex(0xd9f4ff)));
    for (int i = 0; i < 5; ++i) {
        double x = 60 + i * 95, y = 90 + (i % 2) * 60;
        c.ellipse(x, y, 48, 18).ellipse(x + 26, y - 12, 30, 20).ellipse(x - 22, y - 8, 24, 16).fill(white.alpha(0.85));
    }
    c.newPath().moveTo(0, 520).curveTo(120, 470, 260, 560, 480, 500).lineTo(480, 720).lineTo(0, 720).closePath();
    c.fill(Paint::vertical(480, 720, Rgba::hex(0x8fdc5a), Rgba::hex(0x4fa83a)));
    c.newPath().moveTo(0, 600).curveTo(160, 560, 330, 640, 480, 590).lineTo(480, 720).lineTo(0, 720).closePath();
    c.fill(Paint::vertical(560, 720, Rgba::hex(0x6cc24a), Rgba::hex(0x3b8a2e)));
    // Fruit friends along the hill.
    const Rgba fruits[] = {red, Rgba::hex(0xa0622d), Rgba::hex(0xffd0e4), orange, pink};
    for (int i = 0; i < 5; ++i) {
        double x = 70 + i * 85, y = 560 + (i % 2 ? 20 : 0);
        c.softShadow(x, y + 24, 26, 6);
        c.circle(x, y, 24).fillOutlined(Paint::body(fruits[i], x - 24, y - 24, 48, 48), outline, 3);
        c.circle(x - 8, y - 3, 3.5).circle(x + 8, y - 3, 3.5).fill(ink);
        c.newPath().arc(x, y + 4, 7, 0.2, M_PI - 0.2).stroke(ink, 2.5);
        drawLeaf(c, x + 2, y - 22, 16, -M_PI / 3);
    }
    auto style = title(46);
    style.fill = Paint::vertical(180, 230, white, Rgba::hex(0xffd36b));
    c.text("Loading...", 240, 200, style);
    // A progress of dots.
    for (int i = 0; i < 5; ++i) c.circle(176 + i * 32, 262, 9).fillOutlined(i < 3 ? gold : cream, outline, 2.5);
    return c;
}

Canvas frozenFlash() {
    Canvas c(64, 64);
    c.circle(32, 32, 31).fill(Paint::radial(32, 32, 0, 32, 32, 31,
                                             {{0, white}, {0.4, ice.alpha(0.9)}, {1, ice.alpha(0)}}));
    for (int i = 0; i < 6; ++i) {
        c.save().translate(32, 32).rotate(i * M_PI / 3);
        c.newPath().moveTo(0, 0).lineTo(0, -24).stroke(white, 3);
        c.newPath().moveTo(0, -14).lineTo(-6, -20).moveTo(0, -14).lineTo(6, -20).stroke(white, 2);
        c.restore();
    }
    return c;
}

Canvas blastImage(int size, double t) {
    // t 0..1: a fire ball that grows, brightens, then turns to smoke.
    Canvas c(size, size);
    double cx = size / 2.0, cy = size / 2.0, R = size / 2.0 - 2;
    double grow = 0.35 + 0.65 * std::sin(std::min(1.0, t * 1.6) * M_PI / 2);
    double fade = t < 0.6 ? 1 : 1 - (t - 0.6) / 0.4;
    Rgba hot = Rgba::hex(0xfff2a0).mix(Rgba::hex(0x806050), std::max(0.0, t - 0.5) * 1.4);
    Rgba mid = orange.mix(Rgba::hex(0x6b5a50), std::max(0.0, t - 0.4) * 1.3);
    for (int i = 0; i < 9; ++i) {
        double a = i * 2 * M_PI / 9 + t;
        double rr = R * grow * (0.42 + 0.1 * ((i * 37) % 5) / 4.0);
        double px = cx + std::cos(a) * R * grow * 0.45, py = cy + std::sin(a) * R * grow * 0.45;
        c.circle(px, py, rr).fill(Paint::radial(px, py, 0, px, py, rr, {{0, mid.alpha(fade)}, {1, red.alpha(0)}}));
    }
    c.circle(cx, cy, R * grow * 0.7).fill(Paint::radial(cx, cy, 0, cx, cy, R * grow * 0.7,
                                                         {{0, white.alpha(fade)}, {0.4, hot.alpha(fade)}, {1, mid.alpha(0)}}));
    return c;
}

Canvas shockRing() {
    Canvas c(140, 140);
    c.circle(70, 70, 68).fill(Paint::radial(70, 70, 30, 70, 70, 68,
                                             {{0, Rgba::hex(0xffffff, 0)}, {0.6, Rgba::hex(0xfff3b0, 0.85)},
                                              {0.8, Rgba::hex(0xffb040, 0.7)}, {1, Rgba::hex(0xff7020, 0)}}));
    return c;
}

Canvas iceBlock(int stage) {
    // Grows from a thin frost crust (0) to a full block with sparkles (3).
    Canvas c(100, 120);
    double h = 40 + stage * 25.0, top = 118 - h;
    double a = 0.55 + stage * 0.1;
    std::vector<double> shape{8, 118, 6, top + 20, 22, top + 4, 50, top, 78, top + 6, 94, top + 22, 92, 118};
    c.polygon(shape).fillOutlined(Paint::vertical(top, 118, Rgba::hex(0xe8fbff, a), Rgba::hex(0x7fd0f0, a)),
                                  Rgba::hex(0x2a78a8), 2.5);
    c.polygon({14, 112, 14, top + 22, 26, top + 10, 38, top + 8, 26, top + 30, 24, 112}).fill(white.alpha(0.45));
    c.newPath().moveTo(60, top + 10).lineTo(70, top + 40).lineTo(64, top + 62).stroke(white.alpha(0.7), 2);
    if (stage >= 2) c.newPath().moveTo(80, top + 30).lineTo(74, top + 60).stroke(white.alpha(0.6), 2);
    if (stage == 3) {
        c.star(30, top + 14, 4, 9, 2).fill(white);
        c.star(78, top + 50, 4, 6, 1.5).fill(white);
    }
    return c;
}

Canvas meteor() {
    Canvas c(64, 130);
    // Anchor (0.5, 0) puts the rock at the bottom; the flame trails upward.
    c.newPath().moveTo(14, 90).curveTo(10, 50, 26, 20, 32, 0).curveTo(40, 20, 56, 50, 50, 90).closePath();
    c.fill(Paint::vertical(0, 100, Rgba::hex(0xffe060, 0), Rgba::hex(0xff7a20, 0.95)));
    c.newPath().moveTo(22, 92).curveTo(20, 66, 28, 44, 32, 26).curveTo(36, 44, 44, 66, 42, 92).closePath();
    c.fill(Paint::vertical(26, 100, Rgba::hex(0xfff6b0, 0), Rgba::hex(0xfff0a0, 1)));
    c.circle(32, 102, 24).fillOutlined(Paint::body(Rgba::hex(0x8a5a3a), 8, 78, 48, 48), outline, 3);
    c.circle(24, 98, 5).circle(40, 110, 4).circle(38, 94, 3).fill(Rgba::hex(0x5a3620));
    c.newPath().arc(32, 102, 18, -2.6, -1.2).stroke(Rgba::hex(0xffb050, 0.9), 3);
    return c;
}

void rootImages(const Context& ctx) {
    digitAtlas(ctx);
    coinImage(40, 0).savePng(ctx, "coin.png");
    gemImage(40, 1).savePng(ctx, "gem.png");
    lifeImage().savePng(ctx, "life.png");
    bgShow().savePng(ctx, "bg_show.png");
    lockImage().savePng(ctx, "lock1.png");
    buttonGlow().savePng(ctx, "anjianfaguang-1.png");
    companyLogo().savePng(ctx, "companylogo.png");
    loadingScreen().savePng(ctx, "loading.png");
    // Hit boxes: only the size matters, so they are fully transparent.
    Canvas(50, 50).savePng(ctx, "pengzhuang.png");
    Canvas(100, 100).savePng(ctx, "pengzhuangf.png");
    frozenFlash().savePng(ctx, "frozenall.png");
    blastImage(120, 0.35).savePng(ctx, "killall.png");
    shockRing().savePng(ctx, "PC_un_03_2.png");
}

void rootSheets(const Context& ctx) {
    SheetPacker ice;
    for (int i = 0; i < 4; ++i) ice.add("frozen" + std::to_string(i) + ".png", iceBlock(i));
    // Names shared by a file and a frame ship as both.
    ice.add("frozenall.png", frozenFlash());
    ice.write(ctx, "frozenarr");

    SheetPacker rocks;
    rocks.add("aerolite0_0.png", meteor());
    for (int i = 0; i < 9; ++i) rocks.add("aerolite1_" + std::to_string(i) + ".png", blastImage(160, i / 8.0));
    for (int i = 0; i < 5; ++i) rocks.add("coin" + std::to_string(i) + ".png", coinImage(40, i / 5.0));
    for (int i = 0; i < 4; ++i) rocks.add("gem" + std::to_string(i) + ".png", gemImage(40, i == 0 ? 1 : i == 1 ? 0.6 : i == 2 ? 0.2 : 0));
    rocks.add("killall.png", blastImage(120, 0.35));
    rocks.add("PC_un_03_2.png", shockRing());
    rocks.add("pengzhuang.png", Canvas(50, 50));
    rocks.write(ctx, "aerolite");
    for (int i = 0; i < 5; ++i) coinImage(40, i / 5.0).savePng(ctx, "coin" + std::to_string(i) + ".png");
    for (int i = 0; i < 4; ++i) gemImage(40, 1 - i / 3.0).savePng(ctx, "gem" + std::to_string(i) + ".png");
}

void generate(const Context& ctx) {
    rootImages(ctx);
    rootSheets(ctx);
}
} // namespace
} // namespace assetgen::ui

ASSETGEN_MODULE(ui_root, assetgen::ui::generate);
