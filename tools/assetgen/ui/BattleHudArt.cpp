// Battle HUD, banners, warning frame, monster bars and the pause and result layers.
#include <algorithm>
#include <cmath>
#include <string>

#include "AssetGen.h"
#include "core/Canvas.h"
#include "ui/Widgets.h"

namespace assetgen::ui {
namespace {
using namespace palette;

// Frame of a bar: a brown capsule with a dark trough inset by 5 pixels. A glow with alpha 0 leaves
// the rim plain.
Canvas barFrame(int w, int h, const Rgba& glow) {
    Canvas c(w, h);
    c.roundRect(2, 2, w - 4, h - 4, (h - 4) / 2.0)
        .fillOutlined(Paint::vertical(0, h, Rgba::hex(0x5a3418), Rgba::hex(0x3a2010)), outline, 2);
    c.roundRect(5, 5, w - 10, h - 10, (h - 10) / 2.0).fill(Rgba::hex(0x1e120a, 0.85));
    // Stroked along the same outline as the frame, so the lit and unlit versions keep one shape
    // and can be swapped in place.
    if (glow.a > 0) c.roundRect(2, 2, w - 4, h - 4, (h - 4) / 2.0).stroke(glow, 3);
    return c;
}

// The coloured part of a bar, drawn at full length with square-free ends: the corner radius is
// half the height.
Canvas barFill(int w, int h, const Rgba& color) {
    Canvas c(w, h);
    c.roundRect(0, 0, w, h, h / 2.0).fill(Paint::vertical(0, h, color.lighter(0.35), color.darker(0.15)));
    c.roundRect(2, 1, w - 4, h * 0.4, h * 0.2).fill(white.alpha(0.45));
    // Slanted streaks every 14 pixels, each leaning 6 to the right; an 84-pixel bar gets six, from
    // x = 8 to 78.
    for (int x = 8; x < w; x += 14)
        c.newPath().moveTo(x, h - 1).lineTo(x + 6, 1).stroke(white.alpha(0.15), 4);
    return c;
}

Canvas progressHead() {
    Canvas c(28, 34);
    // A little war flag riding the end of the wave bar.
    c.newPath().moveTo(9, 32).lineTo(9, 3).stroke(outline, 4.5, true).stroke(Rgba::hex(0xe0c090), 2.5);
    // The flag starts at x = 10, just inside the pole at x = 9, so no gap shows between them.
    c.polygon({10, 4, 26, 9, 10, 16}).fillOutlined(red, outline, 1.8);
    c.circle(9, 3, 2.5).fill(gold);
    return c;
}

Canvas propButton(Icon icon, const Rgba& color) {
    Canvas c(66, 66);
    c.draw(roundButton(66, color), 0, 0);
    // The meteor is composed here, tail first so that the rock covers its end; other icons come
    // from drawIcon.
    if (icon == Icon::Meteor) {
        c.newPath().moveTo(12, 12).lineTo(28, 28).stroke(Rgba::hex(0xffd040, 0.9), 10);
        c.newPath().moveTo(14, 12).lineTo(28, 26).stroke(Rgba::hex(0xfff6b0), 4);
        c.circle(31, 30, 13).fillOutlined(Paint::body(Rgba::hex(0x8a5a3a), 18, 17, 26, 26), outline, 2.5);
        c.circle(27, 27, 3).circle(35, 34, 2.5).fill(Rgba::hex(0x5a3620));
    } else {
        drawIcon(c, icon, 30, 30, 32);
    }
    // The badge is left blank at the lower right and drawn last, over the button and icon.
    c.circle(48, 52, 10).fillOutlined(Rgba::hex(0x2b1a10, 0.7), outline, 1.5); // count badge
    return c;
}

// Both states share one canvas size and layout, so swapping the images does not move the button.
Canvas chargeButton(bool ready) {
    Canvas c(132, 46);
    const Rgba col = ready ? Rgba::hex(0x35d0ff) : Rgba::hex(0x7a8aa0);
    // The halo is painted before the button, so it shows only around the edge.
    if (ready)
        c.roundRect(0, 0, 132, 46, 20)
            .fill(Paint::radial(66, 23, 10, 66, 23, 70,
                                {{0, Rgba::hex(0xbff4ff, 0.9)}, {1, Rgba::hex(0x35d0ff, 0)}}));
    // The label is empty because the icon and the word are placed separately below.
    c.draw(button(124, 42, col, ""), 4, 2);
    drawIcon(c, Icon::Lightning, 28, 21, 26, ready ? Rgba::hex(0xfff27a) : Rgba::hex(0xd8dde6));
    auto st = title(19);
    // Centred on x = 78, the word stays within 36..120, inside the button's right end at 128.
    st.maxWidth = 84;
    c.text("LASER", 78, 21, st);
    return c;
}

Canvas hand() {
    // The fingertip is the top-left corner (anchor (0, 1)).
    Canvas c(66, 80);
    // The finger is drawn pointing straight up from the origin, then turned by -0.5 radians, about
    // 29 degrees. That keeps the tip near (4, 4) and swings the palm down to the right.
    c.save().translate(4, 4).rotate(-0.5);
    // The finger and the palm go into one path, so one fill shades them together.
    c.roundRect(-7, 0, 16, 40, 8);
    c.roundRect(-9, 30, 44, 42, 14);
    c.fillOutlined(Paint::body(Rgba::hex(0xffd9b8), -9, 0, 44, 72), outline, 2.5);
    for (int i = 0; i < 3; ++i)
        c.newPath().moveTo(10 + i * 9, 32).lineTo(10 + i * 9, 42).stroke(Rgba::hex(0xc9906a), 2);
    // The cuff comes last and hides the lower end of the palm.
    c.roundRect(-11, 64, 48, 14, 5).fillOutlined(blue, outline, 2);
    c.restore();
    return c;
}

// A banner of one large word over a coloured burst, with an optional line below. An empty sub
// selects the one-line layout.
Canvas alert(const std::string& word, const Rgba& color, const std::string& sub) {
    Canvas c(380, 130);
    // A soft burst behind the word, fading well inside the canvas edges.
    c.save().translate(190, 65).scale(1, 0.36);
    c.circle(0, 0, 185).fill(
        Paint::radial(0, 0, 0, 0, 0, 185,
                      {{0, color.lighter(0.5).alpha(0.65)}, {0.6, color.alpha(0.25)}, {1, color.alpha(0)}}));
    c.restore();
    // Mirrors a large and a small sparkle about the centre x = 190: 30 and 350, 50 and 330.
    for (int i = 0; i < 2; ++i) {
        double x = i ? 350 : 30;
        c.star(x, 40, 4, 14, 3).fill(white.alpha(0.9));
        c.star(i ? 330 : 50, 95, 4, 8, 2).fill(white.alpha(0.8));
    }
    // With a second line the word shrinks from 64 to 52 and moves up from y = 65 to 52 to make
    // room for it.
    auto st = title(sub.empty() ? 64 : 52);
    st.fill = Paint::vertical(30, 100, white, color.lighter(0.2));
    st.outlineWidth = 6;
    // Leaves 10 pixels on each side of the 380-wide canvas for long words.
    st.maxWidth = 360;
    c.text(word, 190, sub.empty() ? 65 : 52, st);
    if (!sub.empty()) {
        auto s2 = title(22, cream);
        s2.maxWidth = 330;
        c.text(sub, 190, 104, s2);
    }
    return c;
}

Canvas highlight() {
    // White so the battle can tint it; the glow hugs the fixed 22.5-pixel borders.
    Canvas c(102, 102);
    // Fourteen nested outlines step inwards by 1.5 pixels, fading from alpha 0.25 to about 0.05.
    // The innermost sits at 13 * 1.5 + 1 = 20.5 and its stroke reaches 22, just within the border.
    // The corner radius would drop to 0.5 there, so it is held at 2.
    for (int i = 0; i < 14; ++i) {
        double a = (14 - i) / 14.0;
        // Corners end inside the 22.5-pixel border so the stretched middle is straight.
        c.roundRect(i * 1.5 + 1, i * 1.5 + 1, 100 - i * 3, 100 - i * 3, std::max(2.0, 20 - i * 1.5))
            .stroke(white.alpha(0.22 * a + 0.03), 3);
    }
    // The solid edge is drawn over the fading rings, so it stays fully white.
    c.roundRect(2, 2, 98, 98, 20).stroke(white, 3);
    return c;
}

// Two pixels larger on each side than bloodFull, which leaves a rim showing when the full bar is
// centred on it.
Canvas bloodEmpty() {
    Canvas c(52, 10);
    c.roundRect(1, 1, 50, 8, 4).fillOutlined(Rgba::hex(0x3a1010), outline, 1);
    return c;
}

Canvas bloodFull() {
    Canvas c(48, 6);
    c.roundRect(0, 0, 48, 6, 3).fill(Paint::vertical(0, 6, Rgba::hex(0xff7a6a), Rgba::hex(0xd02020)));
    c.rect(2, 1, 44, 1.5).fill(white.alpha(0.5));
    return c;
}

Canvas rageRing() {
    Canvas c(96, 44);
    // The gradient is round with radius 46, but the ellipse cuts it to 20 high. The hot band at
    // 0.85 * 46 = 39 pixels therefore shows only at the left and right ends.
    c.ellipse(48, 22, 46, 20)
        .fill(Paint::radial(48, 22, 0, 48, 22, 46,
                            {{0, Rgba::hex(0xff3020, 0.0)},
                             {0.6, Rgba::hex(0xff5020, 0.45)},
                             {0.85, Rgba::hex(0xffb040, 0.95)},
                             {1, Rgba::hex(0xff3020, 0)}}));
    // Closes the ring along the top and bottom, where the gradient does not reach its bright band.
    c.ellipse(48, 22, 38, 15).stroke(Rgba::hex(0xfff0a0, 0.8), 2);
    return c;
}

Canvas panel41() {
    Canvas c(41, 41);
    drawPanel(c, 0, 0, 41, 41, 14);
    return c;
}

// Both versions use the same canvas, centre and size, so a lit star lands exactly over the empty
// one.
Canvas resultStar(bool lit) {
    Canvas c(100, 96);
    if (lit) {
        c.glow(50, 50, 48, Rgba::hex(0xfff3a0, 0.7));
        drawStar(c, 50, 52, 44);
    } else {
        c.star(50, 52, 5, 44, 22).fillOutlined(Rgba::hex(0x5a4030, 0.75), outline, 4);
        c.star(50, 54, 5, 34, 17).fill(Rgba::hex(0x3a2818, 0.6));
    }
    return c;
}

Canvas resultTitle(const std::string& word, const Rgba& color) {
    Canvas c(380, 140);
    // The ribbon gets no text of its own, because the word is drawn below with a gradient and a
    // thicker outline.
    drawRibbon(c, 10, 40, 360, 80, color, "", 10);
    auto st = title(58);
    st.fill = Paint::vertical(20, 100, white, Rgba::hex(0xffe27a));
    st.outlineWidth = 6;
    st.maxWidth = 300;
    c.text(word, 190, 70, st);
    // The colour decides whether the title gets its three stars: orange has more red than blue and
    // does, while the grey-violet of the defeat title (0x7a against 0x8a) does not. Keep this in
    // mind when changing either colour. The middle star is larger and sits 6 pixels higher.
    if (color.r > color.b)
        for (int i = -1; i <= 1; ++i) drawStar(c, 190 + i * 50, 18 - (i == 0 ? 6 : 0), i == 0 ? 16 : 12);
    return c;
}

// Writes the wave bar, the energy bar in plain and glowing frames, and the buttons. A frame and
// its fill are separate images, so their sizes need to change together.
void hud(const Context& ctx) {
    barFrame(198, 24, Rgba{}).savePng(ctx, "game/game_progress_empty.png");
    barFill(190, 16, Rgba::hex(0xff8a2a)).savePng(ctx, "game/game_progress_full.png");
    progressHead().savePng(ctx, "game/game_progress_fullhead.png");
    barFrame(96, 22, Rgba{}).savePng(ctx, "game/energy_empty.png");
    barFrame(96, 22, Rgba::hex(0x7fe8ff)).savePng(ctx, "game/energy_empty1.png");
    barFill(84, 12, Rgba::hex(0x35c8ff)).savePng(ctx, "game/energy_full.png");
    chargeButton(false).savePng(ctx, "game/btn_charge.png");
    chargeButton(true).savePng(ctx, "game/btn_charge_over.png");
    Canvas pause = roundButton(56, orange);
    drawIcon(pause, Icon::Pause, 28, 26, 26);
    pause.savePng(ctx, "game/game_btn_pause_normal.png");
    propButton(Icon::Meteor, red).savePng(ctx, "game/item0.png");
    propButton(Icon::Snowflake, blue).savePng(ctx, "game/item1.png");
    hand().savePng(ctx, "game/hand.png");
}

// The first two banners pass no second line and so get the larger lettering.
void banners(const Context& ctx) {
    alert("Ready", gold, "").savePng(ctx, "game/alert0.png");
    alert("Go!", green, "").savePng(ctx, "game/alert1.png");
    alert("Huge Wave!", orange, "The last wave is next").savePng(ctx, "game/alert2.png");
    alert("Final Wave!", red, "Hold the wall!").savePng(ctx, "game/alert3.png");
    alert("Bonus Boss!", Rgba::hex(0xffd040), "Catch the golden sheep").savePng(ctx, "game/alert4.png");
    alert("Boss Coming!", purple, "A mighty foe approaches").savePng(ctx, "game/alert5.png");
    highlight().savePng(ctx, "game/GameMain_HighLight.png");
    bloodEmpty().savePng(ctx, "game/mo_blood_empty.png");
    bloodFull().savePng(ctx, "game/mo_blood_full.png");
    rageRing().savePng(ctx, "game/jiasuquan1.png");
}

void layers(const Context& ctx) {
    Canvas pauseTitle(300, 96);
    drawRibbon(pauseTitle, 10, 10, 280, 74, blue, "Paused", 40);
    pauseTitle.savePng(ctx, "game/game_pause.png");
    // A ribbon without a word, beside the "Paused" one above.
    Canvas plainTitle(320, 80);
    drawRibbon(plainTitle, 10, 6, 300, 66, red, "", 10);
    plainTitle.savePng(ctx, "game/game_pause_title.png");
    panel41().savePng(ctx, "game/game_bg0.png");
    // The four layer buttons share one size, 86 x 84, so they can stand in a row or replace each
    // other.
    iconButton(86, 84, blue, Icon::Home, "Menu").savePng(ctx, "game/btn_main.png");
    iconButton(86, 84, orange, Icon::Restart, "Retry").savePng(ctx, "game/btn_restart.png");
    iconButton(86, 84, green, Icon::Play, "Resume").savePng(ctx, "game/btn_continue.png");
    iconButton(86, 84, green, Icon::Next, "Next").savePng(ctx, "game/btn_nextlevel.png");
    resultTitle("Victory!", orange).savePng(ctx, "game/game_success.png");
    resultTitle("Defeated", Rgba::hex(0x7a6a8a)).savePng(ctx, "game/game_fail.png");
    resultStar(false).savePng(ctx, "game/gameover_star_empty.png");
    resultStar(true).savePng(ctx, "game/gameover_star.png");
}

// The three groups share no canvas or other state and write different files, so their order does
// not matter.
void generate(const Context& ctx) {
    hud(ctx);
    banners(ctx);
    layers(ctx);
}
} // namespace
} // namespace assetgen::ui

ASSETGEN_MODULE(ui_battle_hud, assetgen::ui::generate);
