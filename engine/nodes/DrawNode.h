#pragma once
// Untextured filled shapes kept in node space and drawn as one triangle list with the
// white texture. Colours are straight alpha; they are premultiplied (and multiplied by
// the node's displayed colour and opacity) when drawn.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();

    /// A convex polygon fan; a positive border width adds a band that wide, centred on
    /// the outline, in `borderColor`.
    void drawPolygon(const Vec2* points, int count, Color4F fillColor, float borderWidth,
                     Color4F borderColor);
    void drawPolygon(const std::vector<Vec2>& points, Color4F fillColor, float borderWidth = 0,
                     Color4F borderColor = {0, 0, 0, 0}) {
        drawPolygon(points.data(), int(points.size()), fillColor, borderWidth, borderColor);
    }
    void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    /// A filled circle (32 segments).
    void drawDot(Vec2 center, float radius, Color4F color);
    /// A segment `radius` thick on each side, square ends.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void clear();
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    struct LocalVertex {
        Vec2 pos;
        Color4F color;
    };
    const std::vector<LocalVertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }
    int triangleCount() const { return int(indices_.size() / 3); }

    void draw(RenderContext& ctx) override;
    const char* typeName() const override { return "DrawNode"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    DrawNode() = default;
    ENG_ALLOW_CREATE

private:
    uint16_t addVertex(Vec2 p, Color4F c);
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4F color);

    std::vector<LocalVertex> vertices_;
    std::vector<uint16_t> indices_;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

} // namespace eng
