#pragma once
// The easing of one key segment: linear, stepped or a cubic Bézier from (0, 0) to (1, 1)
// with control points (cx1, cy1) and (cx2, cy2).

namespace eng::skel {

struct Curve {
    enum class Type : unsigned char { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Type::Stepped}; }
    /// Control x values are clamped to [0, 1] so the curve is a function of time.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    /// Eased fraction for the linear fraction `p` in [0, 1] of the segment.
    float apply(float p) const;
};

} // namespace eng::skel
