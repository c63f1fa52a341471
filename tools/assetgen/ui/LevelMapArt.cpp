// The level map (Level/): six 668 x 720 pictures cut from one tall painting so the path
// runs on without a seam, plus level buttons, stars, avatar, gift and decorations.
#include <cmath>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "Classes/data/LevelMapPoints.h"
#include "core/Canvas.h"
#include "core/Random.h"
#include "ui/Scenery.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;

// Positions in the painting run over all six pages with y downward, from 0 at the castle to 4320
// at the first level.
constexpr int kW = 668, kPage = 720, kH = kPage * 6;
// 94 with these sizes: the window is 480 wide and the picture reaches 94 past it on both sides, so
// map-layer x 0 is painted at 94 and x 480 at 574.
constexpr double kShift = (kW - 480) / 2.0; // map-layer x 0 is this far into the picture

struct Pt {
    double x, y;
};

// The path starts 60 below the picture, straight under the first level, so the road runs off the
// bottom edge with no visible end.
std::vector<Pt> pathPoints() {
    std::vector<Pt> pts{{LevelMapPoints::kPoints[0][0] + kShift, kH + 60.0}};
    for (auto& l : LevelMapPoints::kPoints) pts.push_back({l[0] + kShift, l[1]});
    pts.push_back({314, 420}); // the castle gate at the top
    return pts;
}

// Turns the coarse level points into a smooth line, 12 samples per span. n points give 12 * (n -
// 1) + 1 samples, used both to draw the road and to keep scenery off it.
std::vector<Pt> sampledPath() {
    auto p = pathPoints();
    std::vector<Pt> out;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // Each span needs a neighbour on both sides. At the two ends the end point is repeated,
        // which also keeps the unsigned index from going below zero.
        Pt a = p[i ? i - 1 : 0], b = p[i], c = p[i + 1], d = p[i + 2 < p.size() ? i + 2 : i + 1];
        for (int s = 0; s < 12; ++s) { // Catmull-Rom
            double t = s / 12.0, t2 = t * t, t3 = t2 * t;
            auto f = [&](double p0, double p1, double p2, double p3) {
                // At t = 0 this reduces to p1, so the curve passes through every level and not
                // merely near it. For evenly spaced values 0, 10, 20, 30 and t = 0.5 the result is
                // 15.
                return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                              (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
            };
            out.push_back({f(a.x, b.x, c.x, d.x), f(a.y, b.y, c.y, d.y)});
        }
    }
    // The last span stops at t = 11/12, so the end point has to be added by hand.
    out.push_back(p.back());
    return out;
}

// Measures to the samples and not to the lines between them, so the samples must lie closer
// together than d. Comparing squares saves the root.
bool nearPath(const std::vector<Pt>& path, double x, double y, double d) {
    for (auto& p : path)
        if ((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) < d * d) return true;
    return false;
}

void ground(Canvas& c, Random& rnd) {
    // The stops are fractions of 4320 and agree with the bands used further down: 0.24 is y 1037,
    // where the snow begins, and 0.5 is y 2160, where it turns to green.
    c.rect(0, 0, kW, kH)
        .fill(Paint::linear(0, 0, 0, kH,
                            {{0.0, Rgba::hex(0x4a2f4e)},
                             {0.12, Rgba::hex(0x6a4a62)},
                             {0.17, Rgba::hex(0xa8a0b8)},
                             {0.24, Rgba::hex(0xd8e8f2)},
                             {0.45, Rgba::hex(0xeaf6fc)},
                             {0.5, Rgba::hex(0x9ad6a8)},
                             {0.6, Rgba::hex(0x8fd06a)},
                             {0.8, Rgba::hex(0x9bd860)},
                             {1.0, Rgba::hex(0x86cc52)}}));
    // Very faint light and dark patches that break up the smooth gradient.
    for (int i = 0; i < 260; ++i) {
        double x = rnd.range(0, kW), y = rnd.range(0, kH), r = rnd.range(14, 44);
        c.ellipse(x, y, r * 1.6, r * 0.7).fill((rnd.next() < 0.5 ? white : Rgba::hex(0x204020)).alpha(0.05));
    }
    // Grass tufts on the green lands, glints on the snow, embers up in the volcanic top.
    for (int i = 0; i < 700; ++i) {
        double x = rnd.range(0, kW), y = rnd.range(0, kH);
        // The position is drawn before the band is chosen, so many of the 700 tries are spent
        // outside any one band. Between y 700 and 1000 nothing is placed, and above 700 only every
        // third try leaves an ember.
        if (y > 2180) {
            c.newPath()
                .moveTo(x - 3, y)
                .lineTo(x - 4, y - 6)
                .moveTo(x, y)
                .lineTo(x, y - 8)
                .moveTo(x + 3, y)
                .lineTo(x + 4, y - 6);
            c.stroke(Rgba::hex(0x3f8a2e, 0.55), 1.5);
        } else if (y > 1000) {
            c.star(x, y, 4, rnd.range(2, 4), 0.8).fill(white.alpha(0.8));
        } else if (y < 700 && i % 3 == 0) {
            c.circle(x, y, rnd.range(1, 2.5)).fill(Rgba::hex(0xffa040, 0.7));
        }
    }
}

// One path is stroked several times from wide to narrow, and the strokes passed true leave it in
// place for the next. Widths 46, 38 and 32 leave a shadow 4 wide and an outline 3 wide along each
// side.
void road(Canvas& c, const std::vector<Pt>& path) {
    c.newPath().moveTo(path[0].x, path[0].y);
    for (auto& p : path) c.lineTo(p.x, p.y);
    c.stroke(Rgba::hex(0x000000, 0.12), 46, true);
    c.stroke(outline, 38, true);
    c.stroke(Paint::linear(0, 0, 0, kH,
                           {{0, Rgba::hex(0x8a7080)},
                            {0.2, Rgba::hex(0xc8c0d0)},
                            {0.5, Rgba::hex(0xd8c8a8)},
                            {1, Rgba::hex(0xe8c888)}}),
             32, true);
    // Dashes of 10 with gaps of 16. Cairo copies the array, so a temporary vector is enough.
    cairo_set_dash(c.cr(), std::vector<double>{10, 16}.data(), 2, 0);
    c.stroke(white.alpha(0.45), 5);
    // The dash pattern is part of the context's state; left on, it would break up every outline
    // drawn afterwards.
    cairo_set_dash(c.cr(), nullptr, 0, 0);
}

// Picks random places and drops those too close to the road. The tries are limited to six times
// count, 84 for a count of 14, so a crowded band ends with fewer pieces and not in an endless
// loop.
void scatter(Canvas& c, Random& rnd, const std::vector<Pt>& path, double top, double bottom, int count,
             int kind) {
    for (int i = 0, placed = 0; i < count * 6 && placed < count; ++i) {
        // The margins keep a piece's position 20 inside the sides, 40 below the band's top and 10
        // above its bottom: the band 0 to 900 uses y 40 to 890.
        double x = rnd.range(20, kW - 20), y = rnd.range(top + 40, bottom - 10);
        // The road's outline reaches 19 from its middle, so 62 leaves about 43 for the width of
        // the piece.
        if (nearPath(path, x, y, 62)) continue;
        ++placed;
        switch (kind) {
        case 0: drawRoundTree(c, x, y, rnd.range(22, 32), green); break;
        case 1: drawBush(c, x, y, rnd.range(12, 18), leaf); break;
        // i counts tries and not placed flowers, so the share of white ones is only roughly a
        // third.
        case 2: drawFlower(c, x, y, rnd.range(4, 7), i % 3 ? pink : white); break;
        case 3: drawPine(c, x, y, rnd.range(56, 80), Rgba::hex(0x2f6f5a), true); break;
        case 4: drawRock(c, x, y, rnd.range(10, 20), Rgba::hex(0xa9bccc)); break;
        case 5: drawDeadTree(c, x, y, rnd.range(40, 60)); break;
        default: drawRock(c, x, y, rnd.range(10, 18), Rgba::hex(0x5a4a5a)); break;
        }
    }
}

void farmland(Canvas& c) {
    // Crop rows and the windmill tower (its sails are a separate turning sprite).
    for (int r = 0; r < 5; ++r) c.roundRect(470, 3330 + r * 18.0, 150, 10, 5).fill(Rgba::hex(0xb9923e, 0.8));
    // The tower's place is given in map-layer units, 412 across and 1052 up from the bottom, which
    // is (506, 3268) in the painting. The turning sails have to be placed from the same numbers to
    // meet it.
    double x = 412 + kShift, y = kH - 1052.0;
    c.softShadow(x, y + 100, 40, 10, 0.3);
    c.polygon({x - 26, y + 100, x - 16, y + 6, x + 16, y + 6, x + 26, y + 100})
        .fillOutlined(Paint::vertical(y, y + 100, cream, Rgba::hex(0xe0c8a0)), outline, 3);
    c.polygon({x - 22, y + 10, x, y - 16, x + 22, y + 10}).fillOutlined(red, outline, 3);
    c.roundRect(x - 8, y + 70, 16, 30, 6).fillOutlined(woodDark, outline, 2);
}

void lake(Canvas& c) {
    // Again converted from map-layer units, with a further offset: the centre is (534, 2818), so
    // the water spans x 414 to 654 and y 2756 to 2880.
    double x = 390 + kShift + 50, y = kH - 1522.0 + 20;
    c.ellipse(x, y, 120, 62)
        .fillOutlined(Paint::vertical(y - 62, y + 62, Rgba::hex(0x6fd0f5), water), Rgba::hex(0x2a6a8a), 4);
    c.ellipse(x - 30, y - 20, 50, 10).fill(white.alpha(0.35));
    c.ellipse(x + 40, y + 18, 30, 6).fill(white.alpha(0.25));
}

// x is the middle of the foot and base its y. The summit sits slightly left of the middle with a
// lower shoulder to its right, and the shading runs from light on the left to dark on the right.
void mountain(Canvas& c, double x, double base, double w, double h, const Rgba& rock, bool snowCap) {
    c.polygon({x - w / 2, base, x - w * 0.08, base - h, x + w * 0.06, base - h * 0.94, x + w / 2, base})
        .fillOutlined(Paint::linear(x - w / 2, 0, x + w / 2, 0,
                                    {{0, rock.lighter(0.15)}, {0.5, rock}, {1, rock.darker(0.25)}}),
                      outline, 3);
    // The cap shares the summit and shoulder corners with the rock, and its outer corners at 0.72
    // and 0.7 of the height lie on the two slopes. Changing the mountain's outline means moving
    // these as well.
    if (snowCap)
        c.polygon({x - w * 0.08, base - h, x + w * 0.06, base - h * 0.94, x + w * 0.17, base - h * 0.7,
                   x + w * 0.05, base - h * 0.76, x - w * 0.05, base - h * 0.68, x - w * 0.2,
                   base - h * 0.72})
            .fillOutlined(white, outline, 2);
}

void volcano(Canvas& c) {
    // Behind the castle: a smoking volcano with lava running down its flanks.
    c.polygon({100, 330, 260, 70, 400, 70, 580, 330})
        .fillOutlined(Paint::vertical(60, 330, Rgba::hex(0x5a3a4a), Rgba::hex(0x3a2434)), outline, 3);
    c.ellipse(330, 70, 72, 14).fillOutlined(Rgba::hex(0xff7a20), outline, 3);
    c.glow(330, 60, 120, Rgba::hex(0xff8030, 0.5));
    // The three streams start 40 apart at x 290, 330 and 370 and spread to 260, 330 and 400 at the
    // foot. A wide translucent stroke gives the glow and a thin one the bright core.
    for (int i = 0; i < 3; ++i) {
        double x = 290 + i * 40;
        c.newPath().moveTo(x, 74).curveTo(x - 20 + i * 10, 140, x + 10 - i * 15, 200, x - 30 + i * 30, 300);
        c.stroke(Rgba::hex(0xff5a1a, 0.5), 12, true).stroke(Rgba::hex(0xffc040), 5);
    }
    // The puffs grow from 16 to 28 as they rise, and the highest ones are cut by the top of the
    // picture.
    for (int i = 0; i < 4; ++i)
        c.circle(300 + i * 22, 30 - i * 6, 16 + i * 4).fill(Rgba::hex(0x6a5a6a, 0.55));
}

// The mountains stand near the left and right edges, some reaching past them, which leaves the
// middle to the road. The two nearest the volcano are dark and have no snow.
void peaks(Canvas& c) {
    const Rgba rock = Rgba::hex(0x8a90a8);
    mountain(c, 40, 1000, 200, 200, rock, true);
    mountain(c, 640, 920, 220, 240, rock, true);
    mountain(c, 600, 1320, 160, 150, rock.lighter(0.1), true);
    mountain(c, 30, 1500, 150, 140, rock.lighter(0.15), true);
    mountain(c, 620, 640, 180, 180, Rgba::hex(0x5a4a5a), false);
    mountain(c, 50, 700, 170, 160, Rgba::hex(0x5a4a5a), false);
}

void castle(Canvas& c) {
    // x matches the end point of the path at (314, 420), and the gate spans y 354 to 430, so the
    // road ends inside it. Moving one means moving the other.
    double x = 314, y = 430;
    c.glow(x, y - 80, 170, Rgba::hex(0xffc060, 0.45));
    const Rgba wall = Rgba::hex(0x8a7a9a);
    // The step of 2 visits just -1 and 1, one tower 80 to each side.
    for (int i = -1; i <= 1; i += 2) {
        c.rect(x + i * 80 - 24, y - 190, 48, 190)
            .fillOutlined(Paint::vertical(y - 190, y, wall.lighter(0.2), wall.darker(0.2)), outline, 3);
        c.polygon({x + i * 80 - 32, y - 188, x + i * 80, y - 250, x + i * 80 + 32, y - 188})
            .fillOutlined(red, outline, 3);
    }
    c.rect(x - 60, y - 140, 120, 140)
        .fillOutlined(Paint::vertical(y - 140, y, wall.lighter(0.25), wall.darker(0.15)), outline, 3);
    // Five blocks 16 wide and 26 apart fill the wall exactly: the last one ends at -60 + 104 + 16
    // = 60.
    for (int i = 0; i < 5; ++i)
        c.rect(x - 60 + i * 26, y - 156, 16, 18).fillOutlined(wall.lighter(0.2), outline, 2.5);
    c.newPath()
        .moveTo(x - 26, y)
        .lineTo(x - 26, y - 50)
        .arc(x, y - 50, 26, M_PI, 2 * M_PI)
        .lineTo(x + 26, y)
        .closePath();
    c.fillOutlined(Rgba::hex(0x3a2020), outline, 3);
    c.newPath().moveTo(x, y - 250).lineTo(x, y - 300).stroke(outline, 4);
    c.polygon({x, y - 300, x + 36, y - 288, x, y - 276}).fillOutlined(gold, outline, 2);
}

void houses(Canvas& c) {
    drawHouse(c, 480, 4250, 60, red);
    drawHouse(c, 560, 4180, 50, blue);
    drawHouse(c, 80, 4220, 56, orange);
}

// Painted from back to front. The road must follow the ground, lake and mountains and precede the
// castle, which covers its upper end.
Canvas painting() {
    Canvas c(kW, kH);
    // A fixed seed gives the same map on every run. The generator is shared by ground() and all
    // the scatter() calls, so one extra random number anywhere moves everything placed after it.
    Random rnd(99);
    ground(c, rnd);
    auto path = sampledPath();
    lake(c);
    farmland(c);
    volcano(c);
    peaks(c);
    road(c, path);
    // The bands follow the colours of the ground: trees, bushes and flowers on the green below
    // 2200, pines and pale rocks on the snow, dead trees and dark rocks towards the volcano.
    scatter(c, rnd, path, 3600, kH, 14, 0);
    scatter(c, rnd, path, 3600, kH, 30, 2);
    scatter(c, rnd, path, 2880, 3600, 12, 0);
    scatter(c, rnd, path, 2880, 3600, 14, 1);
    scatter(c, rnd, path, 2200, 2880, 10, 0);
    scatter(c, rnd, path, 2200, 2880, 20, 2);
    scatter(c, rnd, path, 1100, 2140, 26, 3);
    scatter(c, rnd, path, 900, 1800, 14, 4);
    scatter(c, rnd, path, 480, 900, 12, 5);
    scatter(c, rnd, path, 0, 900, 14, 6);
    houses(c);
    castle(c);
    return c;
}

void mapPictures(const Context& ctx) {
    Canvas big = painting();
    for (int k = 0; k < 6; ++k) {
        Canvas piece(kW, kPage);
        // Shifts the painting up so that one page shows. k = 0 gives -3600, the lowest page with
        // the first levels, and k = 5 gives 0, the top.
        piece.draw(big, 0, -double(kPage) * (5 - k));
        piece.saveJpeg(ctx, "Level/Level_Map_" + std::to_string(k) + ".jpg", 88);
    }
}

// The index becomes the number in the button file names, so the order here decides which colour
// each numbered picture gets.
const Rgba kGroups[5] = {green, Rgba::hex(0x2fb5a0), blue, purple, red};

// The number sits at 65 % of the height and the stars 45-50 points above the bottom, so
// the disc is tall enough to keep them apart: number in the upper half, stars below.
// 74 points wide: neighbouring levels of the map's table stand apart.
Canvas levelButton(const Rgba& color, bool locked) {
    // The height of 112 is also what the star and number offsets are worked out from, so it cannot
    // change alone.
    Canvas c(74, 112);
    c.softShadow(37, 96, 29, 8, 0.4);
    c.circle(37, 56, 35)
        .fillOutlined(Paint::vertical(20, 92, color.darker(0.3), color.darker(0.45)), outline, 3);
    // The face is 3 smaller than the disc and 3 higher. Both tops meet at y 21 while the disc
    // shows 6 below the face, which gives the button its thickness.
    c.circle(37, 53, 32).fill(Paint::body(color, 5, 21, 64, 64));
    c.circle(37, 53, 25).fill(color.lighter(0.15).alpha(0.45));
    c.ellipse(37, 35, 20, 8).fill(white.alpha(0.4));
    if (locked) drawLock(c, 37, 55, 36);
    return c;
}

Canvas bossButton(const Rgba& color, bool locked) {
    // As tall as the level button, so both kinds can be placed in the same way. The outer radius
    // of 43.5 leaves 1.5 at the sides for the outline.
    Canvas c(90, 112);
    c.softShadow(45, 98, 36, 9, 0.35);
    c.star(45, 58, 10, 43.5, 36)
        .fillOutlined(Paint::vertical(14, 102, gold.lighter(0.2), orange.darker(0.2)), outline, 3);
    c.circle(45, 58, 32).fillOutlined(Paint::body(color, 13, 26, 64, 64), outline, 2.5);
    c.polygon({27, 23, 32, 12, 38, 21, 45, 10, 52, 21, 58, 12, 63, 23})
        .fillOutlined(gold, outline, 2.5); // crown
    if (locked) drawLock(c, 45, 58, 37);
    return c;
}

Canvas levelStar(bool lit) {
    // The lit and dim stars share centre and outer radius, so one can take the other's place
    // without a jump.
    Canvas c(24, 24);
    if (lit) drawStar(c, 12, 12.5, 10.5);
    else c.star(12, 12.5, 5, 10.5, 5.2).fillOutlined(Rgba::hex(0x8a8070), outline, 1.5);
    return c;
}

// The pin stands 60 points above its level (centred): drawn small in the upper part of
// the picture, its tip ends 38 points above the level, over the disc's rim but clear of
// the level's number, and its top stays under the next level's stars.
// The pin stands 60 points above its level's centre (the picture's centre). Drawn at
// 0.8 with its tip 12 points above the picture's bottom, it keeps between its own level's
// number and the star rows of the levels around it.
Canvas avatar() {
    Canvas c(56, 80);
    // Reads from right to left: (28, 64) goes to the origin, is scaled and lands on (28, 68). The
    // tip at y 62 ends at 66.4 and the top of the head at y 5 at 20.8.
    c.save().translate(28, 68).scale(0.8, 0.8).translate(-28, -64);
    // The curves meet the arc at (7, 26) and (49, 26), the ends of its diameter. If radius or
    // centre changes these points must follow, or straight edges appear between them.
    c.newPath()
        .moveTo(28, 62)
        .curveTo(15, 46, 7, 37, 7, 26)
        .arc(28, 26, 21, M_PI, 2 * M_PI)
        .curveTo(49, 37, 41, 46, 28, 62)
        .closePath();
    c.fillOutlined(Paint::vertical(4, 62, gold.lighter(0.3), orange), outline, 3);
    c.circle(28, 26, 16).fill(Paint::body(red, 12, 10, 32, 32));
    c.circle(23, 25, 2.8).circle(33, 25, 2.8).fill(ink);
    // With y downward this is the lower part of the circle, which makes a smile.
    c.newPath().arc(28, 29, 5.5, 0.3, M_PI - 0.3).stroke(ink, 2.2);
    drawLeaf(c, 30, 8, 11, -0.9);
    c.restore();
    return c;
}

Canvas halo() {
    Canvas c(70, 34);
    // The middle is clear and the ring is strongest at 0.85 of the radius. The gradient's radius
    // equals the half width of the ellipse, so the left and right ends fade out completely.
    c.ellipse(35, 17, 33, 15)
        .fill(Paint::radial(35, 17, 0, 35, 17, 33,
                            {{0, Rgba::hex(0xfff6b0, 0.0)},
                             {0.6, Rgba::hex(0xfff6b0, 0.5)},
                             {0.85, Rgba::hex(0xffe060, 0.95)},
                             {1, Rgba::hex(0xffe060, 0)}}));
    return c;
}

Canvas gift() {
    Canvas c(72, 72);
    // Built from back to front: the lid covers the top 6 of the box, the ribbon crosses both from
    // y 20 to 68, and the knot hides where the loops meet.
    c.roundRect(10, 30, 52, 38, 6).fillOutlined(Paint::body(red, 10, 30, 52, 38), outline, 3);
    c.roundRect(6, 20, 60, 16, 5).fillOutlined(Paint::vertical(20, 36, red.lighter(0.3), red), outline, 3);
    c.rect(30, 20, 12, 48).fill(gold);
    c.rect(30, 20, 12, 48).stroke(outline, 1.5);
    c.ellipse(26, 14, 11, 7).ellipse(46, 14, 11, 7).fillOutlined(gold, outline, 2.5);
    c.circle(36, 18, 5).fillOutlined(gold.darker(0.1), outline, 2);
    return c;
}

Canvas giftGlow() {
    Canvas c(130, 130);
    c.newPath();
    for (int i = 0; i < 8; ++i) {
        // Each ray is 20 degrees wide and they start 45 degrees apart. All eight go into one path
        // and are filled together, fading out at 64, just inside the picture's edge.
        double a0 = i * M_PI / 4, a1 = a0 + M_PI / 9;
        c.moveTo(65, 65)
            .lineTo(65 + std::cos(a0) * 64, 65 + std::sin(a0) * 64)
            .lineTo(65 + std::cos(a1) * 64, 65 + std::sin(a1) * 64)
            .closePath();
    }
    c.fill(
        Paint::radial(65, 65, 6, 65, 65, 64, {{0, Rgba::hex(0xfff6b0, 0.9)}, {1, Rgba::hex(0xfff6b0, 0)}}));
    return c;
}

Canvas bird(int frame) {
    Canvas c(48, 34);
    // The height of the wing tip relative to the body. Negative is up, so the tip goes from y 6
    // through 18 to 28 while everything else stays still between frames.
    double wing = frame == 0 ? -12 : frame == 1 ? 0 : 10;
    c.ellipse(24, 20, 13, 8)
        .fillOutlined(Paint::body(Rgba::hex(0x6a8cff), 11, 12, 26, 16), outline, 2); // flies leftwards
    c.circle(12, 17, 6).fillOutlined(Rgba::hex(0x6a8cff), outline, 2);
    c.polygon({6, 16, 1, 18, 6, 20}).fillOutlined(orange, outline, 1.2);
    c.circle(11, 16, 1.5).fill(ink);
    c.polygon({22, 18, 30, 18 + wing - 4, 38, 18 + wing, 30, 22})
        .fillOutlined(Rgba::hex(0x4a6ae0), outline, 2);
    c.polygon({36, 19, 46, 14, 46, 24}).fillOutlined(Rgba::hex(0x4a6ae0), outline, 1.5);
    return c;
}

Canvas windmill() {
    Canvas c(110, 110);
    for (int i = 0; i < 4; ++i) {
        // One sail is drawn pointing up from the hub and turned by quarter turns. The hub is the
        // exact centre of the picture and the sails reach less than 55, so the sprite can spin
        // about its centre without being cut.
        c.save().translate(55, 55).rotate(i * M_PI / 2);
        c.rect(-2.5, -52, 5, 50).fillOutlined(woodDark, outline, 1.5);
        c.rect(2.5, -50, 14, 38)
            .fillOutlined(Paint::vertical(-50, -12, white, Rgba::hex(0xe8dcc0)), outline, 2);
        c.restore();
    }
    c.circle(55, 55, 8).fillOutlined(Paint::body(red, 47, 47, 16, 16), outline, 2);
    return c;
}

Canvas flower(int frame) {
    Canvas c(50, 64);
    // Gives -4, 0 and 4. The stem's foot stays at (25, 62) in every frame, the bend grows towards
    // the top, and the blossom moves by the full amount.
    double sway = (frame - 1) * 4.0;
    c.newPath()
        .moveTo(25, 62)
        .curveTo(25, 48, 25 + sway * 0.5, 36, 25 + sway, 26)
        .stroke(outline, 5, true)
        .stroke(leaf, 3);
    drawLeaf(c, 25, 50, 14, -0.5 + sway * 0.03);
    drawLeaf(c, 25, 54, 14, M_PI + 0.5 + sway * 0.03);
    drawFlower(c, 25 + sway, 20, 12, pink);
    return c;
}

Canvas fish(int frame) {
    // A jump arc over the lake: rises out, flips over, splashes back.
    Canvas c(64, 64);
    // t runs from 0 to 1 over frames 0 to 4. Frame 0 is at (14, 52) tilted by -1, frame 2 at the
    // top (32, 18) and level, frame 4 at (50, 52) tilted by 1.
    double t = frame / 4.0;
    double x = 14 + t * 36, y = 52 - std::sin(t * M_PI) * 34, angle = -1.0 + t * 2.0;
    // Only the first and last frames touch the water, so only they get the splash.
    if (frame == 0 || frame == 4) {
        for (int i = -1; i <= 1; ++i) c.ellipse(x + i * 6, 56, 3, 5).fill(white.alpha(0.85));
    }
    c.save().translate(x, y).rotate(angle);
    c.ellipse(0, 0, 12, 6).fillOutlined(Paint::body(orange, -12, -6, 24, 12), outline, 2);
    c.polygon({10, 0, 18, -6, 18, 6}).fillOutlined(orange.darker(0.1), outline, 1.5);
    c.circle(-6, -1, 1.6).fill(ink);
    c.restore();
    return c;
}

Canvas cloud() {
    Canvas c(190, 84);
    drawCloud(c, 95, 62, 150, 0.92);
    return c;
}

Canvas snowflake() {
    Canvas c(18, 18);
    // Three bars through the centre, 60 degrees apart, make six arms. They end 1.5 inside the
    // picture, which leaves room for the stroke's width.
    for (int i = 0; i < 3; ++i) {
        c.save().translate(9, 9).rotate(i * M_PI / 3);
        c.newPath().moveTo(0, -7.5).lineTo(0, 7.5).stroke(white, 2);
        c.restore();
    }
    c.circle(9, 9, 2.2).fill(white);
    return c;
}

void pieces(const Context& ctx) {
    // The two grey pictures carry the lock; boss_unlock.png is the locked boss in spite of its
    // name.
    levelButton(Rgba::hex(0x9aa3ad), true).savePng(ctx, "Level/Level_BTN_Lock.png");
    bossButton(Rgba::hex(0x9aa3ad), true).savePng(ctx, "Level/boss_unlock.png");
    for (int i = 0; i < 5; ++i) {
        levelButton(kGroups[i], false).savePng(ctx, "Level/Level_Btn_" + std::to_string(i) + ".png");
        bossButton(kGroups[i], false).savePng(ctx, "Level/level_boss" + std::to_string(i) + ".png");
    }
    levelStar(true).savePng(ctx, "Level/Level_Star_Light.png");
    levelStar(false).savePng(ctx, "Level/Level_Star_Dim.png");
    avatar().savePng(ctx, "Level/Level_Avator.png");
    halo().savePng(ctx, "Level/Level_Halo.png");
    gift().savePng(ctx, "Level/Level_DailyGift.png");
    giftGlow().savePng(ctx, "Level/Level_DailyGift_BG.png");
    for (int i = 0; i < 3; ++i) {
        bird(i).savePng(ctx, "Level/bird" + std::to_string(i) + ".png");
        flower(i).savePng(ctx, "Level/flow" + std::to_string(i) + ".png");
    }
    // Five frames, because fish() divides the frame number by 4 to get its place along the jump.
    for (int i = 0; i < 5; ++i) fish(i).savePng(ctx, "Level/fish" + std::to_string(i) + ".png");
    windmill().savePng(ctx, "Level/windmill.png");
    cloud().savePng(ctx, "Level/cloud.png");
    snowflake().savePng(ctx, "Level/snow.png");
}

// The two halves share no state, and the random generator lives inside painting(), so changes to
// the pieces leave the map as it is.
void generate(const Context& ctx) {
    mapPictures(ctx);
    pieces(ctx);
}
} // namespace
} // namespace assetgen::ui

ASSETGEN_MODULE(ui_levelmap, assetgen::ui::generate);
