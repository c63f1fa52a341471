#pragma once
// What the host shows until the game's application is linked in: a backdrop and a
// column of three buttons. Activating a button logs "demo: item N activated" and flashes
// it; the last button also asks the host for item kPurchaseItem. The back key logs
// "demo: back key". Automation tests drive it.
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace host {

class DemoLayer : public eng::Layer {
public:
    static eng::RefPtr<DemoLayer> create();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void keyBackClicked() override;
    const char* typeName() const override { return "DemoLayer"; }

    static constexpr int kButtonCount = 3;
    static constexpr int kFirstButtonTag = 1;
    /// Centre of button `index` (0 = top) in world points.
    static eng::Vec2 buttonCentre(int index);
    static constexpr float kButtonWidth = 240, kButtonHeight = 70;
    static constexpr int kPurchaseItem = '5';

private:
    DemoLayer() = default;
    ENG_ALLOW_CREATE
    /// The button under `p`, or null.
    eng::LayerColor* buttonAt(eng::Vec2 p) const;

    eng::LayerColor* pressed_ = nullptr;
};

/// The demo's scene: backdrop and DemoLayer.
eng::RefPtr<eng::Scene> createDemoScene();

} // namespace host
