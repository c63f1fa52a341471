#pragma once
// A layer filled with one colour (veils, masks, panels): one quad of the white texture,
// colour premultiplied by the displayed opacity.
#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    /// As big as the design area.
    static RefPtr<LayerColor> create(Color4B color = {0, 0, 0, 0});
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    bool init() override { return initWithColor({0, 0, 0, 0}); }
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    void changeWidth(float w) { setContentSize({w, contentSize_.height}); }
    void changeHeight(float h) { setContentSize({contentSize_.width, h}); }
    void changeWidthAndHeight(float w, float h) { setContentSize({w, h}); }

    void draw(RenderContext& ctx) override;
    const char* typeName() const override { return "LayerColor"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    LayerColor() = default;
    ENG_ALLOW_CREATE

    BlendFunc blend_ = BlendFunc::premultiplied();
};

} // namespace eng
