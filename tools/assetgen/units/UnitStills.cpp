/*
 * Draws single pictures with cairo and saves each as a PNG. writeStill() poses a rig and fits the
 * image to its bounds, while the two sprite writers hand a painting lambda to paintImage(), which
 * sets up the canvas. Both ways end in savePng(), which takes over the surface. A failed write
 * throws and so stops the caller.
 */
#include "units/UnitStills.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "units/PartPainter.h"
#include "units/RigPoser.h"

namespace assetgen::units {
namespace {
// Owns the surface from here on: it is destroyed before the status is checked, so the throw does
// not leak it.
void savePng(cairo_surface_t* s, const std::filesystem::path& path) {
    cairo_surface_flush(s);
    const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
}

// w and h are pixels, while paint works in units of `scale` pixels: 180 x 150 at scale 2 leaves a
// 90 x 75 canvas with y down.
void paintImage(const Context& ctx, const std::string& relative, int w, int h, double scale,
                const std::function<void(PartPainter&)>& paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    PartPainter p(cr);
    paint(p);
    cairo_destroy(cr);
    savePng(s, prepare(ctx, relative));
}
} // namespace

void writeStill(const Context& ctx, const Rig& rig, const std::string& animation, double t, double zoom,
                const std::string& relative) {
    RigPoser poser(rig);
    poser.pose(animation.empty() ? nullptr : rig.findAnimation(animation), t);
    double x0, y0, x1, y1;
    poser.bounds(x0, y0, x1, y1);
    // Centre the figure's box; keep a small margin for the outlines.
    const int w = static_cast<int>(std::ceil((x1 - x0) * zoom)) + 4;
    const int h = static_cast<int>(std::ceil((y1 - y0) * zoom)) + 4;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // Moves the box's top left corner to pixel (2, 2), half of the 4 added pixels on each side.
    // For x from -10 to 30 at zoom 2 the image is 84 wide, the shift is 22 and the figure spans 2
    // to 82.
    cairo_translate(cr, 2 - x0 * zoom, 2 + y1 * zoom);
    cairo_scale(cr, zoom, -zoom);
    poser.draw(cr);
    cairo_destroy(cr);
    savePng(s, prepare(ctx, relative));
}

// type has to be 0..19, as type / 4 indexes the five colours. Type 14 is kind 3, stage 2: 16%
// white mixed in, size 30 and an image of 60 x 60 pixels.
void writeMonsterBullet(const Context& ctx, int type) {
    // Ink drop (octopus), acid blob (worm), fire orb (wizard), pebbles for the rest.
    const int kind = type / 4, stage = type % 4;
    const UnitColor colors[5] = {UnitColor::hex(0xffe08a), UnitColor::hex(0xd98f5f), UnitColor::hex(0x7a5cff),
                                 UnitColor::hex(0x8cff4a), UnitColor::hex(0xff7a3a)};
    const UnitColor c = colors[kind].mix(tone::white, stage * 0.08);
    const double size = 26 + stage * 2;
    paintImage(ctx, "monster/monsterbullet" + std::to_string(type) + ".png", static_cast<int>(size * 2),
               static_cast<int>(size * 2), 2.0, [c, size, kind](PartPainter& p) {
                   // The glow fills the canvas to its edge, while the body radius is 0.3 of the
                   // size. Even the drop's tip, 1.5 r above the centre, stays inside at 0.45 of
                   // the size.
                   const double cx = size / 2, cy = size / 2, r = size * 0.3;
                   p.glow(cx, cy, size / 2, c.withAlpha(0.55));
                   if (kind == 2 || kind == 3) {
                       // A falling drop: round at the bottom, pointed upwards (it flies down).
                       cairo_move_to(p.cr(), cx, cy - r * 1.5);
                       cairo_curve_to(p.cr(), cx + r * 0.4, cy - r * 0.6, cx + r, cy - r * 0.2, cx + r,
                                      cy + r * 0.3);
                       // With y down, the angles 0 to pi run from the right side through the
                       // bottom to the left. The half circle starts where the first curve ends and
                       // ends where the second begins, so the outline has no gap.
                       cairo_arc(p.cr(), cx, cy + r * 0.3, r, 0, M_PI);
                       cairo_curve_to(p.cr(), cx - r, cy - r * 0.2, cx - r * 0.4, cy - r * 0.6, cx,
                                      cy - r * 1.5);
                       cairo_close_path(p.cr());
                       p.body(c, 1.8);
                       p.shine(cx - r * 0.35, cy + r * 0.05, r * 0.25, r * 0.18, 0.8);
                   } else if (kind == 4) {
                       // The star goes first so that the paler core covers its middle.
                       p.star(cx, cy, r * 1.35, 6, c.lighter(0.3), 0.55);
                       p.circle(cx, cy, r * 0.7);
                       p.body(tone::white.mix(c, 0.3), 1.2);
                   } else {
                       p.circle(cx, cy, r);
                       p.body(c, 1.8);
                       p.shine(cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.2, 0.8);
                   }
               });
}

// Paints from back to front on a 90 x 75 canvas: glow, legs, fleece, then the head on the left.
// Later shapes cover the joints of earlier ones, so the order matters.
void writeGoldenSheep(const Context& ctx) {
    const UnitColor wool = UnitColor::hex(0xffd23f), face = UnitColor::hex(0xfff1c8);
    paintImage(ctx, "monster/godensheepmini.png", 180, 150, 2.0, [&](PartPainter& p) {
        p.glow(45, 40, 44, tone::gold.withAlpha(0.45));
        // The legs start at y = 50, behind the fleece painted next, and end at 68, below it.
        for (double x : {26.0, 38.0, 52.0, 64.0}) {
            p.roundRect(x - 4, 50, 8, 18, 3);
            p.body(UnitColor::hex(0x6b4a2a), 1.6);
        }
        // Fluffy golden fleece.
        std::vector<Pt> puffs;
        // Twelve points 30 degrees apart, with radii 28 and 25 in turn, give the bumpy edge. The
        // ring is stretched to 1.2 across and squashed to 0.75 down: i = 0 lies at (78.6, 42), i =
        // 3 at (45, 60.75).
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6, r = (i % 2) ? 25 : 28;
            puffs.push_back({45 + std::cos(a) * r * 1.2, 42 + std::sin(a) * r * 0.75});
        }
        p.blob(puffs, 1.4);
        p.shade(wool, 0.5, 0.2);
        p.outline(2.4);
        for (auto& q : std::vector<Pt>{{32, 34}, {50, 30}, {60, 44}, {38, 48}})
            p.line({{q.x - 4, q.y}, {q.x, q.y - 3}, {q.x + 4, q.y}}, 1.4, tone::goldDark);
        p.shine(30, 28, 9, 4, 0.7);
        // Head at the front with a face.
        p.ellipse(14, 18, 7, 4);
        p.body(face.darker(0.1), 1.6);
        p.ellipse(18, 34, 13, 15);
        p.body(face, 2.2);
        // The wool tuft comes after the head, to lie over its top edge and the base of the ear.
        p.blob({{8, 22}, {18, 16}, {28, 22}, {22, 25}, {14, 25}});
        p.body(wool, 1.6);
        p.eye(13, 33, 3.6, 0, 0.2);
        p.eye(23, 33, 3.6, 0, 0.2);
        p.smile(18, 41, 7, 2.5, 1.4);
        p.cheek(10, 40, 3.5);
        p.cheek(26, 40, 3.5);
        p.star(72, 18, 6, 5, tone::white, 0.4);
        p.star(80, 34, 3.5, 5, tone::white, 0.4);
    });
}

} // namespace assetgen::units
