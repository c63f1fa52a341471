#pragma once
// Shows part of a sprite by a percentage. Bar: the visible rectangle grows from the
// midpoint along the change rate's axes (midpoint (0,0) with rate (1,0) fills left to
// right at full height). Radial: a fan around the midpoint from 12 o'clock, clockwise,
// or anticlockwise when reversed.
#include "engine/nodes/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// Null without a sprite.
    static RefPtr<ProgressTimer> create(RefPtr<Sprite> sprite);
    using Node::init;
    bool init(RefPtr<Sprite> sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    void setSprite(RefPtr<Sprite> sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    /// The visible bar rectangle in unit coordinates of the sprite (0..1 each axis).
    Rect barRect() const;
    /// The radial fan outline in unit coordinates: centre first, then the rim points
    /// from 12 o'clock in sweep order. Empty at 0 %.
    std::vector<Vec2> radialFan() const;

    void draw(RenderContext& ctx) override;
    const char* typeName() const override { return "ProgressTimer"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    ProgressTimer() = default;
    ENG_ALLOW_CREATE

private:
    Vertex vertexAt(Vec2 unit, const Vec2 pos[4], const Vec2 uv[4], uint8_t rgba[4]) const;
    void colour(uint8_t rgba[4]) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

} // namespace eng
