#pragma once
// Drawing vocabulary of the character art over a cairo context: outlined, softly shaded
// shapes, faces and ornaments. Coordinates are part units, y down, origin top-left.
#include <cairo.h>

#include <vector>

#include "units/UnitColor.h"

namespace assetgen::units {

struct Pt {
    double x = 0, y = 0;
};

class PartPainter {
public:
    explicit PartPainter(cairo_t* cr) : cr_(cr) {}
    cairo_t* cr() const { return cr_; }

    // Paths (added to the current path).
    void ellipse(double cx, double cy, double rx, double ry);
    void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r); }
    void roundRect(double x, double y, double w, double h, double r);
    void polygon(const std::vector<Pt>& pts);
    /// Smooth closed curve through the points (Catmull-Rom as Béziers).
    void blob(const std::vector<Pt>& pts, double tension = 1.0);
    /// Smooth open curve through the points.
    void curve(const std::vector<Pt>& pts);

    // Fills and strokes of the current path.
    /// Lit from the upper left: a radial gradient over the path's extents; keeps the path.
    void shade(const UnitColor& base, double light = 0.35, double dark = 0.25);
    void solid(const UnitColor& c);                                       ///< fill, keeps the path
    void outline(double width = 2.2, const UnitColor& c = tone::outline); ///< stroke, clears the path
    /// Shade and outline in one go.
    void body(const UnitColor& base, double width = 2.2) {
        shade(base);
        outline(width);
    }
    void line(const std::vector<Pt>& pts, double width, const UnitColor& c, bool round = true);

    // Details.
    void shine(double cx, double cy, double rx, double ry, double alpha = 0.5);
    void glow(double cx, double cy, double r, const UnitColor& c); ///< soft radial halo
    void eye(double cx, double cy, double r, double lookX = 0, double lookY = 0);
    void closedEye(double cx, double cy, double r);
    void dizzyEye(double cx, double cy, double r);
    void brow(double x0, double y0, double x1, double y1, double width = 2.4);
    void smile(double cx, double cy, double w, double depth, double width = 2.0);
    void openMouth(double cx, double cy, double w, double h);
    void fang(double x, double y, double w, double h, bool down = true);
    void cheek(double cx, double cy, double r);
    void star(double cx, double cy, double r, int points, const UnitColor& c, double inner = 0.45);
    void crown(double cx, double bottom, double w, double h, const UnitColor& c = tone::gold);
    void gem(double cx, double cy, double r, const UnitColor& c);

private:
    cairo_t* cr_;
};

} // namespace assetgen::units
