/*
 * Builds the limbs, headgear and props of the monsters as rig parts. Each function returns a box
 * size, an offset and rotation from the bone, and a lambda that paints the box from copies of the
 * arguments, so it can run later. Offsets count y upwards, while the painting counts it downwards
 * from the top of the box. Shapes are layered back to front, and small insets leave room for the
 * outlines.
 */
#include "units/MonsterParts.h"

#include <cmath>

namespace assetgen::units {

RigPart limbPart(const std::string& name, const UnitColor& c, double w, double h) {
    // The offset hangs the limb from its joint with some overlap. For w 10 and h 30 it is -11.5,
    // so 3.5 of the limb lies above the joint and 26.5 below.
    return {name, w, h, 0, -h / 2 + w * 0.35, 0, [c, w, h](PartPainter& p) {
                const double m = 1.4;
                p.blob({{w / 2, m},
                        {w - m, h * 0.35},
                        {w - m, h * 0.78},
                        {w / 2, h - m},
                        {m, h * 0.78},
                        {m, h * 0.35}});
                p.body(c, 2.0);
            }};
}

RigPart footPart(const std::string& name, const UnitColor& c, double w, double h) {
    return {name, w, h, 0, 0, 0, [c, w, h](PartPainter& p) {
                p.ellipse(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5);
                p.body(c, 2.0);
                p.shine(w * 0.35, h * 0.35, w * 0.16, h * 0.12, 0.45);
            }};
}

RigPart wizardHat(const std::string& name, const UnitColor& c, double w, double h, double tilt) {
    // The lift of 0.3 h brings the brim to the bone: its centre lies 0.36 h below the middle of
    // the box, so it ends up just 0.06 h under the bone.
    return {name, w, h, 0, h * 0.3, tilt, [c, w, h](PartPainter& p) {
                const double brim = h * 0.14;
                cairo_move_to(p.cr(), w * 0.12, h - brim);
                cairo_curve_to(p.cr(), w * 0.3, h * 0.45, w * 0.4, h * 0.2, w * 0.72, 2);
                cairo_curve_to(p.cr(), w * 0.62, h * 0.3, w * 0.7, h * 0.6, w * 0.88, h - brim);
                cairo_close_path(p.cr());
                p.body(c, 2.2);
                // The brim is painted after the cone to hide the cone's flat base.
                p.ellipse(w / 2, h - brim, w / 2 - 1.5, brim - 1);
                p.body(c.lighter(0.08), 2.2);
                cairo_rectangle(p.cr(), w * 0.22, h - brim * 2.6, w * 0.56, brim * 1.1);
                p.solid(tone::gold.withAlpha(0.9));
                // Filling can leave the band's rectangle as the current path, so it is cleared
                // before the star is drawn.
                cairo_new_path(p.cr());
                p.star(w * 0.46, h * 0.52, h * 0.09, 5, tone::gold);
            }};
}

RigPart crownPart(const std::string& name, double w, double h) {
    return {name, w, h, 0, h * 0.25, 0, [w, h](PartPainter& p) { p.crown(w / 2, h - 2, w * 0.78, h * 0.8); }};
}

RigPart staffPart(const std::string& name, double length, const UnitColor& orb) {
    const double w = length * 0.34;
    // The lift sets the grip 70% of the way down. A staff of length 100 has its box centre 20
    // above the bone, so 70 of it is above the hand and 30 below.
    return {name, w, length, 0, length * 0.2, 0, [w, length, orb](PartPainter& p) {
                const double top = w / 2;
                p.glow(w / 2, top, w / 2, orb.withAlpha(0.7));
                // A wide dark stroke under a narrower wooden one leaves an edge of 1 unit on each
                // side. The orb then covers the upper end.
                p.line({{w / 2, length - 2}, {w / 2, top}}, 4.2, tone::outline);
                p.line({{w / 2, length - 2}, {w / 2, top}}, 2.2, tone::wood.lighter(0.15));
                p.circle(w / 2, top, w * 0.26);
                p.shade(orb, 0.6, 0.2);
                p.outline(1.8);
                p.shine(w * 0.42, top - w * 0.08, w * 0.08, w * 0.06, 0.9);
            }};
}

RigPart shieldPart(const std::string& name, const UnitColor& c, double r, bool spiked) {
    // The disc has 3 units of margin all round, which holds the spike tips at r + 2.8.
    const double s = r * 2 + 6;
    return {name, s, s, 0, 0, 0, [c, r, s, spiked](PartPainter& p) {
                const double cx = s / 2;
                if (spiked)
                    for (int i = 0; i < 8; ++i) {
                        const double a = i * M_PI / 4;
                        // The base of each spike lies at 0.9 r, inside the disc painted
                        // afterwards, so only the tips stick out.
                        p.polygon({{cx + std::cos(a - 0.2) * r * 0.9, cx + std::sin(a - 0.2) * r * 0.9},
                                   {cx + std::cos(a) * (r + 2.8), cx + std::sin(a) * (r + 2.8)},
                                   {cx + std::cos(a + 0.2) * r * 0.9, cx + std::sin(a + 0.2) * r * 0.9}});
                        p.body(tone::steel, 1.2);
                    }
                p.circle(cx, cx, r);
                p.body(c, 2.4);
                p.circle(cx, cx, r * 0.72);
                p.outline(1.4, c.darker(0.45));
                p.circle(cx, cx, r * 0.28);
                p.body(tone::steel, 1.6);
                p.shine(cx - r * 0.4, cx - r * 0.45, r * 0.22, r * 0.14, 0.6);
            }};
}

RigPart helmetPart(const std::string& name, double w, double h) {
    return {name, w, h, 0, 0, 0, [w, h](PartPainter& p) {
                cairo_move_to(p.cr(), 2, h - 3);
                // The control points are above the box, but the curve stays inside it: the top of
                // the dome is at 0.1 h - 0.75, or 2.25 for h 30.
                cairo_curve_to(p.cr(), 2, -h * 0.2, w - 2, -h * 0.2, w - 2, h - 3);
                cairo_close_path(p.cr());
                p.body(tone::steel, 2.2);
                // The rim runs from h - 7 to h - 1 and covers the dome's straight lower edge at h
                // - 3.
                p.roundRect(1.5, h - 7, w - 3, 6, 3);
                p.body(tone::steel.darker(0.15), 1.8);
                p.line({{w / 2, h * 0.15}, {w / 2, h - 8}}, 2.4, tone::steel.darker(0.35));
                p.shine(w * 0.3, h * 0.35, w * 0.1, h * 0.12, 0.7);
            }};
}

RigPart shadowPart(const std::string& name, double w) {
    return {name, w, w * 0.3, 0, 0, 0, [w](PartPainter& p) {
                p.ellipse(w / 2, w * 0.15, w / 2, w * 0.15);
                cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, w * 0.15, 0, w / 2, w * 0.15, w / 2);
                cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.32);
                cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
                cairo_save(p.cr());
                cairo_scale(p.cr(), 1, 1);
                cairo_set_source(p.cr(), g);
                cairo_fill(p.cr());
                // Restoring puts the previous source back, so later drawing does not use the
                // gradient.
                cairo_restore(p.cr());
                // The context took its own reference in cairo_set_source, so this releases only
                // the one from creation. Without it each painted shadow would leak a pattern.
                cairo_pattern_destroy(g);
            }};
}

} // namespace assetgen::units
