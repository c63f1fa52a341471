// The five battle fields (game/gamebg0-4.jpg): meadow, forest, canyon, snowfield and
// volcano. Monsters walk down from the top towards the wall near the bottom.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "core/Random.h"
#include "ui/Scenery.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;

// Wide and tall enough for the largest design area (567 x 852); the 480-wide field is drawn
// centred, so x below runs from -kMargin to 480 + kMargin.
constexpr int kImageW = 568, kH = 854;
// (568 - 480) / 2 = 44, so in field coordinates the picture runs from x = -44 to 524.
constexpr double kMargin = (kImageW - 480) / 2.0;
constexpr double kLeft = -kMargin, kW = 480 + 2 * kMargin;
// The wall's foot (design y 136) lands here in the image; below it lies the town.
constexpr double kWallFoot = kH / 2.0 + (360 - 136);
// Image y of a content point y (720-high window centred on the picture).
double imageY(double contentY) { return kH / 2.0 + 360 - contentY; }

// The colours of one field: ground fills the whole picture, path the track, horizon the ridge at
// the top and home the paving below the wall. The fixed seed repeats the same random sequence on
// each run.
struct Mood {
    Rgba ground, path, horizon, home;
    int seed;
};

void groundAndPath(Canvas& c, const Mood& m, Random& rnd) {
    // Covers the whole canvas, so it has to come before anything else is drawn.
    c.paint(Paint::vertical(0, kH, m.ground.lighter(0.08), m.ground.darker(0.08)));
    speckle(c, rnd, kLeft, 0, kW, kWallFoot, m.ground, 70);
    // A winding track down the middle, where the monsters come from.
    c.newPath()
        .moveTo(170, 0)
        .curveTo(120, 200, 330, 320, 250, 480)
        .curveTo(200, 560, 150, 600, 110, kWallFoot);
    // The right bank is traced back upwards so that the outline closes. The track is 140 wide at
    // the top, narrows to 100 at y = 480 and opens to 260 at the wall.
    c.lineTo(370, kWallFoot)
        .curveTo(340, 600, 330, 560, 350, 480)
        .curveTo(420, 320, 220, 200, 310, 0)
        .closePath();
    // The true flag keeps the path after filling so that the stroke can reuse it.
    c.fill(m.path.alpha(0.85), true).stroke(m.path.darker(0.2).alpha(0.6), 3);
    for (int i = 0; i < 40; ++i) {
        double y = rnd.range(20, kWallFoot - 20);
        // The centre line sways between 190 and 290 with y, so the pebbles roughly follow the
        // bends instead of forming a straight column.
        double x = 240 + std::sin(y / 120.0) * 50 + rnd.range(-60, 60);
        c.ellipse(x, y, rnd.range(3, 7), rnd.range(2, 4)).fill(m.path.darker(0.25).alpha(0.6));
    }
}

void horizon(Canvas& c, const Mood& m) {
    c.newPath().moveTo(kLeft, 0).lineTo(kLeft + kW, 0).lineTo(kLeft + kW, 70);
    // Walks the ridge from right to left, from x = 540 to -60, past both picture edges. The
    // remainder cycles through 0, 1 and 2, giving heights of 60, 74 and 88; the + 3 keeps it from
    // going negative at i = -1.
    for (int i = 9; i >= -1; --i) c.lineTo(i * 60.0, 70 + (((i + 3) * 7) % 3) * 14.0 - 10);
    c.closePath();
    c.fill(Paint::vertical(0, 100, m.horizon.lighter(0.1), m.horizon.darker(0.15)));
}

void home(Canvas& c, const Mood& m, Random& rnd) {
    // Paved ground behind the wall, in rows of stones.
    c.rect(kLeft, kWallFoot - 20, kW, kH - kWallFoot + 20)
        .fill(Paint::vertical(kWallFoot, kH, m.home, m.home.darker(0.2)));
    // With the wall foot at 427 + 224 = 651 this gives eight rows, the last starting at 833 and
    // cut off by the bottom edge.
    for (int row = 0; row * 26 + kWallFoot < kH; ++row) {
        double y = kWallFoot + row * 26;
        // Starting at -2 matters for the odd rows: shifted by 22, column -1 would begin at -22 and
        // leave a gap up to the left edge at -44.
        for (int col = -2; col * 44 < kW + kLeft; ++col) {
            double x = col * 44 + (row % 2) * 22 + rnd.range(-2, 2);
            // Stones of 40 x 22 on a 44 x 26 grid leave joints of 4 pixels.
            c.roundRect(x + 2, y + 2, 40, 22, 6).fill(m.home.lighter(rnd.range(0.02, 0.12)));
            c.roundRect(x + 2, y + 2, 40, 22, 6).stroke(m.home.darker(0.3), 1.5);
        }
    }
}

// The two fruit racks stand on the paving: round wooden stands with a socket under each
// rack position (content points, y up, as the battle places the rack fruits).
void rackStand(Canvas& c, const std::vector<std::pair<double, double>>& slots, const Rgba& wood) {
    // The stand is centred on the mean of its slots, so the list must not be empty. The first rack
    // averages (97, 96.75), which imageY turns into 787 - 96.75 = 690.25.
    double cx = 0, cy = 0;
    for (auto& [x, y] : slots) cx += x, cy += y;
    cx /= slots.size(), cy = imageY(cy / slots.size());
    c.softShadow(cx, cy + 10, 86, 40, 0.35);
    // The darker ellipse sits 4 pixels lower and is slightly larger than the top drawn over it, so
    // its lower edge shows as the side of the stand.
    c.ellipse(cx, cy + 4, 80, 46)
        .fillOutlined(Paint::vertical(cy - 40, cy + 50, wood.darker(0.1), wood.darker(0.4)), outline, 3);
    c.ellipse(cx, cy, 76, 42)
        .fill(Paint::radial(cx - 20, cy - 16, 4, cx, cy, 80, {{0, wood.lighter(0.3)}, {1, wood}}));
    for (int i = 1; i <= 2; ++i) c.ellipse(cx, cy, 76 - i * 22.0, 42 - i * 12.0).stroke(wood.darker(0.25), 2);
    for (auto& [x, y] : slots) {
        // Image y grows downwards, so + 10 puts the socket below the slot point, under the fruit.
        double sy = imageY(y) + 10;
        c.ellipse(x, sy, 20, 9).fillOutlined(wood.darker(0.45), outline, 1.5);
    }
}

void meadow(Canvas& c, Random& rnd) {
    const Rgba flowers[] = {pink, white, gold, Rgba::hex(0xb58cff)};
    for (int i = 0; i < 34; ++i) {
        // Flowers go into one of two side bands, which leaves the middle of the track free.
        double x = rnd.next() < 0.5 ? rnd.range(10, 120) : rnd.range(360, 470);
        drawFlower(c, x, rnd.range(110, kWallFoot - 40), rnd.range(4, 7), flowers[i % 4]);
    }
    const double trees[][2] = {{40, 190}, {430, 150}, {60, 420}, {440, 380}, {30, 560}, {455, 560}};
    // Drawn after the flowers, so the trees cover any that land behind them.
    for (auto& t : trees) drawRoundTree(c, t[0], t[1], 32, green);
    drawBush(c, 110, 300, 18, leaf);
    drawBush(c, 390, 480, 20, leaf);
    drawRock(c, 400, 260, 14, stone);
}

void forest(Canvas& c, Random& rnd) {
    for (int i = 0; i < 16; ++i) {
        // Pines alternate between the two sides while y grows from 120 to 600, so nearer trees
        // overlap those further up.
        double x = (i % 2) ? rnd.range(400, 470) : rnd.range(10, 80);
        drawPine(c, x, 120 + i * 32.0, rnd.range(70, 100), Rgba::hex(0x2e7d32));
    }
    // Mushrooms keep to the strips between the pines and the middle of the track.
    for (int i = 0; i < 8; ++i)
        drawMushroom(c, rnd.next() < 0.5 ? rnd.range(90, 130) : rnd.range(350, 390),
                     rnd.range(150, kWallFoot - 40), rnd.range(7, 11));
    // Dappled light through the canopy.
    for (int i = 0; i < 10; ++i)
        c.glow(rnd.range(60, 420), rnd.range(80, 560), rnd.range(40, 80), Rgba::hex(0xfff5b0, 0.18));
}

void canyon(Canvas& c, Random& rnd) {
    for (int i = 0; i < 7; ++i)
        drawCactus(c, (i % 2) ? rnd.range(390, 460) : rnd.range(20, 90), 160 + i * 65.0, rnd.range(44, 64));
    // Drawn after the cacti, so a rock can stand in front of one.
    for (int i = 0; i < 9; ++i)
        drawRock(c, (i % 2) ? rnd.range(360, 470) : rnd.range(10, 120), rnd.range(120, kWallFoot - 30),
                 rnd.range(10, 22), Rgba::hex(0xc9804a));
    // Bleached bones for flavour.
    c.newPath().moveTo(100, 520).lineTo(130, 510).stroke(outline, 7, true).stroke(cream, 4);
}

void snowfield(Canvas& c, Random& rnd) {
    for (int i = 0; i < 12; ++i)
        drawPine(c, (i % 2) ? rnd.range(400, 465) : rnd.range(15, 80), 130 + i * 42.0, rnd.range(70, 95),
                 Rgba::hex(0x2f6f5a), true);
    for (int i = 0; i < 8; ++i)
        drawRock(c, (i % 2) ? rnd.range(350, 420) : rnd.range(60, 130), rnd.range(150, kWallFoot - 40),
                 rnd.range(10, 18), Rgba::hex(0xa9d8f0));
    // Snow flecks span the full picture width, margins included, and lie over the trees and rocks.
    for (int i = 0; i < 60; ++i)
        c.circle(rnd.range(kLeft, kLeft + kW), rnd.range(0, kWallFoot), rnd.range(1, 3))
            .fill(white.alpha(0.9));
}

void volcano(Canvas& c, Random& rnd) {
    for (int i = 0; i < 7; ++i) {
        // Glowing cracks in the ground.
        double x = (i % 2) ? rnd.range(350, 450) : rnd.range(30, 130), y = rnd.range(140, kWallFoot - 60);
        // The zigzag drops 46 pixels from its start, and y stays at least 60 above the wall foot,
        // so cracks end before the paving.
        c.newPath().moveTo(x, y).lineTo(x + 18, y + 14).lineTo(x + 10, y + 30).lineTo(x + 30, y + 46);
        // The wide translucent stroke is the glow; the same path is kept for the thin bright core
        // on top.
        c.stroke(Rgba::hex(0xff5a1a, 0.35), 10, true).stroke(Rgba::hex(0xffb040), 3);
    }
    for (int i = 0; i < 8; ++i)
        drawDeadTree(c, (i % 2) ? rnd.range(400, 460) : rnd.range(20, 80), 170 + i * 55.0, rnd.range(50, 70));
    for (int i = 0; i < 8; ++i)
        drawRock(c, rnd.next() < 0.5 ? rnd.range(90, 140) : rnd.range(340, 390),
                 rnd.range(130, kWallFoot - 30), rnd.range(10, 18), Rgba::hex(0x5a4a5a));
    for (int i = 0; i < 30; ++i)
        c.circle(rnd.range(kLeft, kLeft + kW), rnd.range(0, kWallFoot), rnd.range(1, 2.5))
            .fill(Rgba::hex(0xffa040, 0.8));
}

// Paints one field from back to front. The index must be 0 to 4, since it picks a row of moods
// unchecked.
void background(const Context& ctx, int index) {
    static const Mood moods[] = {
        {Rgba::hex(0x8fd45a), Rgba::hex(0xe3c184), Rgba::hex(0x5fae45), Rgba::hex(0xc2b8a3), 11},
        {Rgba::hex(0x5fae4a), Rgba::hex(0xb9925e), Rgba::hex(0x2e6b34), Rgba::hex(0xaaa08e), 23},
        {Rgba::hex(0xf0c27a), Rgba::hex(0xd99a55), Rgba::hex(0xc46a3a), Rgba::hex(0xc8a27c), 37},
        {Rgba::hex(0xe8f6ff), Rgba::hex(0xc3dff0), Rgba::hex(0x9cc8e6), Rgba::hex(0xb4c2d0), 41},
        {Rgba::hex(0x5c4660), Rgba::hex(0x7a5a52), Rgba::hex(0x3a1e3a), Rgba::hex(0x6e6070), 53},
    };
    const Mood& m = moods[index];
    Random rnd(uint64_t(m.seed));
    Canvas c(kImageW, kH);
    // Shifts the origin so that the drawing functions can use field coordinates: x = -44 lands on
    // the left edge of the image.
    c.translate(kMargin, 0);
    groundAndPath(c, m, rnd);
    switch (index) {
    case 0: meadow(c, rnd); break;
    case 1: forest(c, rnd); break;
    case 2: canyon(c, rnd); break;
    case 3: snowfield(c, rnd); break;
    default: volcano(c, rnd); break;
    }
    // Drawn after the scenery so that the ridge covers whatever reaches into the top strip; the
    // paving does the same at the bottom.
    horizon(c, m);
    home(c, m, rnd);
    // These points must agree with where the battle places the rack fruits, or the fruits will
    // miss their sockets.
    rackStand(c, {{153, 98}, {97, 127}, {41, 98}, {97, 64}}, Rgba::hex(0xc98a4b));
    rackStand(c, {{325, 95}, {384, 129}, {384, 60}, {444, 95}}, Rgba::hex(0xc98a4b));
    // The volcano's red haze goes on last, so it also tints the paving and the racks.
    if (index == 4)
        c.rect(kLeft, 0, kW, kH)
            .fill(Paint::vertical(0, kH, Rgba::hex(0xff4020, 0.12), Rgba::hex(0x200020, 0.1)));
    c.saveJpeg(ctx, "game/gamebg" + std::to_string(index) + ".jpg", 88);
}

void generate(const Context& ctx) {
    // The count has to match the rows of moods and the cases in background().
    for (int i = 0; i < 5; ++i) background(ctx, i);
}
} // namespace
} // namespace assetgen::ui

ASSETGEN_MODULE(ui_battle_bg, assetgen::ui::generate);
