// Shared dialog pieces (common/): nine-slices sized for their insets, the store frame and
// tabs, store and atlas pieces.
#include <cmath>
#include <string>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;

// A nine-slice button for insets (20, 28, 1, 1): the stretch row y = 28 must cross only
// straight edges, so the corners stay inside the 11-pixel bottom border.
Canvas sliceButton(int w, int h, const Rgba& color) {
    Canvas c(w, h);
    // At height 40 the face ends at y 35 and the darker slab at y 38, so with radius 7 their lower
    // curves start at y 28 and 31. A larger radius or lip would bring a curve into the stretch
    // row.
    const double ow = 2, lip = 3, r = 7;
    // The dark slab is set 3 points lower and painted first; the face then covers all but a strip
    // at its bottom, which looks like the button's thickness.
    c.roundRect(ow, ow + lip, w - 2 * ow, h - 2 * ow - lip, r).fillOutlined(color.darker(0.35), outline, ow);
    c.roundRect(ow, ow, w - 2 * ow, h - 2 * ow - lip, r)
        .fill(Paint::vertical(0, h - lip, color.lighter(0.3), color.darker(0.05)));
    // The gloss has a fixed height and ends at y 17, above the stretch row, so it keeps its shape
    // when the button is stretched.
    c.roundRect(ow + 3, ow + 3, w - 2 * ow - 6, 12, r - 2)
        .fill(Paint::vertical(ow + 3, ow + 15, white.alpha(0.55), white.alpha(0.1)));
    return c;
}

// The radius must stay well under half of the shorter side, or no straight part is left to
// stretch. The three frames made in nineSlices() leave 13 points: 45 - 2 * 16, 41 - 2 * 14 and 39
// - 2 * 13.
Canvas frame(int w, int h, double radius, const Rgba& fill, const Rgba& border) {
    Canvas c(w, h);
    drawPanel(c, 0, 0, w, h, radius, fill, border);
    return c;
}

// The inset of 1.5 keeps the thin rim on the canvas. The fill darkens by only 0.04 from top to
// bottom, so stretching shows no visible band.
Canvas thinFrame(int w, int h, const Rgba& fill, const Rgba& border) {
    Canvas c(w, h);
    c.roundRect(1.5, 1.5, w - 3, h - 3, 8)
        .fillOutlined(Paint::vertical(0, h, fill, fill.darker(0.04)), border.darker(0.2), 1.5);
    return c;
}

Canvas storeFrame() {
    Canvas c(420, 500);
    drawPanel(c, 0, 0, 420, 500, 30, cream, wood);
    for (int i = 0; i < 4; ++i) { // corner studs
        // The lowest bit of i picks the column and i / 2 the row: 0 is top left, 1 top right, 2
        // bottom left, 3 bottom right. At 20 points from both edges a stud of radius 7 still fits
        // inside the panel's corner radius of 30.
        double x = i % 2 ? 400 : 20, y = i / 2 ? 480 : 20;
        c.circle(x, y, 7).fillOutlined(Paint::body(gold, x - 7, y - 7, 14, 14), outline, 2);
    }
    return c;
}

// The selected tab is 4 points taller and takes the cream of the store frame; the other is shorter
// and tan.
Canvas tab(bool selected) {
    Canvas c(80, selected ? 46 : 42);
    double h = c.height();
    Rgba col = selected ? cream : Rgba::hex(0xd8b27a);
    c.newPath()
        .moveTo(3, h)
        .lineTo(3, 14)
        .curveTo(3, 5, 8, 3, 16, 3)
        .lineTo(64, 3)
        .curveTo(72, 3, 77, 5, 77, 14)
        .lineTo(77, h);
    // Closing the path also outlines the bottom edge, which sets an unselected tab apart from what
    // lies below it.
    c.closePath().fillOutlined(Paint::vertical(0, h, col.lighter(0.2), col), outline, 2.5);
    // Paints over the bottom outline between the two sides, so the selected tab opens into the
    // cream page. It has to follow the outlined fill.
    if (selected) c.rect(6, h - 4, 68, 4).fill(cream);
    return c;
}

Canvas closeButton() {
    Canvas c = roundButton(56, red);
    drawIcon(c, Icon::Close, 28, 26, 28);
    return c;
}

// The arrow points left, with its tip at x 6. The pale sliver drawn second stays inside the shape
// and lights its upper half.
Canvas arrowButton() {
    Canvas c(52, 64);
    c.polygon({46, 4, 6, 32, 46, 60})
        .fillOutlined(Paint::vertical(4, 60, gold.lighter(0.3), orange), outline, 3);
    c.polygon({40, 14, 18, 32, 40, 30}).fill(white.alpha(0.4));
    return c;
}

// The radius is half of the inner height, which makes the ends full half circles: at h 26 the
// inner height is 22 and the radius 11.
Canvas plate(int w, int h, const Rgba& color) {
    Canvas c(w, h);
    c.roundRect(2, 2, w - 4, h - 4, h / 2.0 - 2)
        .fillOutlined(Paint::vertical(0, h, color.lighter(0.15), color.darker(0.15)), outline, 2);
    return c;
}

// Two ellipses 6 points apart: the darker lower one stays visible below the lighter top and reads
// as the side of a disc.
Canvas pedestal() {
    Canvas c(104, 44);
    c.ellipse(52, 26, 48, 15)
        .fillOutlined(Paint::vertical(10, 42, Rgba::hex(0xc98a4b), Rgba::hex(0x8a5a2b)), outline, 2.5);
    c.ellipse(52, 20, 44, 11).fill(Paint::vertical(9, 31, Rgba::hex(0xf0c890), Rgba::hex(0xd8a060)));
    return c;
}

Canvas arrow(int w, int h, const Rgba& color) {
    Canvas c(w, h);
    double m = h / 2.0;
    // Points right. The head starts at 0.6 of the width and the shaft is 0.4 of the height thick:
    // for 18 by 14 the head starts at x 10.8 and the shaft spans y 4.2 to 9.8.
    c.polygon({2, m - h * 0.2, w * 0.6, m - h * 0.2, w * 0.6, 3, w - 3.0, m, w * 0.6, h - 3.0, w * 0.6,
               m + h * 0.2, 2, m + h * 0.2})
        .fillOutlined(Paint::vertical(0, h, color.lighter(0.3), color.darker(0.1)), outline, 2);
    return c;
}

Canvas upArrow() {
    Canvas c(20, 24);
    c.polygon({10, 2, 18, 12, 13, 12, 13, 22, 7, 22, 7, 12, 2, 12}).fillOutlined(green, outline, 1.8);
    return c;
}

// The colour tints only the glow; the star stays white. An inner radius of 0.18 of the half size
// makes its four rays thin.
Canvas sparkle(int size, const Rgba& color) {
    Canvas c(size, size);
    double r = size / 2.0;
    c.glow(r, r, r - 1, color.alpha(0.7));
    c.star(r, r, 4, r - 2, r * 0.18).fill(white);
    return c;
}

Canvas atlasCell() {
    Canvas c(80, 76);
    c.roundRect(3, 3, 74, 70, 14)
        .fillOutlined(Paint::vertical(3, 73, Rgba::hex(0xfff8e6), Rgba::hex(0xf0dcb0)), outline, 2.5);
    c.roundRect(8, 8, 64, 60, 10).stroke(Rgba::hex(0xd8b27a), 2);
    return c;
}

Canvas detailCard() {
    Canvas c(400, 460);
    drawPanel(c, 0, 0, 400, 460, 34, Rgba::hex(0xfff3d0), purple);
    // The gradient reaches zero alpha exactly at the circle's radius of 130, so the light spot has
    // no visible edge.
    c.circle(200, 220, 130)
        .fill(Paint::radial(200, 220, 0, 200, 220, 130,
                            {{0, Rgba::hex(0xffffff, 0.8)}, {1, Rgba::hex(0xffffff, 0)}}));
    return c;
}

Canvas shine() {
    Canvas c(320, 320);
    c.newPath();
    for (int i = 0; i < 12; ++i) {
        // A ray starts every 30 degrees and is about 12.9 degrees wide, so the gaps are a little
        // wider than the rays.
        double a0 = i * M_PI / 6, a1 = a0 + M_PI / 14;
        c.moveTo(160, 160)
            .lineTo(160 + std::cos(a0) * 158, 160 + std::sin(a0) * 158)
            .lineTo(160 + std::cos(a1) * 158, 160 + std::sin(a1) * 158)
            .closePath();
    }
    // The wedges form one path and are filled together, so a single gradient covers them. It fades
    // out at 158, the length of the rays, and hides their straight outer ends.
    c.fill(Paint::radial(160, 160, 10, 160, 160, 158,
                         {{0, Rgba::hex(0xfff6b0, 0.7)}, {1, Rgba::hex(0xfff6b0, 0)}}));
    return c;
}

// The word becomes part of the picture, so changing or translating it means generating the image
// again.
Canvas detailTitle(const std::string& word, const Rgba& color) {
    Canvas c(300, 84);
    drawRibbon(c, 6, 8, 288, 66, color, word, 32);
    return c;
}

// These sizes belong to the slice insets. The 41 by 40 buttons split into 20 + 1 + 20 across and
// 28 + 1 + 11 down, so a new size needs new insets wherever the picture is used.
void nineSlices(const Context& ctx) {
    sliceButton(41, 40, orange).savePng(ctx, "common/btn_0.png");
    sliceButton(41, 40, green).savePng(ctx, "common/btn_1.png");
    frame(45, 45, 16, cream, wood).savePng(ctx, "common/kuang.png");
    frame(41, 42, 14, Rgba::hex(0xfff8e6), Rgba::hex(0xd8a060)).savePng(ctx, "common/kuang1.png");
    frame(39, 39, 13, Rgba::hex(0xe8f4ff), blue).savePng(ctx, "common/kuang2.png");
    // The fruit panel's inner frame: a thin rim, so captions 6 points inside it clear it.
    thinFrame(45, 45, Rgba::hex(0xf0ffe0), green).savePng(ctx, "common/kuang3.png");
}

// The pictures are independent of one another, so their order here is free; the file names are
// what ties them to their users.
void generate(const Context& ctx) {
    nineSlices(ctx);
    storeFrame().savePng(ctx, "common/common_bg.png");
    // Tab 0 is the selected state and tab 1 the unselected one, and their heights differ: 46 and
    // 42.
    tab(true).savePng(ctx, "common/common_tab0.png");
    tab(false).savePng(ctx, "common/common_tab1.png");
    closeButton().savePng(ctx, "common/btn_close_normal.png");
    sparkle(40, Rgba::hex(0xb0e8ff)).savePng(ctx, "common/magicstar0.png");
    plate(72, 26, Rgba::hex(0x6b3f1f)).savePng(ctx, "common/bg2.png");
    // The star, like the lock further down, is painted by a helper that draws on an existing
    // canvas, so the canvas is made here first.
    Canvas star(30, 30);
    drawStar(star, 15, 16, 13);
    star.savePng(ctx, "common/star.png");
    arrowButton().savePng(ctx, "common/store_btn_dir_normal.png");
    pedestal().savePng(ctx, "common/store_bottom.png");
    // Centred at 282, it ends inside the fruit panel's inner frame (to 372).
    plate(178, 22, Rgba::hex(0xf0dcb0)).savePng(ctx, "common/store_bg2.png");
    arrow(18, 14, green).savePng(ctx, "common/store_array.png");
    // Between the two pictures of the weapon and wall tabs, touching neither.
    arrow(28, 30, orange).savePng(ctx, "common/store_array1.png");
    upArrow().savePng(ctx, "common/store_uparrow.png");
    atlasCell().savePng(ctx, "common/atlas_bg.png");
    Canvas lock(50, 60);
    drawLock(lock, 25, 30, 52);
    lock.savePng(ctx, "common/lock.png");
    detailCard().savePng(ctx, "common/atlas_detal_bg.png");
    shine().savePng(ctx, "common/atlas_detal_shine.png");
    detailTitle("New Fruit!", green).savePng(ctx, "common/atlas_detal_title0.png");
    detailTitle("New Monster!", red).savePng(ctx, "common/atlas_detal_title1.png");
}
} // namespace
} // namespace assetgen::ui

ASSETGEN_MODULE(ui_common, assetgen::ui::generate);
