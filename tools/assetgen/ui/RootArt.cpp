// Root-folder pictures: the digit atlas, currency and life icons, hit-box images, prop
// flashes and the two battle sheets (ice block, meteor with coin and gem spins).
#include <cmath>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "core/Random.h"
#include "core/SheetPacker.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;

// Narrow cells: prices sit beside a gem inside an 82-point button and coin counts fit the
// HUD corner.
constexpr int kCellW = 16, kCellH = 24;
// Near black, as the bitmap fonts' outline: the digits stand 4.5 : 1 off mid-tone icons.
constexpr Rgba kDigitOutline = Rgba::hex(0x1a0e06);

// Draws one glyph centred in the cell whose left edge is x0. The characters '<' and '=' match no
// branch and leave their cells blank, while digits and ':' fall through to the text branch.
// Strokes may run past the cell edge, so the caller sets a clip first.
void drawDigitCell(Canvas& c, char ch, double x0) {
    double cx = x0 + kCellW / 2.0, cy = kCellH / 2.0;
    Paint fill = Paint::vertical(3, kCellH - 3, Rgba::hex(0xffffff), Rgba::hex(0xffe27a));
    if (ch == ';') { // a dash, so ";;:;;" reads "--:--"
        c.roundRect(cx - 5, cy - 2, 10, 4, 1.5).fillOutlined(fill, kDigitOutline, 2.2);
    } else if (ch == '>') { // a multiplication sign, so ">3" reads "x3"
        // Turning an upright cross by 45 degrees makes the multiplication sign. The transform is
        // undone at the end of the branch so that later cells are not rotated.
        c.save().translate(cx, cy + 1).rotate(M_PI / 4);
        c.roundRect(-6, -1.9, 12, 3.8, 1.5).fillOutlined(fill, kDigitOutline, 2.2);
        c.roundRect(-1.9, -6, 3.8, 12, 1.5).fillOutlined(fill, kDigitOutline, 2.2);
        // The second bar's outline cuts across the middle of the first. Filling the first bar
        // again, without an outline, covers those lines and joins the two into one sign.
        c.roundRect(-6, -1.9, 12, 3.8, 1.5).fill(fill);
        c.restore();
    } else if (ch != '<' && ch != '=') {
        auto style = title(20);
        style.fill = fill;
        style.outline = kDigitOutline;
        style.outlineWidth = 2.5;
        // One pixel wider than the cell, so a broad digit is hardly squeezed; the clip in
        // digitAtlas trims what runs over.
        style.maxWidth = kCellW + 1;
        c.text(std::string(1, ch), cx, cy, style);
    }
}

void digitAtlas(const Context& ctx) {
    // These are consecutive ASCII codes, 48 to 62, so a glyph's column is its code minus that of
    // '0'. For example ';' is 59, column 11, at x 176. Dropping the two blank characters would
    // shift '>' from its place.
    const std::string glyphs = "0123456789:;<=>";
    // The 15 is the length of glyphs, giving a picture of 240 x 24. Change both together.
    Canvas c(kCellW * 15, kCellH);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // The clip keeps a glyph's outline out of the neighbouring cells, where it would show as a
        // stray line beside another digit. The restore lifts the clip before the next cell sets
        // its own.
        c.save().rect(i * kCellW, 0, kCellW, kCellH).clipPath();
        drawDigitCell(c, glyphs[i], i * kCellW);
        c.restore();
    }
    c.savePng(ctx, "atlas0.png");
}

Canvas coinImage(int size, double turn) {
    Canvas c(size, size);
    // The 2.5 pixels taken off the radius leave room for an edge: a 40-pixel image holds a coin of
    // radius 17.5.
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
    // The corner radius of 19 is half the height of 38, which makes the ends full half circles.
    // The inner shape does the same with 15 and 30.
    c.roundRect(3, 3, 134, 38, 19)
        .fillOutlined(Paint::vertical(3, 41, Rgba::hex(0x6b3f1f), Rgba::hex(0x4a2912)), outline, 2.5);
    // This gradient runs from dark to light, opposite to the frame around it, so the inside looks
    // sunken.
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
    // The gradient makes a ring, not a disc: clear in the centre so that a button beneath stays
    // visible, strongest at 0.78 of the radius, about 76 pixels out, and back to nothing at the
    // rim so that no hard edge shows.
    c.circle(100, 100, 98)
        .fill(Paint::radial(100, 100, 0, 100, 100, 98,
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

// Draws eyes, eye glints, smile and cheeks around (x, y), with every offset a fraction of s.
// Cheeks reach 0.74 s to either side, so s must suit the body beneath.
void face(Canvas& c, double x, double y, double s) {
    c.circle(x - s * 0.35, y, s * 0.13).circle(x + s * 0.35, y, s * 0.13).fill(ink);
    c.circle(x - s * 0.31, y - s * 0.05, s * 0.05).circle(x + s * 0.39, y - s * 0.05, s * 0.05).fill(white);
    // Below s of about 16.7 the width would drop under 1.5, so the floor takes over. The fruits
    // here pass 11 to 14, which means they get the floor: 14 * 0.09 is just 1.26.
    c.newPath().arc(x, y + s * 0.15, s * 0.25, 0.3, M_PI - 0.3).stroke(ink, std::max(1.5, s * 0.09));
    c.circle(x - s * 0.6, y + s * 0.2, s * 0.14)
        .circle(x + s * 0.6, y + s * 0.2, s * 0.14)
        .fill(pink.alpha(0.6));
}

// Draws one fruit with its body around (x, y); stems and leaves rise to about 40 above. Kinds 0 to
// 3 have their own case and any other value gives the peach, so a new fruit needs a case before
// the default.
void drawFruitFriend(Canvas& c, int kind, double x, double y) {
    c.softShadow(x, y + 26, 30, 7);
    switch (kind) {
    case 0: // cherry pair on one stem
        // Both stalks are parts of one path that meet at (x + 6, y - 40). Stroking them together
        // puts the dark outline under both, so neither outline cuts across the other's green.
        c.newPath()
            .moveTo(x - 12, y - 4)
            .quadTo(x - 4, y - 34, x + 6, y - 40)
            .moveTo(x + 14, y - 2)
            .quadTo(x + 10, y - 30, x + 6, y - 40);
        c.stroke(outline, 5, true).stroke(Rgba::hex(0x6a9a2a), 2.5);
        drawLeaf(c, x + 6, y - 40, 16, -0.4);
        // The smaller right cherry is drawn first, so the larger left one overlaps it and stays
        // clear for the face.
        c.circle(x + 14, y + 8, 16).fillOutlined(Paint::body(red, x - 2, y - 8, 32, 32), outline, 2.5);
        c.circle(x - 12, y + 6, 19).fillOutlined(Paint::body(red, x - 31, y - 13, 38, 38), outline, 2.5);
        face(c, x - 12, y + 6, 14);
        break;
    case 1: // chestnut: a brown nut with a pale cap
        c.newPath()
            .moveTo(x - 24, y + 6)
            .curveTo(x - 26, y - 20, x - 8, y - 30, x, y - 32)
            .curveTo(x + 8, y - 30, x + 26, y - 20, x + 24, y + 6);
        // Continues the path begun above, from its last point. Starting a new path here would lose
        // the upper half of the nut.
        c.curveTo(x + 22, y + 24, x - 22, y + 24, x - 24, y + 6).closePath();
        c.fillOutlined(Paint::body(Rgba::hex(0x9a5a2a), x - 24, y - 32, 48, 56), outline, 2.5);
        c.newPath()
            .moveTo(x - 23, y + 8)
            .curveTo(x - 10, y + 14, x + 10, y + 14, x + 23, y + 8)
            .curveTo(x + 20, y + 24, x - 20, y + 24, x - 23, y + 8)
            .closePath();
        c.fillOutlined(Rgba::hex(0xe8d0a0), outline, 2);
        // Raised by 6 so that the smile, which ends near y - 1, stays above the pale part starting
        // at y + 8.
        face(c, x, y - 6, 13);
        break;
    case 2: // lily: white-pink petals around a face
        for (int p = 0; p < 6; ++p) {
            c.save().translate(x, y).rotate(p * M_PI / 3);
            // Each petal reaches from 2 to 34 pixels from the centre, turned 60 degrees from the
            // last. The disc of radius 15 drawn afterwards hides the crowded inner ends, so it has
            // to follow the loop.
            c.ellipse(0, -18, 9, 16)
                .fillOutlined(Paint::vertical(-34, -2, white, Rgba::hex(0xffb8d4)), outline, 2);
            c.restore();
        }
        c.circle(x, y, 15).fillOutlined(Paint::body(Rgba::hex(0xffe27a), x - 15, y - 15, 30, 30), outline, 2);
        face(c, x, y, 11);
        break;
    case 3: // mango: an orange kidney with a leaf
        c.newPath()
            .moveTo(x - 20, y - 14)
            .curveTo(x - 4, y - 34, x + 26, y - 24, x + 24, y + 2)
            .curveTo(x + 22, y + 26, x - 10, y + 30, x - 22, y + 12);
        c.curveTo(x - 28, y + 2, x - 26, y - 8, x - 20, y - 14).closePath();
        // The gradient starts up and to the left of the body's centre, which places the highlight
        // there. The peach uses the same device.
        c.fillOutlined(Paint::radial(x - 6, y - 12, 0, x, y, 34,
                                     {{0, Rgba::hex(0xffe060)}, {0.6, orange}, {1, Rgba::hex(0xe0602a)}}),
                       outline, 2.5);
        drawLeaf(c, x - 10, y - 24, 18, -1.9);
        face(c, x, y + 2, 13);
        break;
    default: // peach: pink with a cleft and a leaf
        c.newPath()
            .moveTo(x, y - 22)
            .curveTo(x + 30, y - 34, x + 34, y + 10, x + 14, y + 22)
            .curveTo(x + 6, y + 26, x - 6, y + 26, x - 14, y + 22);
        c.curveTo(x - 34, y + 10, x - 30, y - 34, x, y - 22).closePath();
        c.fillOutlined(Paint::radial(x - 8, y - 10, 0, x, y, 34,
                                     {{0, Rgba::hex(0xfff0e0)}, {0.5, pink}, {1, Rgba::hex(0xe0507a)}}),
                       outline, 2.5);
        // The cleft comes before the face, so eyes and smile are not crossed by it.
        c.newPath()
            .moveTo(x, y - 20)
            .curveTo(x - 6, y - 6, x - 4, y + 10, x + 2, y + 22)
            .stroke(Rgba::hex(0xd04a70, 0.6), 2);
        drawLeaf(c, x + 2, y - 22, 18, -0.6);
        face(c, x + 2, y + 2, 12);
        break;
    }
}

Canvas loadingScreen() {
    // Full screen for the largest design area (567 x 852); the 480 x 720 layout is centred.
    Canvas c(568, 854);
    c.paint(Paint::vertical(0, 854, Rgba::hex(0x4cbcf0), Rgba::hex(0xd9f4ff)));
    // Half of the spare size: (568 - 480) / 2 = 44 and (854 - 720) / 2 = 67. From here on
    // coordinates are those of the 480 x 720 layout, and the picture spans x -44 to 524 and y -67
    // to 787.
    c.translate(44, 67);
    c.rect(-44, 600, 568, 200).fill(Paint::vertical(600, 787, Rgba::hex(0x6cc24a), Rgba::hex(0x3b8a2e)));
    for (int i = 0; i < 5; ++i) {
        double x = 60 + i * 95, y = 90 + (i % 2) * 60;
        // The three ellipses share one fill. Filled one by one, the translucent white would look
        // denser where they overlap.
        c.ellipse(x, y, 48, 18)
            .ellipse(x + 26, y - 12, 30, 20)
            .ellipse(x - 22, y - 8, 24, 16)
            .fill(white.alpha(0.85));
    }
    c.newPath()
        .moveTo(-44, 530)
        .curveTo(120, 470, 260, 560, 524, 490)
        .lineTo(524, 787)
        .lineTo(-44, 787)
        .closePath();
    c.fill(Paint::vertical(480, 720, Rgba::hex(0x8fdc5a), Rgba::hex(0x4fa83a)));
    c.newPath()
        .moveTo(-44, 610)
        .curveTo(160, 560, 330, 640, 524, 585)
        .lineTo(524, 787)
        .lineTo(-44, 787)
        .closePath();
    c.fill(Paint::vertical(560, 720, Rgba::hex(0x6cc24a), Rgba::hex(0x3b8a2e)));
    // The five fruit kinds along the hill: cherry, chestnut, lily, mango, peach.
    for (int i = 0; i < 5; ++i) {
        // Moving before scaling makes each fruit grow about its own centre. The centres run from x
        // 60 to 420, and every second one sits 18 lower to follow the hill.
        c.save().translate(60 + i * 90, 566 + (i % 2 ? 18 : 0)).scale(1.4, 1.4);
        drawFruitFriend(c, i, 0, 0);
        c.restore();
    }
    // A board for the tip lines the loading screen prints over the sky.
    c.roundRect(14, 368, 452, 96, 22).fillOutlined(Rgba::hex(0xfff8e6, 0.78), Rgba::hex(0x8a5a2b, 0.8), 3);
    auto style = title(46);
    // The gradient is given in layout coordinates, not relative to the text, so it has to move
    // along if the text at y 200 does.
    style.fill = Paint::vertical(180, 230, white, Rgba::hex(0xffd36b));
    c.text("Loading...", 240, 200, style);
    // A progress of dots.
    for (int i = 0; i < 5; ++i)
        c.circle(176 + i * 32, 262, 9).fillOutlined(i < 3 ? gold : cream, outline, 2.5);
    return c;
}

Canvas frozenFlash() {
    Canvas c(64, 64);
    c.circle(32, 32, 31)
        .fill(Paint::radial(32, 32, 0, 32, 32, 31, {{0, white}, {0.4, ice.alpha(0.9)}, {1, ice.alpha(0)}}));
    for (int i = 0; i < 6; ++i) {
        // Each arm is drawn pointing up from the centre and turned by a further 60 degrees. Its
        // tip at 24 stays well inside the glow of radius 31.
        c.save().translate(32, 32).rotate(i * M_PI / 3);
        c.newPath().moveTo(0, 0).lineTo(0, -24).stroke(white, 3);
        c.newPath().moveTo(0, -14).lineTo(-6, -20).moveTo(0, -14).lineTo(6, -20).stroke(white, 2);
        c.restore();
    }
    return c;
}

Canvas softBlast(int size) {
    // The kill-all flash: a soft fire ball the battle fades in and out.
    Canvas c(size, size);
    double r = size / 2.0 - 2;
    // Circle and gradient share the radius r, so the colour is fully transparent exactly at the
    // circle's edge and the blast has no visible rim.
    c.circle(size / 2.0, size / 2.0, r)
        .fill(Paint::radial(
            size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, r,
            {{0, white}, {0.3, Rgba::hex(0xfff2a0)}, {0.65, orange.alpha(0.8)}, {1, red.alpha(0)}}));
    return c;
}

// Returns a star outline as a flat list x, y, x, y for polygon, with 2 * points corners that
// alternate between the outer and inner radius: 11 points give 22 corners and 44 numbers. The
// jitter can carry a corner to 1.1 times its radius.
std::vector<double> burst(double cx, double cy, double outer, double inner, int points, uint64_t seed) {
    // The generator starts afresh on each call, so one seed gives the same jagged shape at any
    // size. That lets the burst swell from frame to frame without its spikes jumping about.
    Random rnd(seed);
    std::vector<double> xy;
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 ? inner : outer) * rnd.range(0.85, 1.1);
        // Neighbouring corners are pi / points apart and may close in by 0.16 in total. With 11
        // points the step is 0.286, so the corners keep their order; from 20 points on they could
        // swap and the outline would cross itself.
        double a = i * M_PI / points + rnd.range(-0.08, 0.08);
        xy.push_back(cx + std::cos(a) * r);
        xy.push_back(cy + std::sin(a) * r);
    }
    return xy;
}

Canvas blastImage(int size, double t) {
    // t 0..1: a cartoon fire burst that swells, then breaks into smoke puffs.
    Canvas c(size, size);
    double cx = size / 2.0, cy = size / 2.0, R = size / 2.0 - 6;
    const Rgba fireEdge = Rgba::hex(0x8a2a0a);
    if (t < 0.7) {
        // Growth starts at 0.35 of full size, slows as it nears 1 at t 0.45 and then holds. At t
        // 0.25 it is about 0.85.
        double grow = 0.35 + 0.65 * std::sin(std::min(1.0, t / 0.45) * M_PI / 2);
        double outer = R * grow;
        c.polygon(burst(cx, cy, outer, outer * 0.72, 11, 5))
            .fillOutlined(
                Paint::radial(cx, cy, 0, cx, cy, outer, {{0, Rgba::hex(0xffe060)}, {0.6, orange}, {1, red}}),
                fireEdge, 3);
        // The bright core has 9 points and its own seed, so its spikes do not line up with those
        // of the outer fire.
        c.polygon(burst(cx, cy, outer * 0.68, outer * 0.5, 9, 9))
            .fill(Paint::radial(cx, cy, 0, cx, cy, outer * 0.68,
                                {{0, white}, {0.5, Rgba::hex(0xfff2a0)}, {1, Rgba::hex(0xffc030)}}));
    }
    // Smoke starts before the fire ends at 0.7, so the two overlap. Of the nine sheet frames at i
    // / 8, frames 0 to 5 show fire and 4 to 8 show smoke.
    if (t >= 0.45) {
        // k runs from 0 to 1 over the smoke phase. fade stays at 1 until t 0.75 and then falls to
        // 0.15, so the last frame still holds a faint trace; at t 0.875 it is 0.575.
        double k = (t - 0.45) / 0.55, fade = 1 - std::max(0.0, (t - 0.75) / 0.25) * 0.85;
        for (int i = 0; i < 7; ++i) {
            double a = i * 2 * M_PI / 7 + 0.3;
            // Puffs drift out from 0.35 to 0.75 of R while shrinking from 0.28 to 0.20. Their far
            // edge ends at 0.95 R, within the canvas.
            double d = R * (0.35 + 0.4 * k), r = R * (0.28 - 0.08 * k);
            double px = cx + std::cos(a) * d, py = cy + std::sin(a) * d;
            c.circle(px, py, r).fillOutlined(
                Paint::body(Rgba::hex(0x9a8c84).alpha(fade), px - r, py - r, 2 * r, 2 * r),
                Rgba::hex(0x4a3a34, fade), 2.5);
        }
    }
    // A fixed seed in every frame gives each spark the same angle each time, so over the frames it
    // flies outward in a straight line.
    Random debris(17);
    for (int i = 0; i < 6; ++i) {
        double a = debris.range(0, 2 * M_PI), d = R * (0.5 + 0.5 * t);
        if (t > 0.2 && t < 0.9)
            c.circle(cx + std::cos(a) * d, cy + std::sin(a) * d, 3)
                .fillOutlined(Rgba::hex(0xffd040), fireEdge, 1.2);
    }
    return c;
}

Canvas shockRing() {
    Canvas c(140, 140);
    // The gradient starts at radius 30, leaving the middle clear. Its stops count from there: 0.6
    // falls at 30 + 0.6 * 38, about 53 pixels out, where the ring is at its most opaque.
    c.circle(70, 70, 68)
        .fill(Paint::radial(70, 70, 30, 70, 70, 68,
                            {{0, Rgba::hex(0xffffff, 0)},
                             {0.6, Rgba::hex(0xfff3b0, 0.85)},
                             {0.8, Rgba::hex(0xffb040, 0.7)},
                             {1, Rgba::hex(0xff7020, 0)}}));
    return c;
}

Canvas iceBlock(int stage) {
    // Grows from a thin frost crust (0) to a full block with sparkles (3).
    Canvas c(100, 120);
    // The base stays at 118 and the top edge climbs: stages 0 to 3 give heights of 40, 65, 90 and
    // 115, and tops of 78, 53, 28 and 3. A stage 4 would rise above the canvas.
    double h = 40 + stage * 25.0, top = 118 - h;
    double a = 0.55 + stage * 0.1;
    // Pairs of x and y. Points tied to top move with the stage, while the two at 118 keep the
    // block standing on the same ground line.
    std::vector<double> shape{8, 118, 6, top + 20, 22, top + 4, 50, top, 78, top + 6, 94, top + 22, 92, 118};
    c.polygon(shape).fillOutlined(Paint::vertical(top, 118, Rgba::hex(0xe8fbff, a), Rgba::hex(0x7fd0f0, a)),
                                  Rgba::hex(0x2a78a8), 2.5);
    c.polygon({14, 112, 14, top + 22, 26, top + 10, 38, top + 8, 26, top + 30, 24, 112})
        .fill(white.alpha(0.45));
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
    // Both flames are transparent at their upper end, so the tail fades out instead of stopping at
    // a tip.
    c.fill(Paint::vertical(0, 100, Rgba::hex(0xffe060, 0), Rgba::hex(0xff7a20, 0.95)));
    c.newPath().moveTo(22, 92).curveTo(20, 66, 28, 44, 32, 26).curveTo(36, 44, 44, 66, 42, 92).closePath();
    c.fill(Paint::vertical(26, 100, Rgba::hex(0xfff6b0, 0), Rgba::hex(0xfff0a0, 1)));
    // The rock spans y 78 to 126 and is drawn after the flames to cover their flat lower ends near
    // 90.
    c.circle(32, 102, 24).fillOutlined(Paint::body(Rgba::hex(0x8a5a3a), 8, 78, 48, 48), outline, 3);
    c.circle(24, 98, 5).circle(40, 110, 4).circle(38, 94, 3).fill(Rgba::hex(0x5a3620));
    // Negative angles lie above the centre, so this arc lights the rock's upper left side, next to
    // the flame.
    c.newPath().arc(32, 102, 18, -2.6, -1.2).stroke(Rgba::hex(0xffb050, 0.9), 3);
    return c;
}

// Writes the single pictures. Several are drawn again as sheet frames in rootSheets with the same
// arguments, so a changed size or argument belongs in both places.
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
    softBlast(120).savePng(ctx, "killall.png");
    shockRing().savePng(ctx, "PC_un_03_2.png");
}

void rootSheets(const Context& ctx) {
    // Frames are collected by name first, and a single write then puts out the sheet, so frames
    // have to be added before it.
    SheetPacker ice;
    for (int i = 0; i < 4; ++i) ice.add("frozen" + std::to_string(i) + ".png", iceBlock(i));
    // Names shared by a file and a frame ship as both.
    ice.add("frozenall.png", frozenFlash());
    ice.write(ctx, "frozenarr");

    SheetPacker rocks;
    rocks.add("aerolite0_0.png", meteor());
    for (int i = 0; i < 9; ++i)
        rocks.add("aerolite1_" + std::to_string(i) + ".png", blastImage(160, i / 8.0));
    // The turn goes from 0 to 0.8 in steps of 0.2. The loose coin files below use the same call,
    // so file and frame show the same picture.
    for (int i = 0; i < 5; ++i) rocks.add("coin" + std::to_string(i) + ".png", coinImage(40, i / 5.0));
    for (int i = 0; i < 4; ++i)
        rocks.add("gem" + std::to_string(i) + ".png", gemImage(40, i == 0   ? 1
                                                                   : i == 1 ? 0.6
                                                                   : i == 2 ? 0.2
                                                                            : 0));
    rocks.add("killall.png", softBlast(120));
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

// The macro stands outside the namespaces, which is why generate is given with its full name.
ASSETGEN_MODULE(ui_root, assetgen::ui::generate);
