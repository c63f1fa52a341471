// Main menu (main/), daily tasks (daily/) and the fruit cooldown clock (fruits/clock*).
#include <cmath>
#include <string>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "core/Random.h"
#include "ui/Scenery.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;

constexpr int kW = 480, kH = 854;
constexpr int kImageW = 568; // covers the widest design area; the 480 layout sits centred
// (568 - 480) / 2 = 44. Once the background shifts its origin by this much, the layout runs from x
// 0 to 480 and the picture edges lie at -44 and 524.
constexpr double kMargin = (kImageW - kW) / 2.0;
// Design point (x, y) of a 720-high window on the centred 854-high picture.
double imageY(double designY) { return kH / 2.0 + 360 - designY; }

// Paints back to front: sky, sun, clouds, two hills, trees, buildings, then flowers, so the order
// of the calls is the depth order. Clouds and flowers draw from one random stream seeded with 7,
// and a draw added or removed moves what is placed after it.
Canvas mainBackground() {
    Canvas c(kImageW, kH);
    Random rnd(7);
    c.paint(Paint::vertical(0, kH, Rgba::hex(0x4fc3f7), Rgba::hex(0xc8f0ff)));
    c.translate(kMargin, 0);
    c.glow(380, 120, 140, Rgba::hex(0xfff6c0, 0.8));
    c.circle(380, 120, 44).fill(Rgba::hex(0xfff3a0));
    for (int i = 0; i < 6; ++i) drawCloud(c, rnd.range(20, 460), rnd.range(60, 330), rnd.range(90, 150), 0.9);
    // Both hills run from -kMargin to kW + kMargin, the full 568 pixels. Ending them at 0 and 480
    // would leave strips of bare sky at the sides.
    c.newPath()
        .moveTo(-kMargin, 480)
        .curveTo(140, 400, 300, 470, kW + kMargin, 410)
        .lineTo(kW + kMargin, kH)
        .lineTo(-kMargin, kH)
        .closePath();
    c.fill(Paint::vertical(420, 700, Rgba::hex(0x9be06a), Rgba::hex(0x5cb845)));
    c.newPath()
        .moveTo(-kMargin, 610)
        .curveTo(180, 560, 330, 630, kW + kMargin, 560)
        .lineTo(kW + kMargin, kH)
        .lineTo(-kMargin, kH)
        .closePath();
    c.fill(Paint::vertical(560, kH, Rgba::hex(0x7fcf52), Rgba::hex(0x3f9a36)));
    speckle(c, rnd, -kMargin, 600, kImageW, kH - 600, Rgba::hex(0x5cb845), 34);
    drawRoundTree(c, 40, 520, 34, green);
    drawRoundTree(c, 455, 470, 30, green);
    drawHouse(c, 110, 470, 56, red);
    drawHouse(c, 190, 450, 44, blue);
    // The fort on the hill catches the shine and the star glint of the menu.
    double fy = imageY(171);
    // imageY(171) is 427 + 360 - 171 = 616, which puts the fort body at y 596 to 656. The parts go
    // from the ground up and overlap, which hides the joints: the tower ends at 606, ten pixels
    // below the top edge of the body.
    c.softShadow(417, fy + 40, 60, 14, 0.35);
    c.roundRect(377, fy - 20, 80, 60, 10)
        .fillOutlined(Paint::vertical(fy - 20, fy + 40, Rgba::hex(0xb0b8c0), Rgba::hex(0x78828e)), outline,
                      3);
    c.roundRect(392, fy - 80, 50, 70, 8)
        .fillOutlined(
            Paint::linear(392, 0, 442, 0,
                          {{0, Rgba::hex(0x8a96a4)}, {0.4, Rgba::hex(0xe0e6ee)}, {1, Rgba::hex(0x6a7480)}}),
            outline, 3);
    c.roundRect(386, fy - 92, 62, 18, 6).fillOutlined(Rgba::hex(0x5d6874), outline, 3);
    c.circle(417, fy + 5, 14).fillOutlined(Paint::body(gold, 403, fy - 9, 28, 28), outline, 2.5);
    for (int i = 0; i < 8; ++i)
        drawFlower(c, rnd.range(20, 460), rnd.range(640, 840), rnd.range(5, 8), i % 2 ? pink : white);
    return c;
}

Canvas logo() {
    Canvas c(400, 200);
    // The vertical scale of 0.5 squashes the circle of radius 196 into a glow 392 wide and 196
    // high, which suits the 400 x 200 canvas.
    c.save().translate(200, 96).scale(1, 0.5);
    c.circle(0, 0, 196).fill(Paint::radial(
        0, 0, 0, 0, 0, 196,
        {{0, Rgba::hex(0xfff6b0, 0.75)}, {0.6, Rgba::hex(0xfff6b0, 0.3)}, {1, Rgba::hex(0xfff6b0, 0)}}));
    // Ends the squash; without it the ribbon and the lettering would be drawn at half height too.
    c.restore();
    drawRibbon(c, 40, 120, 320, 56, red, "Fruit Defence", 30);
    auto st = title(84);
    st.fill = Paint::vertical(30, 120, Rgba::hex(0xfff6a0), orange);
    st.outlineWidth = 8;
    st.maxWidth = 380;
    c.text("Vorelund", 200, 72, st);
    drawLeaf(c, 330, 30, 36, -0.6);
    c.circle(350, 44, 16).fillOutlined(Paint::body(red, 334, 28, 32, 32), outline, 3);
    return c;
}

Canvas hero(int frame) {
    // A cherry knight; frames 0-2 close its eyes for the blink.
    Canvas c(140, 160);
    c.softShadow(70, 150, 52, 10, 0.3);
    c.newPath()
        .moveTo(52, 60)
        .curveTo(60, 30, 80, 14, 96, 8)
        .stroke(outline, 8, true)
        .stroke(Rgba::hex(0x6a9a2a), 5);
    drawLeaf(c, 96, 8, 34, 0.3);
    c.circle(70, 100, 48).fillOutlined(Paint::body(red, 22, 52, 96, 96), outline, 4);
    c.ellipse(50, 78, 14, 9).fill(white.alpha(0.55));
    // Share of full eye height: the half-height of 12 becomes 5.4 in frame 1 and about 1 in frame
    // 2, a closed slit. Any frame above 1 counts as closed.
    double eye = frame == 0 ? 1 : frame == 1 ? 0.45 : 0.08;
    for (int side = -1; side <= 1; side += 2) {
        // side is -1, then 1, so the eyes sit at x 53 and 87, mirrored about the body centre at
        // 70.
        double ex = 70 + side * 17;
        c.ellipse(ex, 96, 9, 12 * eye).fillOutlined(white, outline, 2);
        // The pupil shrinks with the lid, radius 5 then 2.25, and is left out of the slit, where
        // it would have no room.
        if (eye > 0.3) c.circle(ex + 2, 98, 5 * eye).fill(ink);
    }
    // y grows downward, so an arc from 0.3 to pi - 0.3 passes below its centre and reads as a
    // smile.
    c.newPath().arc(70, 112, 12, 0.3, M_PI - 0.3).stroke(ink, 3.5);
    c.circle(46, 114, 6).circle(94, 114, 6).fill(pink.alpha(0.6));
    c.roundRect(38, 40, 64, 14, 6)
        .fillOutlined(Paint::vertical(40, 54, gold.lighter(0.3), orange), outline, 2.5); // helmet band
    return c;
}

Canvas headShine(int frame) {
    Canvas c(64, 64);
    // The middle frame is the peak: its rays reach 30 pixels against 16.5 in frames 0 and 2. The
    // star also turns 0.4 radians per frame, so the outer two differ.
    double k = frame == 1 ? 1.0 : 0.55;
    c.glow(32, 32, 30 * k, white.alpha(0.8));
    c.star(32, 32, 4, 30 * k, 4, frame * 0.4).fill(white);
    return c;
}

Canvas flayStar() {
    Canvas c(48, 48);
    c.glow(24, 24, 22, Rgba::hex(0xfff6b0, 0.7));
    c.star(24, 24, 4, 22, 4).fill(white);
    // A shorter star turned 45 degrees fills the gaps between the four long rays.
    c.star(24, 24, 4, 12, 3, M_PI / 4).fill(Rgba::hex(0xfff6b0));
    return c;
}

Canvas dandelion() {
    Canvas c(44, 60);
    // The stem goes first so that the seed head covers its upper end.
    c.newPath().moveTo(22, 24).curveTo(24, 40, 18, 50, 20, 60).stroke(Rgba::hex(0x8fbf6a), 2);
    for (int i = 0; i < 16; ++i) {
        double a = i * 2 * M_PI / 16;
        c.newPath()
            .moveTo(22, 22)
            .lineTo(22 + std::cos(a) * 18, 22 + std::sin(a) * 18)
            .stroke(white.alpha(0.9), 1.2);
        // The seed tips reach 19 + 2.2 = 21.2 pixels from the centre at 22, just inside the
        // 44-pixel width. Longer spokes need a wider canvas.
        c.circle(22 + std::cos(a) * 19, 22 + std::sin(a) * 19, 2.2).fill(white);
    }
    c.circle(22, 22, 4).fill(Rgba::hex(0xe8e0c0));
    return c;
}

Canvas switchButton(Icon icon, bool closed) {
    Canvas c = roundButton(72, closed ? Rgba::hex(0x9aa3ad) : blue);
    drawIcon(c, icon, 36, 34, 36);
    // One path stroked twice: the 9-wide outline goes down first and the 5-wide red over it,
    // leaving a 2-pixel rim on each side.
    if (closed) c.newPath().moveTo(16, 54).lineTo(56, 14).stroke(outline, 9, true).stroke(red, 5);
    return c;
}

// Uses the button size and icon placement of switchButton, so switches and plain buttons line up
// in one row.
Canvas roundIconButton(Icon icon, const Rgba& color) {
    Canvas c = roundButton(72, color);
    drawIcon(c, icon, 36, 34, 36);
    return c;
}

void mainImages(const Context& ctx) {
    mainBackground().saveJpeg(ctx, "main/main_bg.jpg", 88);
    logo().savePng(ctx, "main/main_logo.png");
    // Head and shine are written with the same index, three frames of each.
    for (int i = 0; i < 3; ++i) {
        hero(i).savePng(ctx, "main/head" + std::to_string(i) + ".png");
        headShine(i).savePng(ctx, "main/headshine" + std::to_string(i) + ".png");
    }
    flayStar().savePng(ctx, "main/flaystar.png");
    dandelion().savePng(ctx, "main/dandelion.png");
    button(220, 86, green, "Start", 44).savePng(ctx, "main/main_btn_start_normal1.png");
    switchButton(Icon::Music, false).savePng(ctx, "main/main_btn_music.png");
    switchButton(Icon::Music, true).savePng(ctx, "main/main_btn_music_close.png");
    switchButton(Icon::Sound, false).savePng(ctx, "main/main_btn_sound.png");
    switchButton(Icon::Sound, true).savePng(ctx, "main/main_btn_sound_close.png");
    roundIconButton(Icon::Help, purple).savePng(ctx, "main/main_btn_help.png");
    roundIconButton(Icon::Task, orange).savePng(ctx, "main/main_btn_task.png");
    iconButton(86, 84, red, Icon::Back, "Back").savePng(ctx, "main/btn_back.png");
    iconButton(86, 84, orange, Icon::Cart, "Shop").savePng(ctx, "main/btn_store.png");
    iconButton(86, 84, purple, Icon::Atlas, "Atlas").savePng(ctx, "main/btn_atlas.png");
}

void dailyImages(const Context& ctx) {
    Canvas empty(162, 26);
    empty.roundRect(2, 2, 158, 22, 11)
        .fillOutlined(Paint::vertical(0, 26, Rgba::hex(0x5a3418), Rgba::hex(0x3a2010)), outline, 2);
    // The groove is 152 x 16 and the full bar below 150 x 16. They have the same height, and the
    // bar is 2 pixels shorter, so a change to one needs the other changed too.
    empty.roundRect(5, 5, 152, 16, 8).fill(Rgba::hex(0x1e120a, 0.85));
    empty.savePng(ctx, "daily/daily_progress_empty.png");
    Canvas full(150, 16);
    full.roundRect(0, 0, 150, 16, 8).fill(Paint::vertical(0, 16, Rgba::hex(0xa8f070), Rgba::hex(0x3faa2a)));
    full.roundRect(3, 1, 144, 6, 3).fill(white.alpha(0.45));
    full.savePng(ctx, "daily/daily_progress_full.png");
    Canvas award(80, 76);
    award.glow(40, 40, 38, Rgba::hex(0xfff3a0, 0.6));
    award.roundRect(12, 34, 56, 36, 6).fillOutlined(Paint::body(purple, 12, 34, 56, 36), outline, 3);
    // The lid spans y 24 to 40 and covers the top edge of the box, which starts at 34. The gold
    // band then runs over both, from 24 to 70, so lid and box must come before it.
    award.roundRect(8, 24, 64, 16, 5)
        .fillOutlined(Paint::vertical(24, 40, purple.lighter(0.3), purple), outline, 3);
    award.rect(34, 24, 12, 46).fill(gold);
    award.rect(34, 24, 12, 46).stroke(outline, 1.5);
    drawGem(award, 40, 18, 14, 1);
    award.savePng(ctx, "daily/daily_award.png");
    // The box stands 15 points left of the next column's text: box and mark stay within
    // 26 points so the mark never reaches that text.
    Canvas box(26, 26);
    box.roundRect(2, 2, 22, 22, 5)
        .fillOutlined(Paint::vertical(2, 24, white, Rgba::hex(0xe8dcc0)), outline, 2.5);
    box.savePng(ctx, "daily/daily_checkbox_bg.png");
    Canvas check(26, 24);
    // The outline reaches 3.5 pixels beyond the points, so the right tip at x 21 ends near 24.5,
    // within the 26-pixel width.
    check.newPath().moveTo(5, 12).lineTo(10, 18).lineTo(21, 5).stroke(outline, 7, true).stroke(green, 4);
    check.savePng(ctx, "daily/daily_check.png");
}

void clockImages(const Context& ctx) {
    Canvas face(32, 32);
    face.circle(16, 16, 14).fillOutlined(Paint::vertical(2, 30, white, Rgba::hex(0xdde6ee)), outline, 2);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        face.newPath()
            .moveTo(16 + std::cos(a) * 10, 16 + std::sin(a) * 10)
            .lineTo(16 + std::cos(a) * 12.5, 16 + std::sin(a) * 12.5)
            .stroke(outline, i % 3 ? 1 : 2);
    }
    face.savePng(ctx, "fruits/clock.png");
    // Anchor (0.5, 0.2): the pivot is a fifth of the way up from the bottom.
    Canvas hand(6, 16);
    hand.roundRect(1.5, 1, 3, 14, 1.5).fill(red);
    // The hub marks the pivot: 0.2 of the 16-pixel height is 3.2 up from the bottom, or y 12.8
    // from the top. A new height or anchor moves this value as well, or the hand turns about a
    // point off its hub.
    hand.circle(3, 12.8, 2.4).fill(outline);
    hand.savePng(ctx, "fruits/clock_zheng.png");
}

// The three steps share no state beyond the context and write separate files, so their order is
// free.
void generate(const Context& ctx) {
    mainImages(ctx);
    dailyImages(ctx);
    clockImages(ctx);
}
} // namespace
} // namespace assetgen::ui

// The unnamed namespace keeps this generate apart from functions of the same name in other modules
// of assetgen::ui. It can be named here because this line is in the same source file.
ASSETGEN_MODULE(ui_menu, assetgen::ui::generate);
