/*
 * Collects coloured shapes as vertices and 16-bit indices in node space, then submits them as one
 * triangle list. The shape methods reduce to a polygon fan or a four-corner quad, and both append
 * to the same two arrays. Shapes accumulate in call order and are drawn again each frame until
 * clear is called. Position, tint and opacity are applied at draw time, so moving or fading the
 * node leaves the stored data unchanged.
 */
#include "engine/nodes/DrawNode.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {

RefPtr<DrawNode> DrawNode::create() {
    RefPtr<DrawNode> obj(new DrawNode());
    return obj->init() ? obj : nullptr;
}

uint16_t DrawNode::addVertex(Vec2 p, Color4F c) {
    vertices_.push_back({p, c});
    return uint16_t(vertices_.size() - 1);
}

// Corners must go round the outline, since the two triangles (0, 1, 2) and (0, 2, 3) share the
// diagonal from a to c.
void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4F color) {
    uint16_t i0 = addVertex(a, color), i1 = addVertex(b, color), i2 = addVertex(c, color),
             i3 = addVertex(d, color);
    indices_.insert(indices_.end(), {i0, i1, i2, i0, i2, i3});
}

void DrawNode::drawPolygon(const Vec2* points, int count, Color4F fill, float borderWidth, Color4F border) {
    if (!points || count < 3) return;
    // The worst case is one fill vertex per point plus four per border segment: a bordered square
    // needs 4 + 16 = 20. The check comes before anything is added, so a refused polygon leaves the
    // arrays untouched.
    if (vertices_.size() + size_t(count) * 5 > 65535) {
        log("draw node: too many vertices");
        return;
    }
    // A transparent fill is still geometry: it counts when the node is a stencil.
    uint16_t first = addVertex(points[0], fill);
    for (int i = 1; i < count; ++i) addVertex(points[i], fill);
    // Every triangle starts at the first point: five points give (0, 1, 2), (0, 2, 3) and (0, 3,
    // 4).
    for (int i = 1; i + 1 < count; ++i)
        indices_.insert(indices_.end(), {first, uint16_t(first + i), uint16_t(first + i + 1)});
    if (borderWidth > 0 && border.a > 0)
        for (int i = 0; i < count; ++i)
            drawSegment(points[i], points[(i + 1) % count], borderWidth / 2, border);
}

void DrawNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) {
    Vec2 p[3] = {a, b, c};
    drawPolygon(p, 3, color, 0, {});
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4F color) {
    Vec2 p[4] = {o, {d.x, o.y}, d, {o.x, d.y}};
    drawPolygon(p, 4, color, 0, {});
}

void DrawNode::drawDot(Vec2 center, float radius, Color4F color) {
    constexpr int kSegments = 32;
    Vec2 p[kSegments];
    for (int i = 0; i < kSegments; ++i) {
        float a = float(i) * 6.28318530718f / kSegments;
        p[i] = {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
    }
    drawPolygon(p, kSegments, color, 0, {});
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    Vec2 d = to - from;
    float len = d.length();
    // A zero length would divide by zero below, so coinciding points draw nothing.
    if (len <= 0 || radius <= 0) return;
    // n points sideways and t along the segment, both of length radius. From (0, 0) to (10, 0)
    // with radius 2 they are (0, 2) and (2, 0), so the quad spans x -2 to 12 and y -2 to 2.
    Vec2 n = Vec2(-d.y, d.x) * (radius / len), t = d * (radius / len);
    addQuad(from - t + n, from - t - n, to + t - n, to + t + n, color);
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(RenderContext& ctx) {
    if (indices_.empty()) return;
    std::vector<Vertex> out;
    out.reserve(vertices_.size());
    float nr = displayedColor_.r / 255.f, ng = displayedColor_.g / 255.f, nb = displayedColor_.b / 255.f;
    float na = displayedOpacity_ / 255.f;
    // Clamps before scaling, so colour components outside 0 to 1 cannot wrap round in the byte.
    auto to8 = [](float v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); };
    for (const LocalVertex& lv : vertices_) {
        Vec2 w = world_.apply(lv.pos);
        float a = lv.color.a * na;
        out.push_back({w.x, w.y, to8(lv.color.r * nr * a), to8(lv.color.g * ng * a), to8(lv.color.b * nb * a),
                       to8(a), 0.5f, 0.5f});
    }
    ctx.renderer.drawTriangles(kWhiteTexture, blend_, out.data(), int(out.size()), indices_.data(),
                               int(indices_.size()));
}

void DrawNode::dumpFields(nlohmann::json& out) const { out["triangles"] = triangleCount(); }

} // namespace eng
