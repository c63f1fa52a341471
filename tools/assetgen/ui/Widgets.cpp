/*
 * Paints the shared interface pieces and builds finished button images from them. The draw
 * functions work on a caller's canvas inside a given box or around a centre, while the button
 * builders create a canvas of their own, call the body, text or icon painters on it and return it.
 * Sizes derive from the box or radius, often with a lower limit so that small pieces keep visible
 * edges. Symbols take two steps: one helper only lays down a path around the origin, and the icon
 * painter moves the origin, fills that path and adds extra strokes or text. Y grows downwards.
 */
#include "ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace assetgen::ui {
using namespace palette;

void drawCoin(Canvas& c, double cx, double cy, double r, double turn) {
    // One unit of turn covers half a revolution: 0 and 1 give full width, 0.25 gives about 0.71,
    // and 0.5 would give 0, so the floor of 0.12 keeps the coin visible edge-on.
    double sx = std::max(0.12, std::fabs(std::cos(turn * M_PI)));
    c.save().translate(cx, cy).scale(sx, 1);
    // Dividing by sx makes up for the horizontal squeeze, which would otherwise thin the outline
    // at the sides. At sx = 0.5 this is 0.24r; below sx = 0.4 the cap of 0.3r used in the next
    // call takes over.
    double ow = r * 0.12 / sx;
    c.circle(0, 0, r).fillOutlined(Paint::vertical(-r, r, Rgba::hex(0xffe066), Rgba::hex(0xf0a000)), outline,
                                   std::min(ow, r * 0.3));
    // The gradient runs dark to light, opposite to the rim's, which makes the inner disc look
    // sunken.
    c.circle(0, 0, r * 0.72).fill(Paint::vertical(-r, r, Rgba::hex(0xf5a800), Rgba::hex(0xffd84a)));
    c.circle(0, 0, r * 0.72).stroke(Rgba::hex(0xc77d00), r * 0.07);
    // The stamp is left out on narrow frames, roughly for turn between 0.39 and 0.61.
    if (sx > 0.35) {
        // A raised star stamp in the middle.
        c.star(0, r * 0.03, 5, r * 0.44, r * 0.2).fill(Rgba::hex(0xfff1a8));
        c.star(0, r * 0.03, 5, r * 0.44, r * 0.2).stroke(Rgba::hex(0xd08a00), r * 0.05);
    }
    c.gloss(-r, -r, 2 * r, 2 * r, 0.55);
    c.restore();
}

void drawGem(Canvas& c, double cx, double cy, double r, double sparkle) {
    c.save().translate(cx, cy);
    const Rgba base = Rgba::hex(0x3fb6ff), deep = Rgba::hex(0x2456d8), lite = Rgba::hex(0xbff0ff);
    // Corner order is left, top left, top right, right, bottom tip. The facets below reuse these
    // corners and split the line at -0.3r at x = -0.2r and 0.2r, so moving a corner means moving
    // it in the facets too.
    std::vector<double> shape{-r, -r * 0.3, -r * 0.5, -r * 0.85, r * 0.5, -r * 0.85, r, -r * 0.3, 0, r};
    c.polygon(shape).fillOutlined(base, outline, r * 0.1);
    c.polygon({-r, -r * 0.3, -r * 0.5, -r * 0.85, -r * 0.2, -r * 0.3}).fill(lite);
    c.polygon({-r * 0.5, -r * 0.85, r * 0.5, -r * 0.85, r * 0.2, -r * 0.3, -r * 0.2, -r * 0.3})
        .fill(lite.mix(base, 0.3));
    c.polygon({r * 0.5, -r * 0.85, r, -r * 0.3, r * 0.2, -r * 0.3}).fill(base.lighter(0.2));
    c.polygon({-r, -r * 0.3, -r * 0.2, -r * 0.3, 0, r}).fill(base.mix(lite, 0.25));
    c.polygon({-r * 0.2, -r * 0.3, r * 0.2, -r * 0.3, 0, r}).fill(base);
    c.polygon({r * 0.2, -r * 0.3, r, -r * 0.3, 0, r}).fill(deep);
    // The facets reach the silhouette's edge and cover the inner half of the first outline, so it
    // is stroked again on top.
    c.polygon(shape).stroke(outline, r * 0.1);
    if (sparkle > 0) {
        // Scales the glint with sparkle, so 1 gives arms of 0.55r and values of 0 or less draw
        // none.
        double s = r * 0.55 * sparkle;
        c.star(-r * 0.45, -r * 0.5, 4, s, s * 0.22).fill(white);
    }
    c.restore();
}

void drawHeart(Canvas& c, double cx, double cy, double r, const Rgba& color) {
    c.save().translate(cx, cy);
    c.newPath().moveTo(0, r * 0.95);
    c.curveTo(-r * 0.35, r * 0.6, -r * 1.05, r * 0.15, -r * 1.0, -r * 0.35);
    c.curveTo(-r * 0.95, -r * 0.95, -r * 0.2, -r * 1.05, 0, -r * 0.5);
    // The right half uses the left half's control points with x negated and in reverse order. A
    // change on one side needs the same change on the other, or the heart turns lopsided.
    c.curveTo(r * 0.2, -r * 1.05, r * 0.95, -r * 0.95, r * 1.0, -r * 0.35);
    c.curveTo(r * 1.05, r * 0.15, r * 0.35, r * 0.6, 0, r * 0.95).closePath();
    c.fillOutlined(Paint::body(color, -r, -r, 2 * r, 2 * r), outline, r * 0.1);
    c.ellipse(-r * 0.5, -r * 0.45, r * 0.22, r * 0.14).fill(white.alpha(0.75));
    c.restore();
}

void drawStar(Canvas& c, double cx, double cy, double r, const Rgba& color, bool outlined) {
    c.star(cx, cy, 5, r, r * 0.5);
    if (outlined) c.fillOutlined(Paint::body(color, cx - r, cy - r, 2 * r, 2 * r), outline, r * 0.09);
    else c.fill(Paint::body(color, cx - r, cy - r, 2 * r, 2 * r));
    // The lighter inner star is shifted up and to the left by 0.05r, which reads as light falling
    // from that corner.
    c.star(cx - r * 0.05, cy - r * 0.05, 5, r * 0.55, r * 0.26).fill(color.lighter(0.45).alpha(0.6));
}

void drawLock(Canvas& c, double cx, double cy, double h) {
    // For h = 100 the body is 78 wide and runs from cy - 5 to cy + 50, while the shackle rises to
    // about cy - 38, so cy is not the exact middle of the drawing.
    double w = h * 0.78, bodyTop = cy - h * 0.05;
    c.newPath().arc(cx, bodyTop, w * 0.3, M_PI, 2 * M_PI);
    c.stroke(outline, h * 0.2);
    // The arc is built again because the first stroke was not asked to keep its path. With widths
    // of 0.2h and 0.1h, a dark rim of 0.05h remains on both sides of the metal. The body is
    // painted afterwards and hides the shackle's lower ends.
    c.newPath().arc(cx, bodyTop, w * 0.3, M_PI, 2 * M_PI);
    c.stroke(Rgba::hex(0xd7dde3), h * 0.1);
    c.roundRect(cx - w / 2, bodyTop, w, h * 0.55, h * 0.1)
        .fillOutlined(Paint::vertical(bodyTop, bodyTop + h * 0.55, Rgba::hex(0xffd84a), Rgba::hex(0xe39a00)),
                      outline, h * 0.05);
    c.circle(cx, bodyTop + h * 0.22, h * 0.07).fill(outline);
    c.rect(cx - h * 0.03, bodyTop + h * 0.24, h * 0.06, h * 0.16).fill(outline);
}

void drawLeaf(Canvas& c, double x, double y, double len, double angle, const Rgba& color) {
    // The stalk end becomes the origin and the tip lies at (len, 0). The angle is in radians; 0
    // points right and positive values turn clockwise on screen.
    c.save().translate(x, y).rotate(angle);
    c.newPath().moveTo(0, 0).curveTo(len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    c.curveTo(len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0).closePath();
    c.fillOutlined(Paint::vertical(-len * 0.3, len * 0.3, color.lighter(0.25), color.darker(0.15)), outline,
                   len * 0.06);
    c.newPath().moveTo(len * 0.1, 0).lineTo(len * 0.8, 0).stroke(color.darker(0.3), len * 0.05);
    c.restore();
}

void drawButtonBody(Canvas& c, double x, double y, double w, double h, const Rgba& color, double radius) {
    // A negative radius asks for the default: h = 40 gives 16.8, while h = 80 would give 33.6 and
    // is held at 24.
    double r = radius < 0 ? std::min(h * 0.42, 24.0) : radius;
    double ow = std::max(2.0, std::min(w, h) * 0.05);
    double lip = std::max(3.0, h * 0.1);
    // Dark lip under the body gives the pressed-into-screen look.
    c.roundRect(x + ow, y + ow + lip, w - 2 * ow, h - 2 * ow - lip, r)
        .fillOutlined(color.darker(0.35), outline, ow);
    c.roundRect(x + ow, y + ow, w - 2 * ow, h - 2 * ow - lip, r)
        .fill(Paint::vertical(y, y + h - lip, color.lighter(0.3), color.darker(0.05)));
    double in = ow + std::max(2.0, h * 0.06);
    // The highlight stays inside the body by in, and its corner radius shrinks by the same amount
    // so that its curve follows the body's; the floor of 1 covers small radii.
    c.roundRect(x + in, y + in, w - 2 * in, (h - lip) * 0.42 - in * 0.5, std::max(1.0, r - in))
        .fill(Paint::vertical(y + in, y + (h - lip) * 0.5, white.alpha(0.55), white.alpha(0.08)));
}

Canvas::TextStyle title(double size, const Rgba& color) {
    Canvas::TextStyle s;
    s.size = size;
    s.fill = color;
    s.outline = outline;
    // Outline width follows the text size, with the floor of 1.5 applying below a size of about
    // 13.6.
    s.outlineWidth = std::max(1.5, size * 0.11);
    return s;
}

Canvas button(int w, int h, const Rgba& color, const std::string& label, double textSize) {
    Canvas c(w, h);
    drawButtonBody(c, 0, 0, w, h, color);
    if (!label.empty()) {
        // Must match the lip formula in drawButtonBody, since the label is centred on the raised
        // body and not on the whole image. For h = 80 the lip is 8 and the text centre is at y =
        // 36. A textSize of 0 or less falls back to 0.42h.
        double lip = std::max(3.0, h * 0.1);
        auto style = title(textSize > 0 ? textSize : h * 0.42);
        style.maxWidth = w * 0.84;
        c.text(label, w / 2.0, (h - lip) / 2.0, style);
    }
    return c;
}

Canvas roundButton(int size, const Rgba& color) {
    Canvas c(size, size);
    double r = size / 2.0, ow = std::max(2.0, size * 0.05);
    c.circle(r, r + size * 0.04, r - ow).fillOutlined(color.darker(0.35), outline, ow);
    // The body sits higher than the dark disc and is a little smaller. For size 100 it ends at y =
    // 91 and the disc at y = 99, which leaves the lip at the bottom.
    c.circle(r, r - size * 0.02, r - ow - size * 0.02)
        .fill(Paint::vertical(0, size, color.lighter(0.35), color.darker(0.1)));
    c.ellipse(r, r - size * 0.2, r * 0.62, r * 0.36)
        .fill(Paint::vertical(0, r, white.alpha(0.5), white.alpha(0.05)));
    return c;
}

void drawPanel(Canvas& c, double x, double y, double w, double h, double radius, const Rgba& fill,
               const Rgba& frame) {
    double ow = std::max(2.0, radius * 0.14);
    double band = std::max(4.0, radius * 0.45);
    c.roundRect(x + ow, y + ow, w - 2 * ow, h - 2 * ow, radius)
        .fillOutlined(Paint::vertical(y, y + h, frame.lighter(0.2), frame.darker(0.12)), outline, ow);
    // Subtracting band from the radius keeps the inner and outer corners concentric, so the frame
    // has an even width around the bend. For radius 40, band is 18 and the inner radius 22.
    c.roundRect(x + ow + band, y + ow + band, w - 2 * (ow + band), h - 2 * (ow + band),
                std::max(2.0, radius - band))
        .fillOutlined(fill, frame.darker(0.45), std::max(1.0, ow * 0.6));
}

void drawPlate(Canvas& c, double x, double y, double w, double h, double radius) {
    c.roundRect(x + 2, y + 2, w - 4, h - 4, radius)
        .fillOutlined(Rgba::hex(0x2b1a10, 0.55), Rgba::hex(0x2b1a10, 0.8), 2);
    c.roundRect(x + 4, y + 4, w - 8, (h - 8) * 0.45, std::max(1.0, radius - 2)).fill(white.alpha(0.12));
}

void drawRibbon(Canvas& c, double x, double y, double w, double h, const Rgba& color, const std::string& word,
                double textSize) {
    // For h = 40 each tail is 32 wide but the band starts 20 in, so 12 of the tail is tucked
    // behind it. The tails hang to y + 1.1h, so the ribbon needs a little room below its box.
    double tail = h * 0.5;
    c.polygon({x, y + h * 0.2, x + tail * 1.6, y + h * 0.2, x + tail * 1.6, y + h * 1.1, x, y + h * 1.1,
               x + tail * 0.6, y + h * 0.65})
        .fillOutlined(color.darker(0.3), outline, 2.5);
    c.polygon({x + w, y + h * 0.2, x + w - tail * 1.6, y + h * 0.2, x + w - tail * 1.6, y + h * 1.1, x + w,
               y + h * 1.1, x + w - tail * 0.6, y + h * 0.65})
        .fillOutlined(color.darker(0.3), outline, 2.5);
    c.roundRect(x + tail, y, w - 2 * tail, h * 0.9, h * 0.15)
        .fillOutlined(Paint::vertical(y, y + h, color.lighter(0.25), color.darker(0.1)), outline, 2.5);
    auto style = title(textSize);
    style.maxWidth = w - 2 * tail - 8;
    c.text(word, x + w / 2, y + h * 0.45, style);
}

} // namespace assetgen::ui

namespace assetgen::ui {
using namespace palette;

namespace {
// Adds the symbol to the current path, scaled to s around the origin, and leaves filling to the
// caller. The path must be empty on entry, as the first arc of Restart would otherwise be joined
// to an older point. There is no default case, so a symbol without a case adds nothing.
void iconPath(Canvas& c, Icon icon, double s) {
    switch (icon) {
    case Icon::Home:
        c.polygon({0,         -s * 0.5, s * 0.5,   -s * 0.05, s * 0.33, -s * 0.05, s * 0.33, s * 0.42,
                   s * 0.1,   s * 0.42, s * 0.1,   s * 0.12,  -s * 0.1, s * 0.12,  -s * 0.1, s * 0.42,
                   -s * 0.33, s * 0.42, -s * 0.33, -s * 0.05, -s * 0.5, -s * 0.05});
        break;
    case Icon::Restart: {
        // A thick ring opening at the top right with an arrow head.
        cairo_t* cr = c.cr();
        // The outer arc covers 324 degrees and leaves a gap from the top to 54 degrees right of
        // the horizontal's upper side; the inner arc returns the opposite way so that closing
        // gives one band. The arrow head is centred on the band's middle radius, 0.31s.
        cairo_arc(cr, 0, 0, s * 0.4, -M_PI * 0.3, M_PI * 1.5);
        cairo_arc_negative(cr, 0, 0, s * 0.22, M_PI * 1.5, -M_PI * 0.3);
        cairo_close_path(cr);
        c.polygon({0, -s * 0.56, s * 0.22, -s * 0.31, 0, -s * 0.06});
    } break;
    case Icon::Play: c.polygon({-s * 0.3, -s * 0.42, s * 0.42, 0, -s * 0.3, s * 0.42}); break;
    case Icon::Next:
        c.polygon({-s * 0.45, -s * 0.38, s * 0.05, 0, -s * 0.45, s * 0.38});
        c.polygon({-s * 0.05, -s * 0.38, s * 0.45, 0, -s * 0.05, s * 0.38});
        break;
    case Icon::Cart:
        c.polygon({-s * 0.5, -s * 0.38, -s * 0.32, -s * 0.38, -s * 0.22, -s * 0.22, s * 0.48, -s * 0.22,
                   s * 0.36, s * 0.16, -s * 0.14, s * 0.16, -s * 0.32, -s * 0.28, -s * 0.5, -s * 0.28});
        c.circle(-s * 0.1, s * 0.34, s * 0.1).circle(s * 0.3, s * 0.34, s * 0.1);
        break;
    case Icon::Pause:
        c.roundRect(-s * 0.3, -s * 0.38, s * 0.22, s * 0.76, s * 0.06)
            .roundRect(s * 0.08, -s * 0.38, s * 0.22, s * 0.76, s * 0.06);
        break;
    case Icon::Music:
        c.circle(-s * 0.2, s * 0.28, s * 0.15).circle(s * 0.3, s * 0.18, s * 0.15);
        c.polygon({-s * 0.08, s * 0.28, -s * 0.08, -s * 0.35, s * 0.42, -s * 0.48, s * 0.42, s * 0.18,
                   s * 0.32, s * 0.18, s * 0.32, -s * 0.28, s * 0.02, -s * 0.2, s * 0.02, s * 0.28});
        break;
    case Icon::Sound:
        c.polygon({-s * 0.45, -s * 0.15, -s * 0.22, -s * 0.15, s * 0.08, -s * 0.42, s * 0.08, s * 0.42,
                   -s * 0.22, s * 0.15, -s * 0.45, s * 0.15});
        {
            cairo_t* cr = c.cr();
            // Starts a separate piece; without it cairo_arc would draw a line from the speaker to
            // the sound wave.
            cairo_new_sub_path(cr);
            cairo_arc(cr, s * 0.08, 0, s * 0.38, -0.8, 0.8);
            cairo_arc_negative(cr, s * 0.08, 0, s * 0.26, 0.8, -0.8);
            cairo_close_path(cr);
        }
        break;
    case Icon::Help: break; // drawn as text
    case Icon::Task: c.roundRect(-s * 0.36, -s * 0.44, s * 0.72, s * 0.88, s * 0.1); break;
    case Icon::Back:
        c.polygon({-s * 0.45, 0, 0, -s * 0.42, 0, -s * 0.16, s * 0.42, -s * 0.16, s * 0.42, s * 0.16, 0,
                   s * 0.16, 0, s * 0.42});
        break;
    case Icon::Close:
        // Points are turned as they are added and the path survives restore, so the caller fills
        // the tilted cross with its own unrotated state. The snowflake relies on the same thing.
        c.save().rotate(M_PI / 4);
        c.roundRect(-s * 0.45, -s * 0.12, s * 0.9, s * 0.24, s * 0.08)
            .roundRect(-s * 0.12, -s * 0.45, s * 0.24, s * 0.9, s * 0.08);
        c.restore();
        break;
    case Icon::Atlas:
        c.polygon({-s * 0.46, -s * 0.36, -s * 0.04, -s * 0.28, -s * 0.04, s * 0.42, -s * 0.46, s * 0.34});
        c.polygon({s * 0.46, -s * 0.36, s * 0.04, -s * 0.28, s * 0.04, s * 0.42, s * 0.46, s * 0.34});
        break;
    case Icon::Lightning:
        c.polygon({s * 0.1, -s * 0.5, -s * 0.3, s * 0.06, -s * 0.02, s * 0.06, -s * 0.12, s * 0.5, s * 0.32,
                   -s * 0.1, s * 0.04, -s * 0.1});
        break;
    case Icon::Snowflake:
        // Each bar passes through the centre, so three bars 60 degrees apart make six arms.
        for (int i = 0; i < 3; ++i) {
            c.save().rotate(i * M_PI / 3);
            c.roundRect(-s * 0.07, -s * 0.48, s * 0.14, s * 0.96, s * 0.06);
            c.restore();
        }
        break;
    case Icon::Meteor: c.circle(s * 0.12, s * 0.12, s * 0.3); break;
    case Icon::Plus:
        c.roundRect(-s * 0.4, -s * 0.12, s * 0.8, s * 0.24, s * 0.08)
            .roundRect(-s * 0.12, -s * 0.4, s * 0.24, s * 0.8, s * 0.08);
        break;
    }
}
} // namespace

void drawIcon(Canvas& c, Icon icon, double cx, double cy, double size, const Rgba& color) {
    c.save().translate(cx, cy);
    if (icon == Icon::Help) {
        auto st = title(size * 0.9, color);
        c.text("?", 0, 0, st);
    } else if (icon == Icon::Task) {
        // The path is only the sheet; ticks and lines are stroked on top in fixed colours, so
        // color has no effect on this symbol. For size 50 the rows lie at y = -11, 0 and 11.
        iconPath(c, icon, size);
        c.fillOutlined(cream, outline, std::max(1.5, size * 0.06));
        for (int i = 0; i < 3; ++i) {
            double y = -size * 0.22 + i * size * 0.22;
            c.newPath()
                .moveTo(-size * 0.22, y)
                .lineTo(-size * 0.14, y + size * 0.07)
                .lineTo(-size * 0.02, y - size * 0.08)
                .stroke(green, size * 0.07);
            c.newPath().moveTo(size * 0.06, y).lineTo(size * 0.24, y).stroke(woodDark, size * 0.06);
        }
    } else {
        iconPath(c, icon, size);
        c.fillOutlined(color, outline, std::max(1.5, size * 0.06));
    }
    c.restore();
}

Canvas iconButton(int w, int h, const Rgba& color, Icon icon, const std::string& word) {
    Canvas c(w, h);
    drawButtonBody(c, 0, 0, w, h, color, std::min(w, h) * 0.28);
    double lip = std::max(3.0, h * 0.1);
    double body = h - lip;
    // Without a word the icon is centred on the raised body, with one it moves up. For h = 100 the
    // body is 90, so the icon is 45 high around y = 37.8 and the word is centred at y = 72.
    drawIcon(c, icon, w / 2.0, body * (word.empty() ? 0.5 : 0.42), body * 0.5);
    if (!word.empty()) {
        auto st = title(body * 0.2);
        st.maxWidth = w * 0.86;
        c.text(word, w / 2.0, body * 0.8, st);
    }
    return c;
}

} // namespace assetgen::ui
