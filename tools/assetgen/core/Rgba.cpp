/*
 * Blends colours channel by channel and builds gradient paints as plain data, without drawing
 * anything. The shading helpers build on each other: body() gets its rim and light spot from
 * darker() and lighter(), which are mixes towards black and white, and passes the stops to
 * radial().
 */
#include "core/Rgba.h"

#include <utility>

namespace assetgen {

Rgba Rgba::mix(const Rgba& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Rgba Rgba::lighter(double t) const { return mix({1, 1, 1, a}, t); }
Rgba Rgba::darker(double t) const { return mix({0, 0, 0, a}, t); }

Paint Paint::linear(double x0, double y0, double x1, double y1, std::vector<Stop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
    p.stops = std::move(stops);
    return p;
}

Paint Paint::vertical(double top, double bottom, const Rgba& a, const Rgba& b) {
    return linear(0, top, 0, bottom, {{0, a}, {1, b}});
}

Paint Paint::radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                    std::vector<Stop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.x0 = cx0, p.y0 = cy0, p.r0 = r0, p.x1 = cx1, p.y1 = cy1, p.r1 = r1;
    p.stops = std::move(stops);
    return p;
}

Paint Paint::body(const Rgba& base, double x, double y, double w, double h) {
    // The light spot sits up-left; the far edge falls off to a darker rim.
    double cx = x + w * 0.38, cy = y + h * 0.3;
    // For a 100 by 60 box at the origin the centre is (38, 18) and the radius 85.
    double r = (w > h ? w : h) * 0.85;
    return radial(cx, cy, 0, cx, cy, r, {{0, base.lighter(0.35)}, {0.55, base}, {1, base.darker(0.28)}});
}

} // namespace assetgen
