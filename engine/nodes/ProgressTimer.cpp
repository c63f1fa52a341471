/*
 * Draws the part of a sprite that a percentage uncovers, as one quad for a bar or a triangle fan
 * for a radial sweep. Both shapes are first worked out in unit coordinates, by barRect or
 * radialFan, and vertexAt then maps each point onto the sprite's quad and texture coordinates. The
 * sprite supplies its quad, texture, blend and own colour, but the placement comes from this
 * node's world transform.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Clockwise angle from straight up, in [0, 2π).
float clockAngle(Vec2 d) {
    // The arguments are swapped from the usual y, x so that zero points up and angles grow
    // clockwise: (1, 0) gives π/2.
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `c` at clockwise angle `a` leaves the unit square.
Vec2 rimPoint(Vec2 c, float a) {
    Vec2 dir{std::sin(a), std::cos(a)};
    // Each edge the ray heads for gives a distance, and the smallest is where it leaves the
    // square. Components near zero are skipped to avoid dividing by them. From (0.5, 0.5) at π/2
    // only the right edge counts, t is 0.5 and the result is (1, 0.5).
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (1 - c.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -c.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1 - c.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -c.y / dir.y);
    return {std::clamp(c.x + dir.x * t, 0.f, 1.f), std::clamp(c.y + dir.y * t, 0.f, 1.f)};
}
} // namespace

RefPtr<ProgressTimer> ProgressTimer::create(RefPtr<Sprite> sprite) {
    RefPtr<ProgressTimer> obj(new ProgressTimer());
    return obj->init(std::move(sprite)) ? obj : nullptr;
}

bool ProgressTimer::init(RefPtr<Sprite> sprite) {
    if (!sprite) return false;
    setAnchorPoint({0.5f, 0.5f});
    setSprite(std::move(sprite));
    return true;
}

void ProgressTimer::setSprite(RefPtr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // The size is taken once here; resizing the sprite later does not resize this node.
    if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.f, 100.f); }

void ProgressTimer::setMidpoint(Vec2 m) {
    midpoint_ = {std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f)};
}

// Each axis shows a span of 1 - rate + rate * alpha centred on the midpoint, pushed back
// inside [0, 1] when it pokes out.
Rect ProgressTimer::barRect() const {
    float alpha = percentage_ / 100.f;
    float span[2] = {1 - barChangeRate_.x + barChangeRate_.x * alpha,
                     1 - barChangeRate_.y + barChangeRate_.y * alpha};
    float mid[2] = {midpoint_.x, midpoint_.y}, lo[2], hi[2];
    for (int k = 0; k < 2; ++k) {
        span[k] = std::clamp(span[k], 0.f, 1.f);
        lo[k] = mid[k] - span[k] / 2;
        hi[k] = mid[k] + span[k] / 2;
        // Shifting both ends keeps the span's length. With midpoint (0, 0), rate (1, 0) and 25 %,
        // x starts as -0.125..0.125 and becomes 0..0.25, while y goes from -0.5..0.5 to 0..1.
        if (lo[k] < 0) hi[k] -= lo[k], lo[k] = 0;
        if (hi[k] > 1) lo[k] -= hi[k] - 1, hi[k] = 1;
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

std::vector<Vec2> ProgressTimer::radialFan() const {
    std::vector<Vec2> fan;
    float sweep = percentage_ / 100.f * kTwoPi;
    if (sweep <= 0) return fan;
    Vec2 c = midpoint_;
    auto angleOf = [&](Vec2 p) {
        Vec2 d = p - c;
        // Mirroring x measures the angle anticlockwise, so the same sweep test and sort serve both
        // directions.
        if (reverse_) d.x = -d.x;
        return clockAngle(d);
    };
    fan.push_back(c);
    fan.push_back({c.x, 1});
    Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    std::vector<std::pair<float, Vec2>> passed;
    for (Vec2 k : corners) {
        float a = angleOf(k);
        // A corner straight above the midpoint has angle 0 and would repeat the starting
        // direction, so it is left out. At 50 % from the centre the sweep is π, and the corners
        // (1, 1) at π/4 and (1, 0) at 3π/4 are passed before the end point (0.5, 0).
        if (a > 1e-6f && a < sweep) passed.push_back({a, k});
    }
    std::sort(passed.begin(), passed.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [a, p] : passed) fan.push_back(p);
    Vec2 end = rimPoint(c, reverse_ ? kTwoPi - sweep : sweep);
    // A full sweep ends exactly on the starting rim point, so rounding leaves no sliver open.
    if (sweep >= kTwoPi - 1e-6f) end = {c.x, 1};
    fan.push_back(end);
    return fan;
}

void ProgressTimer::colour(uint8_t rgba[4]) const {
    Color3B sc = sprite_->getColor();
    // Both opacities multiply, and the colour channels are then scaled by the result, giving
    // premultiplied colour.
    unsigned a = unsigned(displayedOpacity_) * sprite_->getOpacity() / 255;
    rgba[0] = uint8_t(unsigned(displayedColor_.r) * sc.r / 255 * a / 255);
    rgba[1] = uint8_t(unsigned(displayedColor_.g) * sc.g / 255 * a / 255);
    rgba[2] = uint8_t(unsigned(displayedColor_.b) * sc.b / 255 * a / 255);
    rgba[3] = uint8_t(a);
}

// Bilinear over the sprite's quad, so trimmed and rotated frames map correctly.
Vertex ProgressTimer::vertexAt(Vec2 u, const Vec2 pos[4], const Vec2 uv[4], uint8_t rgba[4]) const {
    auto lerp2 = [&](const Vec2 q[4]) {
        // Corners come in the order bottom-left, bottom-right, top-left, top-right, as localQuad
        // fills them.
        Vec2 bottom = q[0] * (1 - u.x) + q[1] * u.x, top = q[2] * (1 - u.x) + q[3] * u.x;
        return bottom * (1 - u.y) + top * u.y;
    };
    Vec2 p = world_.apply(lerp2(pos)), t = lerp2(uv);
    return {p.x, p.y, rgba[0], rgba[1], rgba[2], rgba[3], t.x, t.y};
}

void ProgressTimer::draw(RenderContext& ctx) {
    if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0) return;
    Vec2 pos[4], uv[4];
    sprite_->localQuad(pos, uv);
    uint8_t rgba[4];
    colour(rgba);
    TextureId id = sprite_->getTexture()->id(ctx.renderer);
    BlendFunc blend = sprite_->getBlendFunc();
    if (type_ == Type::Bar) {
        Rect r = barRect();
        if (r.isEmpty()) return;
        Vertex* v = ctx.renderer.reserveQuads(id, blend, 1);
        if (!v) return;
        Vec2 units[4] = {
            {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
        for (int k = 0; k < 4; ++k) v[k] = vertexAt(units[k], pos, uv, rgba);
        return;
    }
    std::vector<Vec2> fan = radialFan();
    std::vector<Vertex> verts;
    std::vector<uint16_t> idx;
    for (Vec2 p : fan) verts.push_back(vertexAt(p, pos, uv, rgba));
    // Every triangle shares the centre at index 0, so five outline points give three triangles.
    for (uint16_t i = 1; i + 1 < uint16_t(fan.size()); ++i) idx.insert(idx.end(), {0, i, uint16_t(i + 1)});
    ctx.renderer.drawTriangles(id, blend, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

void ProgressTimer::dumpFields(nlohmann::json& out) const {
    out["percentage"] = percentage_;
    out["type"] = type_ == Type::Bar ? "bar" : "radial";
    if (sprite_) {
        nlohmann::json inner;
        sprite_->dumpFields(inner);
        // Only what identifies the image is copied from the sprite; its other fields are left out.
        if (inner.contains("texture")) out["texture"] = inner["texture"];
        if (inner.contains("frame")) out["frame"] = inner["frame"];
    }
}

} // namespace eng
