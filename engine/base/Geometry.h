/*
 * Small value types for points, extents, boxes and affine maps. Rect is built from a Vec2 and a
 * Size and works out its edges on each call, so changing origin or size needs no further update.
 * AffineTransform moves points with apply, chains with operator*, and carries whole boxes through
 * applyRect.
 */
#pragma once
// Points, sizes, rectangles and 2D affine transforms. World space has its origin at the
// bottom-left of the design area, y up; rotations are in degrees, clockwise positive.
#include <algorithm>
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Signed area spanned by the two vectors: with y up it is positive when `o` lies
    // counter-clockwise of this one, so (1,0) cross (0,1) is 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    constexpr bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    /// Inclusive of the edges; an empty rectangle contains nothing.
    constexpr bool containsPoint(Vec2 p) const {
        return !isEmpty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching edges count as an intersection, since a maxX of 10 is not less than a minX of 10.
    // Unlike containsPoint this does not test isEmpty, so a zero-size rectangle can still
    // intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    // Empty rectangles take part with their origin: a default Rect joined with {10, 10, 5, 5}
    // gives {0, 0, 15, 15}.
    Rect unionWith(const Rect& r) const {
        float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

/// | a c tx |
/// | b d ty |   x' = a*x + c*y + tx,  y' = b*x + d*y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this applied after `inner`: result(p) = this(inner(p)).
    constexpr AffineTransform operator*(const AffineTransform& in) const {
        // The inner offset passes through this linear part before this offset is added. Scaling by
        // 2 after a shift of 3 gives tx 6; shifting after the scale gives tx 3.
        return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
                b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
    }
    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the caller gets the identity.
        if (det == 0) return {};
        float id = 1.0f / det;
        // With scale 2 and tx 6, det is 4 and the result has scale 0.5 and tx -3, so 6 maps back
        // to 0.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    /// Bounding box of a transformed rectangle.
    Rect applyRect(const Rect& r) const {
        // Rotation or a negative scale can make any corner the extreme one, so all four are
        // mapped. A unit square turned 45 degrees gets a box about 1.41 wide.
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                     apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace eng
