/*
 * Draws character shapes on a cairo context, whose current path is the state the methods share.
 * Path methods add to it, shade and solid fill it and keep it so that layers can be stacked, and
 * outline strokes and clears it. The ready-made details, such as eyes, mouths and crowns, chain
 * these steps and leave the path empty. Several of them start by adding to the path, so call them
 * with nothing pending.
 */
#include "units/PartPainter.h"

#include <algorithm>
#include <cmath>

namespace assetgen::units {
namespace {
void source(cairo_t* cr, const UnitColor& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
void stop(cairo_pattern_t* p, double at, const UnitColor& c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}
} // namespace

// Adds a unit circle under a scaled matrix. Points are transformed as they are added, so restoring
// the matrix before any stroke keeps the line width even all round. Neither radius may be 0: cairo
// rejects such a scale and the context stays in an error state.
void PartPainter::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    // Without a new sub-path cairo_arc would draw a line from the current point to the start of
    // the circle.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void PartPainter::roundRect(double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side so that the corner arcs cannot overlap: 30 by
    // 18 with r 12 uses 9.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr_);
}

void PartPainter::polygon(const std::vector<Pt>& pts) {
    if (pts.empty()) return;
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    cairo_close_path(cr_);
}

// Fewer than three points give a plain polygon. Tension 0 puts the control points on the corners
// and gives straight edges, while 1 gives the full curve.
void PartPainter::blob(const std::vector<Pt>& pts, double tension) {
    const size_t n = pts.size();
    if (n < 3) return polygon(pts);
    // Catmull-Rom through every point: control points at a sixth of the neighbour chord.
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping at i = 0.
        const Pt& p0 = pts[(i + n - 1) % n];
        const Pt& p1 = pts[i];
        const Pt& p2 = pts[(i + 1) % n];
        const Pt& p3 = pts[(i + 2) % n];
        const double k = tension / 6.0;
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    cairo_close_path(cr_);
}

void PartPainter::curve(const std::vector<Pt>& pts) {
    const size_t n = pts.size();
    if (n < 2) return;
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 0; i + 1 < n; ++i) {
        // At either end the end point stands in for its missing neighbour, so two points give a
        // straight line, as brow needs.
        const Pt& p0 = pts[i ? i - 1 : 0];
        const Pt& p1 = pts[i];
        const Pt& p2 = pts[i + 1];
        const Pt& p3 = pts[std::min(i + 2, n - 1)];
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
}

void PartPainter::shade(const UnitColor& base, double light, double dark) {
    double x0, y0, x1, y1;
    cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
    const double w = x1 - x0, h = y1 - y0;
    // Positions follow the path's box: for one of 100 by 60 at the origin the highlight is at (36,
    // 18) and the outer circle has radius 80 around (42, 24).
    cairo_pattern_t* p = cairo_pattern_create_radial(x0 + w * 0.36, y0 + h * 0.3, 0, x0 + w * 0.42,
                                                     y0 + h * 0.4, std::max(w, h) * 0.8);
    stop(p, 0, base.lighter(light));
    stop(p, 0.55, base);
    stop(p, 1, base.darker(dark));
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    // The context holds its own reference to the pattern, so this one can be dropped.
    cairo_pattern_destroy(p);
}

void PartPainter::solid(const UnitColor& c) {
    source(cr_, c);
    cairo_fill_preserve(cr_);
}

// A stroke straddles the path, so half the width falls outside the shape and the part's box needs
// a margin for it.
void PartPainter::outline(double width, const UnitColor& c) {
    source(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
}

// The whole current path is stroked, so anything left by an earlier fill would be drawn too. Fewer
// than two points add nothing.
void PartPainter::line(const std::vector<Pt>& pts, double width, const UnitColor& c, bool round) {
    curve(pts);
    source(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
}

void PartPainter::shine(double cx, double cy, double rx, double ry, double alpha) {
    ellipse(cx, cy, rx, ry);
    // The gradient uses the larger radius, so a flat ellipse ends brighter on its short axis: with
    // alpha 0.65 and ry half of rx, the top edge still has about 0.37, the sides about 0.1.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
    stop(p, 0, tone::white.withAlpha(alpha));
    stop(p, 1, tone::white.withAlpha(alpha * 0.15));
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void PartPainter::glow(double cx, double cy, double r, const UnitColor& c) {
    // cairo_arc starts with a line from the current point if there is one, so the path must be
    // empty on entry.
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    stop(p, 0, c);
    stop(p, 0.45, c.withAlpha(c.a * 0.45));
    stop(p, 1, c.withAlpha(0));
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void PartPainter::eye(double cx, double cy, double r, double lookX, double lookY) {
    ellipse(cx, cy, r * 0.86, r);
    solid(tone::white);
    outline(std::max(1.4, r * 0.22));
    const double pr = r * 0.56;
    // Look values between -1 and 1 keep the pupil inside the white along either axis: at r 10 a
    // pupil of 5.6 moves by 2.8 and reaches 8.4, against a half width of 8.6.
    const double px = cx + lookX * r * 0.28, py = cy + lookY * r * 0.28;
    circle(px, py, pr);
    solid(tone::ink);
    // Without this the white highlight would also refill the pupil that solid left in the path.
    cairo_new_path(cr_);
    circle(px - pr * 0.35, py - pr * 0.4, pr * 0.36);
    solid(tone::white);
    cairo_new_path(cr_);
    circle(px + pr * 0.35, py + pr * 0.4, pr * 0.15);
    solid(tone::white.withAlpha(0.8));
    cairo_new_path(cr_);
}

void PartPainter::closedEye(double cx, double cy, double r) {
    line({{cx - r * 0.85, cy - r * 0.1}, {cx, cy + r * 0.35}, {cx + r * 0.85, cy - r * 0.1}},
         std::max(1.6, r * 0.3), tone::ink);
}

void PartPainter::dizzyEye(double cx, double cy, double r) {
    std::vector<Pt> spiral;
    for (int i = 0; i <= 24; ++i) {
        // The 25 points turn through 13.2 radians, a little over two turns, while the radius grows
        // from 0.12 r to r.
        const double a = i * 0.55, rr = r * (0.12 + 0.88 * i / 24.0);
        spiral.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    ellipse(cx, cy, r * 0.95, r * 1.05);
    solid(tone::white);
    outline(std::max(1.4, r * 0.22));
    line(spiral, std::max(1.2, r * 0.2), tone::ink);
}

void PartPainter::brow(double x0, double y0, double x1, double y1, double width) {
    line({{x0, y0}, {x1, y1}}, width, tone::ink);
}

void PartPainter::smile(double cx, double cy, double w, double depth, double width) {
    line({{cx - w / 2, cy}, {cx, cy + depth}, {cx + w / 2, cy}}, width, tone::ink);
}

void PartPainter::openMouth(double cx, double cy, double w, double h) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx - w / 2, cy - h * 0.35);
    cairo_curve_to(cr_, cx - w / 4, cy - h * 0.55, cx + w / 4, cy - h * 0.55, cx + w / 2, cy - h * 0.35);
    cairo_curve_to(cr_, cx + w / 2, cy + h * 0.5, cx - w / 2, cy + h * 0.5, cx - w / 2, cy - h * 0.35);
    cairo_close_path(cr_);
    solid(tone::mouth);
    cairo_save(cr_);
    // The clip cuts the tongue to the mouth: for h 10 the tongue spans 1.4 to 7 below cy, while
    // the mouth ends about 2.9 below.
    cairo_clip_preserve(cr_);
    cairo_new_path(cr_);
    ellipse(cx, cy + h * 0.42, w * 0.3, h * 0.28);
    solid(tone::tongue);
    cairo_new_path(cr_);
    cairo_restore(cr_);
    // The mouth path is built again because the tongue replaced it, and it is stroked after the
    // restore because the clip would cut off the outer half of the line.
    cairo_move_to(cr_, cx - w / 2, cy - h * 0.35);
    cairo_curve_to(cr_, cx - w / 4, cy - h * 0.55, cx + w / 4, cy - h * 0.55, cx + w / 2, cy - h * 0.35);
    cairo_curve_to(cr_, cx + w / 2, cy + h * 0.5, cx - w / 2, cy + h * 0.5, cx - w / 2, cy - h * 0.35);
    cairo_close_path(cr_);
    outline(std::max(1.4, h * 0.12));
}

void PartPainter::fang(double x, double y, double w, double h, bool down) {
    const double d = down ? h : -h;
    polygon({{x - w / 2, y}, {x + w / 2, y}, {x, y + d}});
    solid(tone::white);
    outline(1.2);
}

void PartPainter::cheek(double cx, double cy, double r) {
    cairo_new_path(cr_);
    ellipse(cx, cy, r, r * 0.62);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    stop(p, 0, tone::cheek);
    stop(p, 1, tone::cheek.withAlpha(0));
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void PartPainter::star(double cx, double cy, double r, int points, const UnitColor& c, double inner) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate from the top: five points give ten corners, 36 degrees
        // apart.
        const double a = -M_PI / 2 + i * M_PI / points, rr = (i % 2) ? r * inner : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    polygon(pts);
    shade(c, 0.5, 0.15);
    outline(std::max(1.0, r * 0.16));
}

void PartPainter::crown(double cx, double bottom, double w, double h, const UnitColor& c) {
    const double l = cx - w / 2, r = cx + w / 2, top = bottom - h;
    // The side prongs lean out by 0.04 w each, so a w of 50 spans 54 before the balls and outline
    // are added; the part's box must allow for that.
    polygon({{l, bottom},
             {l - w * 0.04, top + h * 0.15},
             {l + w * 0.25, top + h * 0.5},
             {cx, top},
             {r - w * 0.25, top + h * 0.5},
             {r + w * 0.04, top + h * 0.15},
             {r, bottom}});
    shade(c, 0.55, 0.2);
    outline(std::max(1.4, h * 0.09));
    gem(cx, bottom - h * 0.32, h * 0.16, tone::gem);
    // The three balls form one path, so a single gradient spans them all. The gem has to come
    // before them because its outline clears the path.
    circle(l - w * 0.04, top + h * 0.12, h * 0.09);
    circle(r + w * 0.04, top + h * 0.12, h * 0.09);
    circle(cx, top - h * 0.02, h * 0.1);
    shade(c.lighter(0.3));
    outline(1.0);
}

void PartPainter::gem(double cx, double cy, double r, const UnitColor& c) {
    polygon({{cx, cy - r}, {cx + r * 0.85, cy}, {cx, cy + r}, {cx - r * 0.85, cy}});
    shade(c, 0.6, 0.2);
    outline(std::max(1.0, r * 0.25));
}

} // namespace assetgen::units
