/*
 * Paints landscape pieces onto a caller's canvas from a position, a size and a colour, keeping
 * nothing between calls. Y grows downwards, and for the standing pieces (x, y) is the point on the
 * ground, so their parts sit at y minus a share of the size; the flower and the cloud are laid
 * around (x, y) instead. Parts are painted from back to front, shadow first, so the order of calls
 * decides what covers what. The speckle routine also depends on the random source it is given,
 * which it advances.
 */
#include "ui/Scenery.h"

#include <cmath>

namespace assetgen::ui {
using namespace palette;

void drawRoundTree(Canvas& c, double x, double y, double r, const Rgba& leaves) {
    c.softShadow(x + r * 0.2, y + r * 0.15, r * 1.1, r * 0.45, 0.3);
    c.roundRect(x - r * 0.16, y - r * 0.7, r * 0.32, r * 0.75, r * 0.1).fillOutlined(woodDark, outline, 2);
    // The three circles are collected before the one fillOutlined call, so a single gradient spans
    // the whole crown. It is painted after the trunk and hides the trunk's top end at y - 0.7r.
    c.circle(x - r * 0.45, y - r * 1.0, r * 0.6)
        .circle(x + r * 0.45, y - r * 1.0, r * 0.6)
        .circle(x, y - r * 1.35, r * 0.7);
    c.fillOutlined(Paint::body(leaves, x - r, y - r * 2.1, r * 2, r * 1.6), outline, 2.5);
    c.circle(x - r * 0.25, y - r * 1.55, r * 0.22).fill(leaves.lighter(0.35).alpha(0.7));
}

void drawPine(Canvas& c, double x, double y, double h, const Rgba& needles, bool snowy) {
    double w = h * 0.6;
    c.softShadow(x + w * 0.15, y, w * 0.55, h * 0.08, 0.3);
    c.rect(x - h * 0.05, y - h * 0.2, h * 0.1, h * 0.2).fillOutlined(woodDark, outline, 1.8);
    for (int i = 0; i < 3; ++i) {
        // Tiers go from the ground up, each narrower and painted over the tip of the one below.
        // With h = 100 the first has its base at y - 15 and a half width of 30, the third its base
        // at y - 59 and a half width of 16.8. The tip lies another 0.12h above top, so the tree
        // reaches y - 107, slightly more than h.
        double top = y - h * (0.55 + i * 0.2), base = y - h * (0.15 + i * 0.22), ww = w * (1 - i * 0.22) / 2;
        c.polygon({x, top - h * 0.12, x + ww, base, x - ww, base})
            .fillOutlined(Paint::vertical(top, base, needles.lighter(0.15), needles.darker(0.15)), outline,
                          2);
        if (snowy)
            c.polygon({x, top - h * 0.12, x + ww * 0.45, top + h * 0.06, x, top + h * 0.02, x - ww * 0.45,
                       top + h * 0.06})
                .fill(white);
    }
}

void drawBush(Canvas& c, double x, double y, double r, const Rgba& color) {
    c.softShadow(x, y + r * 0.1, r * 1.3, r * 0.35, 0.25);
    c.circle(x - r * 0.6, y - r * 0.4, r * 0.55)
        .circle(x + r * 0.6, y - r * 0.4, r * 0.55)
        .circle(x, y - r * 0.7, r * 0.7);
    c.fillOutlined(Paint::body(color, x - r, y - r * 1.4, r * 2, r * 1.4), outline, 2);
}

void drawFlower(Canvas& c, double x, double y, double r, const Rgba& petals) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5;
        c.circle(x + std::cos(a) * r * 0.6, y + std::sin(a) * r * 0.6, r * 0.5);
    }
    c.fillOutlined(petals, outline, 1.2);
    // Petal centres lie 0.6r out with a radius of 0.5r, so the petals leave a small hole in the
    // middle; this disc has to come last to cover it.
    c.circle(x, y, r * 0.38).fill(gold);
}

void drawRock(Canvas& c, double x, double y, double r, const Rgba& color) {
    c.softShadow(x + r * 0.2, y + r * 0.2, r * 1.2, r * 0.35, 0.3);
    c.newPath().moveTo(x - r, y).curveTo(x - r * 1.05, y - r * 0.6, x - r * 0.5, y - r * 1.0, x,
                                         y - r * 0.95);
    // Continues the path begun above, so no newPath may come between the two. closePath then draws
    // the flat underside along y.
    c.curveTo(x + r * 0.6, y - r * 0.95, x + r * 1.05, y - r * 0.5, x + r, y).closePath();
    c.fillOutlined(Paint::body(color, x - r, y - r, r * 2, r), outline, 2);
    c.ellipse(x - r * 0.35, y - r * 0.6, r * 0.3, r * 0.15).fill(white.alpha(0.35));
}

void drawCactus(Canvas& c, double x, double y, double h) {
    const Rgba green = Rgba::hex(0x4caf50);
    c.softShadow(x + h * 0.1, y, h * 0.35, h * 0.08, 0.3);
    double w = h * 0.22;
    c.roundRect(x - w / 2, y - h, w, h, w / 2);
    c.roundRect(x - w * 1.6, y - h * 0.72, w * 0.8, h * 0.38, w * 0.4);
    c.roundRect(x + w * 0.8, y - h * 0.85, w * 0.8, h * 0.42, w * 0.4);
    // These bars join the arms to the trunk. The left one runs from x - 1.2w to x - 0.2w and so
    // bridges the gap between the arm's inner edge at x - 0.8w and the trunk's side at x - 0.5w.
    c.rect(x - w * 1.2, y - h * 0.42, w, w * 0.55).rect(x + w * 0.2, y - h * 0.5, w, w * 0.55);
    c.fillOutlined(Paint::linear(x - w, 0, x + w, 0, {{0, green.lighter(0.25)}, {1, green.darker(0.2)}}),
                   outline, 2);
    c.newPath().moveTo(x, y - h * 0.9).lineTo(x, y - h * 0.1).stroke(green.darker(0.3), 1.5);
}

void drawMushroom(Canvas& c, double x, double y, double r) {
    c.softShadow(x, y, r * 1.1, r * 0.3, 0.25);
    c.roundRect(x - r * 0.35, y - r * 0.9, r * 0.7, r * 0.9, r * 0.2).fillOutlined(cream, outline, 1.8);
    c.newPath()
        .moveTo(x - r, y - r * 0.8)
        .curveTo(x - r, y - r * 1.8, x + r, y - r * 1.8, x + r, y - r * 0.8)
        .closePath();
    c.fillOutlined(Paint::body(red, x - r, y - r * 1.7, r * 2, r), outline, 1.8);
    c.circle(x - r * 0.4, y - r * 1.2, r * 0.16)
        .circle(x + r * 0.35, y - r * 1.3, r * 0.2)
        .circle(x, y - r * 1.0, r * 0.12)
        .fill(white);
}

void drawDeadTree(Canvas& c, double x, double y, double h) {
    const Rgba bark = Rgba::hex(0x3b2a2a);
    c.softShadow(x, y, h * 0.3, h * 0.07, 0.35);
    c.newPath().moveTo(x, y).lineTo(x, y - h * 0.6).lineTo(x - h * 0.25, y - h * 0.95).moveTo(x, y - h * 0.6);
    c.lineTo(x + h * 0.2, y - h * 0.85)
        .lineTo(x + h * 0.35, y - h * 0.9)
        .moveTo(x, y - h * 0.35)
        .lineTo(x + h * 0.22, y - h * 0.5);
    // Strokes the same branches twice, the first call keeping the path for the second. For h = 100
    // the widths are 13 and 10, which leaves a dark rim of 1.5 on each side.
    c.stroke(outline, h * 0.1 + 3, true).stroke(bark, h * 0.1);
}

void drawCloud(Canvas& c, double x, double y, double w, double alpha) {
    c.ellipse(x, y, w * 0.5, w * 0.18)
        .ellipse(x - w * 0.18, y - w * 0.12, w * 0.22, w * 0.18)
        .ellipse(x + w * 0.12, y - w * 0.17, w * 0.26, w * 0.22);
    // Both gradient ends carry alpha, so the cloud fades evenly, and one fill for all three
    // ellipses keeps their overlaps from turning denser.
    c.fill(Paint::vertical(y - w * 0.4, y + w * 0.18, white.alpha(alpha), Rgba::hex(0xdff3ff, alpha)));
}

void drawHouse(Canvas& c, double x, double y, double w, const Rgba& roof) {
    double h = w * 0.7;
    c.softShadow(x, y, w * 0.65, w * 0.12, 0.3);
    c.rect(x - w / 2, y - h * 0.6, w, h * 0.6)
        .fillOutlined(Paint::vertical(y - h * 0.6, y, cream, Rgba::hex(0xf0d8a8)), outline, 2);
    c.polygon({x - w * 0.62, y - h * 0.55, x, y - h * 1.2, x + w * 0.62, y - h * 0.55})
        .fillOutlined(Paint::body(roof, x - w / 2, y - h * 1.2, w, h * 0.7), outline, 2);
    c.roundRect(x - w * 0.12, y - h * 0.34, w * 0.24, h * 0.34, 3).fillOutlined(woodDark, outline, 1.5);
    c.rect(x + w * 0.2, y - h * 0.45, w * 0.18, w * 0.14).fillOutlined(Rgba::hex(0xffe38a), outline, 1.5);
}

void speckle(Canvas& c, Random& rnd, double x, double y, double w, double h, const Rgba& base, int count) {
    for (int i = 0; i < count; ++i) {
        // The box limits centres, not shapes: with r near 40 a patch reaches about 64 past the
        // sides and 28 past the top or bottom. Each patch takes five random values whichever tone
        // is picked, so changing the draws here shifts everything later taken from rnd.
        double px = rnd.range(x, x + w), py = rnd.range(y, y + h), r = rnd.range(10, 40);
        Rgba tone =
            rnd.next() < 0.5 ? base.lighter(rnd.range(0.04, 0.12)) : base.darker(rnd.range(0.03, 0.1));
        c.ellipse(px, py, r * 1.6, r * 0.7).fill(tone.alpha(0.6));
    }
    // Tufts get their own loop so that no patch is painted over them.
    for (int i = 0; i < count; ++i) {
        double px = rnd.range(x, x + w), py = rnd.range(y, y + h);
        c.newPath()
            .moveTo(px - 3, py)
            .lineTo(px - 4, py - 6)
            .moveTo(px, py)
            .lineTo(px, py - 8)
            .moveTo(px + 3, py)
            .lineTo(px + 4, py - 6);
        c.stroke(base.darker(0.22), 1.5);
    }
}

} // namespace assetgen::ui
