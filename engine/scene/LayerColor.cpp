/*
 * Splits an RGBA value into the node's colour and opacity, so cascading from parents applies to
 * both, then draws from the displayed results and the world transform that visit refreshed just
 * before.
 */
#include "engine/scene/LayerColor.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"

namespace eng {

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    RefPtr<LayerColor> layer(new LayerColor());
    return layer->initWithColor(color) ? layer : nullptr;
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    RefPtr<LayerColor> layer(new LayerColor());
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool LayerColor::initWithColor(Color4B color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    Layer::init();
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(RenderContext& ctx) {
    Vertex* v = ctx.renderer.reserveQuads(kWhiteTexture, blend_, 1);
    if (!v) return;
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    const uint8_t a = displayedOpacity_;
    // Adding 127 rounds to nearest instead of down: c = 3 at a = 128 gives (384 + 127) / 255 = 2,
    // where plain division gives 1.
    auto pm = [a](uint8_t c) { return static_cast<uint8_t>((unsigned(c) * a + 127) / 255); };
    for (int i = 0; i < 4; ++i) {
        Vec2 p = world_.apply(corners[i]);
        // Bit 0 of i selects x and bit 1 selects y, matching the order of corners: i = 2 is {0, h}
        // with texture coordinates (0, 1).
        v[i] = {p.x, p.y,          pm(displayedColor_.r), pm(displayedColor_.g), pm(displayedColor_.b),
                a,   float(i & 1), float(i >> 1)};
    }
}

void LayerColor::dumpFields(nlohmann::json& out) const {
    Layer::dumpFields(out);
    out["size"] = {contentSize_.width, contentSize_.height};
    out["color"] = {color_.r, color_.g, color_.b, opacity_};
}

} // namespace eng
