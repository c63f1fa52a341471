// The player's fixed units: fort pieces per level, the wall with its damage frames and
// the laser fort with its beam.
#include <cmath>
#include <string>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "core/Random.h"
#include "core/SheetPacker.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;

// All fort pieces share one canvas and the pivot at anchor (0.5, 0.4796).
constexpr int kFortW = 120, kFortH = 124;
// The anchor counts from the bottom and canvas y runs down, hence 1 - 0.4796: the pivot lands at x
// 60, y 64.53. Parts that must turn about it are placed from these two constants.
constexpr double kPivotX = kFortW / 2.0, kPivotY = kFortH * (1 - 0.4796);

// The colours of one fort level: body for the large surfaces, trim for rings, bands and rivets,
// accent for the emblem on top.
struct Metal {
    Rgba body, trim, accent;
};
// Indexed directly by level with no range check, so a level must be 0 to 3. The loop in forts()
// has the same bound; a fifth level needs a new row here and a new tone in wallBricks().
const Metal kFortMetal[4] = {
    {Rgba::hex(0xb9773d), Rgba::hex(0x7a4a22), Rgba::hex(0x8fd45a)}, // wood
    {Rgba::hex(0x9aa6b2), Rgba::hex(0x5d6874), Rgba::hex(0x4fb3ff)}, // stone and steel
    {Rgba::hex(0x5a7fc8), Rgba::hex(0x2f4a85), Rgba::hex(0xff7a3a)}, // blued iron
    {Rgba::hex(0xf2c233), Rgba::hex(0xb07a10), Rgba::hex(0xff4fa0)}, // gold
};

// Paints back to front: shadow, carriage, round platform, ring, rivets, then the wheels, which
// overlap the carriage and platform edges.
Canvas fortBase(int level) {
    const Metal& m = kFortMetal[level];
    Canvas c(kFortW, kFortH);
    c.softShadow(kPivotX, kPivotY + 34, 52, 14, 0.35);
    c.roundRect(12, kPivotY - 6, 96, 44, 16)
        .fillOutlined(Paint::vertical(kPivotY - 6, kPivotY + 38, m.trim.lighter(0.2), m.trim.darker(0.2)),
                      outline, 3);
    c.circle(kPivotX, kPivotY, 40)
        .fillOutlined(Paint::body(m.body, kPivotX - 40, kPivotY - 40, 80, 80), outline, 3);
    c.circle(kPivotX, kPivotY, 31).stroke(m.trim, 3);
    // The rivets grow with the level: 8, 10, 12, then 14. The same count divides the circle, so
    // they stay evenly spaced. Radius 35.5 is midway between the trim ring at 31 and the platform
    // edge at 40.
    for (int i = 0; i < 8 + level * 2; ++i) {
        double a = i * 2 * M_PI / (8 + level * 2);
        c.circle(kPivotX + std::cos(a) * 35.5, kPivotY + std::sin(a) * 35.5, 2.4).fill(m.trim.darker(0.3));
    }
    for (int side = -1; side <= 1; side += 2) // wheels
        c.circle(kPivotX + side * 42, kPivotY + 26, 11)
            .fillOutlined(Paint::body(woodDark, 0, kPivotY + 15, 120, 22), outline, 2.5);
    return c;
}

// The barrel points straight up from the pivot. The hub is drawn late so that it covers the
// barrel's lower end, which runs 8 points past the pivot.
Canvas fortBarrel(int level) {
    const Metal& m = kFortMetal[level];
    Canvas c(kFortW, kFortH);
    // The barrel widens by 3 points a level, from 26 to 35. The collar, bands and muzzle below
    // take their widths from w, so they follow.
    double w = 26 + level * 3, top = 4;
    // Shaded across the barrel, not down it: the bright stop at 0.35 puts a highlight left of the
    // middle and makes the flat shape look round.
    Paint metal =
        Paint::linear(kPivotX - w / 2, 0, kPivotX + w / 2, 0,
                      {{0, m.body.darker(0.2)}, {0.35, m.body.lighter(0.35)}, {1, m.body.darker(0.3)}});
    c.roundRect(kPivotX - w / 2, top + 8, w, kPivotY - top, 8).fillOutlined(metal, outline, 3);
    c.roundRect(kPivotX - w / 2 - 5, top, w + 10, 16, 6)
        .fillOutlined(Paint::vertical(top, top + 16, m.trim.lighter(0.3), m.trim.darker(0.1)), outline, 3);
    // Level + 1 trim bands, 9 points apart: level 0 has one at y 30, level 2 has three at y 30, 39
    // and 48. The hub drawn below overlaps the lower ones.
    for (int i = 0; i <= level; ++i) c.rect(kPivotX - w / 2, top + 26 + i * 9, w, 4).fill(m.trim);
    // The shine starts at y 22, under the collar, and ends near y 42.5, about where the hub
    // begins.
    c.rect(kPivotX - w / 2 + 5, top + 18, 4, kPivotY - top - 40).fill(white.alpha(0.45));
    c.circle(kPivotX, kPivotY, 23)
        .fillOutlined(Paint::body(m.body, kPivotX - 23, kPivotY - 23, 46, 46), outline, 3);
    // The dark muzzle opening goes on last, over the collar. Its half width is 3 less than the
    // barrel's, which leaves a rim.
    c.ellipse(kPivotX, top + 8, w / 2 - 3, 3.5).fill(ink);
    return c;
}

// The cap sits centred on the pivot, so turning it with the barrel does not shift it. Level 0 gets
// a plain dot, higher levels a star.
Canvas fortTop(int level) {
    const Metal& m = kFortMetal[level];
    Canvas c(kFortW, kFortH);
    c.circle(kPivotX, kPivotY, 16)
        .fillOutlined(Paint::body(m.trim.lighter(0.2), kPivotX - 16, kPivotY - 16, 32, 32), outline, 2.5);
    // The star's outer radius is 8, 10 or 12 for levels 1 to 3, which stays inside the cap's
    // radius of 16.
    if (level == 0) c.circle(kPivotX, kPivotY, 7).fillOutlined(m.accent, outline, 1.5);
    else
        c.star(kPivotX, kPivotY, 5, 6 + level * 2, 3 + level)
            .fillOutlined(Paint::body(m.accent, kPivotX - 10, kPivotY - 10, 20, 20), outline, 1.5);
    c.gloss(kPivotX - 16, kPivotY - 16, 32, 32, 0.5);
    return c;
}

// The pieces share one canvas size and pivot, so all three go at offset 0, 0. The order matters:
// the barrel covers the platform and the cap covers the barrel's hub.
Canvas fortWhole(int level) {
    Canvas c(kFortW, kFortH);
    c.draw(fortBase(level), 0, 0).draw(fortBarrel(level), 0, 0).draw(fortTop(level), 0, 0);
    return c;
}

// The wall segment tiles horizontally: six copies continue it to both sides. It stands
// from y 136 up: 50 points high, monsters at the wall show above it. 136 wide, the castle
// tab's picture (at x 140) stays inside its frame (centred at 145, 146 inside).
constexpr int kWallW = 136, kWallH = 50;
// A stake is 17 wide and a brick 34, so eight stakes or four bricks fill the 136 exactly and the
// pattern continues across the seam. A new width should keep dividing evenly.
constexpr double kStake = kWallW / 8.0, kBrick = kWallW / 4.0;

// Paints the undamaged wall. Level 0 is wood and returns early; the other levels share the
// brickwork and differ in tone and studs.
void wallBricks(Canvas& c, int level) {
    static const Rgba tones[4] = {Rgba::hex(0xb9773d), Rgba::hex(0xa8a8a0), Rgba::hex(0x8c96a8),
                                  Rgba::hex(0xf0d070)};
    Rgba t = tones[level];
    double top = 14;
    if (level == 0) {
        // A wooden palisade: pointed stakes, two bands.
        for (int i = 0; i < 8; ++i) {
            // One point is left free on both sides of a stake: the first spans x 1 to 16, the next
            // 18 to 33. The same gap falls at the seam between two copies.
            double x = i * kStake, e = kStake - 1;
            c.polygon({x + 1, kWallH - 2, x + 1, 14, x + kStake / 2, 3, x + e, 14, x + e, kWallH - 2})
                .fillOutlined(Paint::linear(x, 0, x + kStake, 0, {{0, t.lighter(0.2)}, {1, t.darker(0.2)}}),
                              outline, 2);
        }
        for (double y : {20.0, 36.0}) c.rect(0, y, kWallW, 6).fillOutlined(woodDark, outline, 1.5);
        return;
    }
    // The dark backing goes down first and shows between the bricks as mortar.
    c.rect(0, top, kWallW, kWallH - top).fill(t.darker(0.35));
    for (int row = 0; row < 2; ++row)
        for (int col = -1; col < 5; ++col) {
            // The second row is shifted by half a brick, 17 points. Starting at column -1 gives it
            // a brick at x -17, cut by the left edge, and column 3 gives one at x 119, cut by the
            // right edge. Side by side, the two halves make one whole brick.
            double x = col * kBrick + (row % 2) * kBrick / 2, y = top + row * 18.0;
            c.roundRect(x + 1.5, y + 1.5, kBrick - 3, 15, 3)
                .fill(Paint::vertical(y, y + 18, t.lighter(0.15), t.darker(0.1)));
        }
    for (int i = 0; i < 4; ++i) { // battlements
        // Battlements are 24 wide with gaps of 10. The first starts at 5 and the last ends at 131,
        // so the two margins of 5 add up to the same gap at the seam.
        double x = i * kBrick + 5;
        c.roundRect(x, 2, kBrick - 10, 16, 3)
            .fillOutlined(Paint::vertical(2, 18, t.lighter(0.25), t.darker(0.05)), outline, 2);
    }
    // Drawn after the battlements, this strip darkens their feet along with the top of the bricks,
    // so they seem to rise from behind the edge.
    c.rect(0, top, kWallW, 4).fill(outline.alpha(0.5));
    if (level >= 2)
        for (int i = 0; i < 4; ++i)
            c.circle(i * kBrick + kBrick / 2, 32, 5)
                .fillOutlined(Paint::body(level == 3 ? Rgba::hex(0xff5fa8) : Rgba::hex(0x5aa0e0),
                                          i * kBrick + kBrick / 2 - 5, 27, 10, 10),
                              outline, 1.5);
    // The base line is 3 thick and centred 1.5 above the bottom, so its full thickness stays on
    // the canvas.
    c.newPath().moveTo(0, kWallH - 1.5).lineTo(kWallW, kWallH - 1.5).stroke(outline, 3);
}

// Each damage step reads at a glance: the wall darkens, loses whole pieces from the top
// down (stakes or battlements and bricks), cracks right through, and piles rubble at its
// foot; the last step burns.
void breakPiece(Canvas& c, double x, double w, double depth, Random& rnd) {
    // A jagged break line from the top down to `depth`, everything above it gone.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    // Under the CLEAR operator the colour has no effect: white only supplies a shape to erase. The
    // polygon starts above the canvas and reaches one point past both sides, so no sliver of the
    // piece remains.
    c.polygon({x - 1, -1, x + w + 1, -1, x + w + 1, depth * rnd.range(0.7, 0.9), x + w * 0.7,
               depth * rnd.range(0.95, 1.05), x + w * 0.35, depth * rnd.range(0.8, 0.95), x - 1, depth})
        .fill(white);
    // Back to normal painting before the stroke, which would otherwise erase too, as would
    // whatever is drawn next.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    // The edge line uses fixed fractions near the middle of the random ranges above (0.88 for 0.8
    // to 0.95, 0.8 for 0.7 to 0.9), so it follows the break closely but not exactly.
    c.newPath()
        .moveTo(x - 1, depth)
        .lineTo(x + w * 0.35, depth * 0.88)
        .lineTo(x + w * 0.7, depth)
        .lineTo(x + w + 1, depth * 0.8)
        .stroke(outline, 3);
}

void crack(Canvas& c, double x, double y, double length, Random& rnd) {
    c.newPath().moveTo(x, y);
    double cx = x, cy = y;
    // Four equal steps down, with up to 9 points of sideways drift in a step. The crack therefore
    // ends exactly `length` below its start: 30 points for the length wallDamage() passes.
    for (int k = 0; k < 4; ++k) {
        cx += rnd.range(-9, 9);
        cy += length / 4;
        c.lineTo(cx, cy);
    }
    // The same path is stroked twice: a wide outline, then a narrower dark core over it.
    c.stroke(outline, 3.5).stroke(Rgba::hex(0x2a1608), 2);
}

// Takes frames 1 to 3; kSlots has three entries, so a higher frame would read past it. The steps
// share one random sequence, so adding or removing a draw moves everything that comes after it.
void wallDamage(Canvas& c, int frame, int level) {
    // Seeded from level and frame, so a rerun repeats the same damage while the pictures differ
    // from one another: level 2, frame 3 gives seed 23.
    Random rnd(uint64_t(level * 10 + frame));
    // Darker with every step, on the wall only.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
    // ATOP tints only where something is already painted, so the gaps between stakes and
    // battlements stay transparent. The tint's alpha is 0.16, 0.32, then 0.48.
    c.rect(0, 0, kWallW, kWallH).fill(Rgba{0.08, 0.04, 0.0, 0.16 * frame});
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    // Missing pieces: one, two, then three, each deeper.
    static const double kSlots[3] = {0.15, 0.65, 0.4}; // fractions of the width
    for (int i = 0; i < frame; ++i) {
        const double w = level == 0 ? kStake : 26;
        const double at = kSlots[i] * kWallW;
        // On wood the break snaps to a whole stake: 0.15 of 136 is 20.4, which falls in stake 1
        // and gives x 17. On stone it starts 4 points left of the slot. Either way the breaks keep
        // clear of both side edges, so neighbouring copies still join.
        const double x = level == 0 ? std::floor(at / kStake) * kStake : at - 4;
        // The depth is about 22, 30 or 38 points for frames 1 to 3, give or take a tenth. Even the
        // deepest break leaves the foot of the 50-point wall standing.
        breakPiece(c, x, w, kWallH * (0.28 + 0.16 * frame) * rnd.range(0.9, 1.1), rnd);
    }
    // Cracks right through what stands.
    for (int i = 0; i < frame + 1; ++i)
        crack(c, rnd.range(12, kWallW - 12), rnd.range(12, 20), kWallH * 0.6, rnd);
    // Rubble at the foot.
    for (int i = 0; i < frame * 3; ++i)
        c.circle(rnd.range(8, kWallW - 8), kWallH - rnd.range(3, 7), rnd.range(3, 5.5))
            .fillOutlined(level == 0 ? Rgba::hex(0x8a5a30) : Rgba::hex(0x8a8078), outline, 1.5);
    if (frame == 3) {
        for (int i = 0; i < 2; ++i) {
            // The two flames stand at x 38 and 98, at equal distances from the middle.
            double x = kWallW * (0.28 + 0.44 * i);
            c.newPath()
                .moveTo(x - 11, kWallH - 2)
                .curveTo(x - 13, kWallH - 14, x - 2, kWallH - 20, x, 8)
                .curveTo(x + 4, kWallH - 20, x + 13, kWallH - 14, x + 11, kWallH - 2)
                .closePath();
            c.fillOutlined(Paint::vertical(8, kWallH, Rgba::hex(0xffe060), Rgba::hex(0xff5020)), outline,
                           1.5);
            c.ellipse(x, kWallH - 6, 6, 4).fill(Rgba::hex(0xfff2b0));
        }
    }
}

Canvas wall(int level, int frame) {
    Canvas c(kWallW, kWallH);
    wallBricks(c, level);
    // Frame 0 stays intact. Damage comes after the bricks because the tint and the erasing work on
    // pixels already there.
    if (frame > 0) {
        c.save().rect(0, 0, kWallW, kWallH).clipPath();
        wallDamage(c, frame, level);
        c.restore();
    }
    return c;
}

Canvas laserFort() {
    // Same pivot as the cannons; the emitter reaches the top edge where the beam starts and
    // its lens sits where the core frames play (0.85 of the height from the bottom).
    Canvas c(kFortW, kFortH);
    const Rgba steel = Rgba::hex(0x5a6a9a), glowC = Rgba::hex(0x5fe8ff);
    double lensY = kFortH * 0.15;
    c.softShadow(kPivotX, kPivotY + 36, 54, 14, 0.35);
    c.circle(kPivotX, kPivotY + 6, 44)
        .fillOutlined(Paint::body(Rgba::hex(0x3a4466), kPivotX - 44, kPivotY - 38, 88, 88), outline, 3);
    // Twelve lights, 30 degrees apart, on radius 37 inside the body's 44. Like the body, they are
    // centred 6 points below the pivot.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        c.circle(kPivotX + std::cos(a) * 37, kPivotY + 6 + std::sin(a) * 37, 2.6).fill(glowC);
    }
    // Multiplying the x offsets by side mirrors one fin shape to the left and right.
    for (int side = -1; side <= 1; side += 2) // fins
        c.polygon({kPivotX + side * 16, kPivotY - 6, kPivotX + side * 40, kPivotY + 18, kPivotX + side * 34,
                   kPivotY - 30, kPivotX + side * 16, kPivotY - 44})
            .fillOutlined(Paint::vertical(kPivotY - 44, kPivotY + 18, steel.lighter(0.3), steel.darker(0.2)),
                          outline, 2.5);
    c.polygon({kPivotX - 19, kPivotY + 8, kPivotX - 13, 6, kPivotX + 13, 6, kPivotX + 19, kPivotY + 8})
        .fillOutlined(
            Paint::linear(kPivotX - 19, 0, kPivotX + 19, 0,
                          {{0, steel.darker(0.25)}, {0.35, steel.lighter(0.45)}, {1, steel.darker(0.35)}}),
            outline, 3);
    // The glowing bars start at y 36, just below the lens housing, which ends near y 32.6.
    for (int i = 0; i < 3; ++i) c.rect(kPivotX - 12, 36 + i * 9, 24, 3.5).fill(glowC.alpha(0.85));
    c.roundRect(kPivotX - 20, 0, 40, 10, 4).fillOutlined(Rgba::hex(0x2a3250), outline, 2.5);
    c.circle(kPivotX, lensY, 14).fillOutlined(Rgba::hex(0x10243a), outline, 2.5);
    // Half transparent over the dark disc, so the lens looks dim by itself and leaves the
    // brightness to the core frames.
    c.circle(kPivotX, lensY, 9).fill(glowC.alpha(0.5));
    c.circle(kPivotX, kPivotY + 6, 15)
        .fillOutlined(Paint::body(Rgba::hex(0x8a9ad0), kPivotX - 15, kPivotY - 9, 30, 30), outline, 2.5);
    c.star(kPivotX, kPivotY + 6, 4, 8, 3).fill(glowC);
    return c;
}

// One frame of a four-step loop. The pulse runs 0.7, 1.0, 0.7, 0.4, so the glow's radius goes
// 14.3, 20, 14.3, 8.6 and its largest size just fits the 40-point canvas.
Canvas laserCore(int frame) {
    Canvas c(40, 40);
    double pulse = 0.7 + 0.3 * std::sin(frame * M_PI / 2);
    c.glow(20, 20, 19 * pulse + 1, Rgba::hex(0x7fe8ff, 0.9));
    c.circle(20, 20, 7 + frame % 2).fill(white);
    // The star turns 22.5 degrees a frame. After four frames that is 90 degrees, where a
    // four-pointed star looks the same, so the loop closes without a jump.
    c.star(20, 20, 4, 18 * pulse, 3, frame * M_PI / 8).fill(white.alpha(0.8));
    return c;
}

Canvas beamBase() {
    Canvas c(44, 40);
    c.rect(0, 0, 44, 40)
        .fill(Paint::linear(0, 0, 44, 0,
                            {{0, Rgba::hex(0x3fd8ff, 0)},
                             {0.25, Rgba::hex(0x3fd8ff, 0.8)},
                             {0.5, white},
                             {0.75, Rgba::hex(0x3fd8ff, 0.8)},
                             {1, Rgba::hex(0x3fd8ff, 0)}}));
    // Centred on the bottom edge, so just the upper half of the glow shows, as a flare at the
    // beam's foot.
    c.glow(22, 40, 22, white.alpha(0.9));
    return c;
}

Canvas beamSegment() {
    // Tiles vertically: the bands depend on x only, the sparkles wrap within the height.
    Canvas c(44, 72);
    c.rect(0, 0, 44, 72)
        .fill(Paint::linear(0, 0, 44, 0,
                            {{0, Rgba::hex(0x3fd8ff, 0)},
                             {0.22, Rgba::hex(0x3fd8ff, 0.75)},
                             {0.42, Rgba::hex(0xd0f8ff)},
                             {0.5, white},
                             {0.58, Rgba::hex(0xd0f8ff)},
                             {0.78, Rgba::hex(0x3fd8ff, 0.75)},
                             {1, Rgba::hex(0x3fd8ff, 0)}}));
    // The sparkles lie at y 12, 36 and 60. The next tile's first one comes at 84, again 24
    // further, so the spacing carries on over the seam.
    for (int i = 0; i < 3; ++i) c.circle(12 + i * 10, 12 + i * 24, 2).fill(white);
    return c;
}

// Saves the separate pieces and the assembled fort for each level. The numbers in the piece names
// are not the drawing order: _0 is the barrel, _1 the cap, _2 the base. The assembled fort also
// goes into the caller's sheet, which is not written here.
void forts(const Context& ctx, SheetPacker& laser) {
    for (int l = 0; l < 4; ++l) {
        std::string p = "game/fort" + std::to_string(l);
        fortBarrel(l).savePng(ctx, p + "_0.png");
        fortTop(l).savePng(ctx, p + "_1.png");
        fortBase(l).savePng(ctx, p + "_2.png");
        fortWhole(l).savePng(ctx, p + ".png");
        fortWhole(l).savePng(ctx, "fort" + std::to_string(l) + ".png");
        laser.add("fort" + std::to_string(l) + ".png", fortWhole(l));
    }
}

void walls(const Context& ctx) {
    for (int l = 0; l < 4; ++l) {
        // A fresh packer per level, so a sheet holds just that level's four frames.
        SheetPacker sheet;
        for (int f = 0; f < 4; ++f)
            sheet.add("defence" + std::to_string(l) + "_" + std::to_string(f) + ".png", wall(l, f));
        sheet.write(ctx, "game/defenceres" + std::to_string(l));
        wall(l, 0).savePng(ctx, "game/defence" + std::to_string(l) + ".png");
    }
}

// The laser sheet collects the four assembled forts, the laser fort, its core frames and the beam
// parts. It is written last, after everything has been added.
void generate(const Context& ctx) {
    SheetPacker laser;
    forts(ctx, laser);
    walls(ctx);
    laser.add("jiguangpaotai.png", laserFort());
    for (int i = 0; i < 4; ++i) laser.add("jiguang" + std::to_string(i) + ".png", laserCore(i));
    laser.add("light0.png", beamBase());
    laser.add("light1.png", beamSegment());
    laser.write(ctx, "game/jiguang");
}
} // namespace
} // namespace assetgen::ui

// generate sits in an unnamed namespace, so other modules can use the same name without a clash at
// link time; the qualified name still finds it here.
ASSETGEN_MODULE(ui_battle_units, assetgen::ui::generate);
