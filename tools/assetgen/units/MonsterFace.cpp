/*
 * Builds the interchangeable eye and mouth pictures of a monster from two style records. Each
 * builder derives one box from the style and gives it to all the parts it returns, so a swap
 * between them keeps the face in place. The painting happens in lambdas that hold copies of the
 * style and box size, so they can run after the builder has returned. Inside a box y grows
 * downwards, and later strokes cover earlier ones.
 */
#include "units/MonsterFace.h"

#include <cmath>

namespace assetgen::units {
namespace {
void lids(PartPainter& p, const EyeStyle& s, double cx, double cy) {
    for (int side : {-1, 1}) {
        const double ex = cx + side * s.spacing / 2;
        if (s.sleepy) {
            // Clipping to the eye's ellipse trims the lid rectangle to the eye. The rectangle ends
            // 0.15 r above cy, where the ink line then marks the lid's edge.
            cairo_save(p.cr());
            p.ellipse(ex, cy, s.r * 0.86, s.r);
            cairo_clip(p.cr());
            cairo_rectangle(p.cr(), ex - s.r, cy - s.r * 1.2, s.r * 2, s.r * 1.05);
            p.shade(UnitColor::hex(0xf7a6b8));
            // cairo_restore lifts the clip but leaves the current path alone, so the path is
            // dropped here to keep the rectangle out of the next shape.
            cairo_new_path(p.cr());
            cairo_restore(p.cr());
            p.line({{ex - s.r * 0.85, cy - s.r * 0.15}, {ex + s.r * 0.85, cy - s.r * 0.15}}, s.r * 0.25,
                   tone::ink);
        }
        // Multiplying by side mirrors the brow. Its inner end is 0.95 r above cy and its outer end
        // 1.5 r, which gives the slant.
        if (s.angry)
            p.brow(ex - side * s.r * 0.95, cy - s.r * 0.95, ex + side * s.r * 0.8, cy - s.r * 1.5,
                   s.r * 0.38);
        if (s.lashes)
            for (int k = 0; k < 3; ++k) {
                // Up is -pi/2 because y points down. The lashes lean 0.5, 0.8 and 1.1 radians
                // outwards from there.
                const double a = -M_PI / 2 + side * (0.5 + k * 0.3);
                p.line({{ex + std::cos(a) * s.r * 0.95, cy + std::sin(a) * s.r},
                        {ex + std::cos(a) * s.r * 1.4, cy + std::sin(a) * s.r * 1.4}},
                       s.r * 0.18, tone::ink);
            }
    }
}

void band(PartPainter& p, const EyeStyle& s, double w, double h) {
    if (s.mask.a <= 0) return;
    p.roundRect(w * 0.02, h / 2 - s.r * 1.05, w * 0.96, s.r * 2.1, s.r * 0.9);
    p.body(s.mask, s.r * 0.22);
}

void lenses(PartPainter& p, const EyeStyle& s, double cx, double cy) {
    if (s.lens.a <= 0) return;
    // The bridge goes first so that the lenses cover its ends. With spacing 26 and r 9 a lens is
    // 18.9 wide, which leaves 7.1 of bridge between them.
    p.line({{cx - s.spacing / 2, cy - s.r * 0.2}, {cx + s.spacing / 2, cy - s.r * 0.2}}, s.r * 0.3,
           tone::ink);
    for (int side : {-1, 1}) {
        p.roundRect(cx + side * s.spacing / 2 - s.r * 1.05, cy - s.r * 0.8, s.r * 2.1, s.r * 1.5, s.r * 0.5);
        p.shade(s.lens, 0.3, 0.2);
        p.outline(s.r * 0.22);
        p.line({{cx + side * s.spacing / 2 - s.r * 0.6, cy - s.r * 0.35},
                {cx + side * s.spacing / 2 - s.r * 0.1, cy - s.r * 0.5}},
               s.r * 0.22, tone::white.withAlpha(0.7));
    }
}
} // namespace

std::vector<RigPart> eyeParts(const EyeStyle& s) {
    // Spacing 26 and r 9 give a box of 54.8 by 30.6. With cy at 0.56 h there is about 1.9 r above
    // the eye centres, room for brows that reach 1.5 r.
    const double w = s.spacing + s.r * 3.2, h = s.r * 3.4;
    auto make = [&](const char* name, int kind) {
        return RigPart{name, w, h, 0, 0, 0, [s, w, h, kind](PartPainter& p) {
                           const double cx = w / 2, cy = h * 0.56;
                           band(p, s, w, h);
                           for (int side : {-1, 1}) {
                               const double ex = cx + side * s.spacing / 2;
                               if (kind == 0) p.eye(ex, cy, s.r, side * -0.15, s.look);
                               else if (kind == 1) p.closedEye(ex, cy, s.r);
                               else p.dizzyEye(ex, cy, s.r);
                           }
                           if (kind == 0) {
                               lids(p, s, cx, cy);
                               lenses(p, s, cx, cy);
                           } else if (s.angry && kind == 1) {
                               lids(p, s, cx, cy);
                           }
                       }};
    };
    return {make("eyes", 0), make("eyes_shut", 1), make("eyes_dizzy", 2)};
}

std::vector<RigPart> mouthParts(const MouthStyle& s) {
    const double w = s.w * 1.5, h = s.w * 1.1;
    RigPart closed{"mouth", w, h, 0, 0, 0, [s, w, h](PartPainter& p) {
                       const double cx = w / 2, cy = h * 0.35;
                       if (s.grin) {
                           cairo_move_to(p.cr(), cx - s.w / 2, cy);
                           // The control points lie 0.5 s.w below the lip, but the curve only
                           // reaches three quarters of that: 6.75 for a width of 18.
                           cairo_curve_to(p.cr(), cx - s.w / 3, cy + s.w * 0.5, cx + s.w / 3, cy + s.w * 0.5,
                                          cx + s.w / 2, cy);
                           cairo_close_path(p.cr());
                           p.solid(tone::white);
                           p.outline(s.w * 0.1);
                           p.line({{cx - s.w * 0.4, cy + s.w * 0.12}, {cx + s.w * 0.4, cy + s.w * 0.12}},
                                  s.w * 0.05, tone::ink);
                       } else {
                           p.smile(cx, cy, s.w * 0.8, s.w * 0.28, s.w * 0.12);
                       }
                       if (s.fangs) {
                           p.fang(cx - s.w * 0.22, cy + s.w * 0.1, s.w * 0.16, s.w * 0.22);
                           p.fang(cx + s.w * 0.22, cy + s.w * 0.1, s.w * 0.16, s.w * 0.22);
                       }
                   }};
    RigPart open{"mouth_open", w, h, 0, 0, 0, [s, w, h](PartPainter& p) {
                     const double cx = w / 2, cy = h * 0.45;
                     p.openMouth(cx, cy, s.w * 0.9, s.w * 0.8);
                     if (s.fangs) {
                         // The fangs start above the centre here, not below it as in the closed
                         // mouth, to sit towards the upper lip.
                         p.fang(cx - s.w * 0.22, cy - s.w * 0.3, s.w * 0.16, s.w * 0.22);
                         p.fang(cx + s.w * 0.22, cy - s.w * 0.3, s.w * 0.16, s.w * 0.22);
                     }
                 }};
    return {closed, open};
}

} // namespace assetgen::units
