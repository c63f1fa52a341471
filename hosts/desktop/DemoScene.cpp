#include "hosts/desktop/DemoScene.h"

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"

namespace host {
namespace {

const eng::Color4B kButtonColors[DemoLayer::kButtonCount] = {
    {230, 120, 40, 255}, {60, 170, 90, 255}, {70, 120, 220, 255}};
const eng::Color3B kPressedColor{255, 255, 255};

} // namespace

eng::RefPtr<DemoLayer> DemoLayer::create() { return eng::createWithInit<DemoLayer>(); }

eng::Vec2 DemoLayer::buttonCentre(int index) { return {240, 460 - 110 * float(index)}; }

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    // A light band near the top stands in for a title.
    auto title = eng::LayerColor::create({250, 220, 90, 255}, 360, 24);
    title->setPosition(60, 600);
    addChild(title, 0, 100);
    for (int i = 0; i < kButtonCount; ++i) {
        auto button = eng::LayerColor::create(kButtonColors[i], kButtonWidth, kButtonHeight);
        eng::Vec2 c = buttonCentre(i);
        button->setPosition(c.x - kButtonWidth / 2, c.y - kButtonHeight / 2);
        addChild(button, 1, kFirstButtonTag + i);
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

eng::LayerColor* DemoLayer::buttonAt(eng::Vec2 p) const {
    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = getChildByTag<eng::LayerColor>(kFirstButtonTag + i);
        if (b && b->getBoundingBox().containsPoint(convertToNodeSpace(p))) return b;
    }
    return nullptr;
}

bool DemoLayer::onTouchBegan(eng::Touch* touch) {
    pressed_ = buttonAt(touch->getLocation());
    if (!pressed_) return false;
    pressed_->setColor(kPressedColor);
    return true;
}

void DemoLayer::onTouchEnded(eng::Touch* touch) {
    if (!pressed_) return;
    int index = pressed_->getTag() - kFirstButtonTag;
    const eng::Color4B& c = kButtonColors[index];
    pressed_->setColor({c.r, c.g, c.b});
    pressed_ = nullptr;
    if (!buttonAt(touch->getLocation())) return;
    eng::log("demo: item %d activated", index + 1);
    // The last button buys coins through the host, like the game's store does.
    if (index == kButtonCount - 1) eng::HostBridge::getInstance()->send({kPurchaseItem, 0, 0});
}

void DemoLayer::keyBackClicked() { eng::log("demo: back key"); }

eng::RefPtr<eng::Scene> createDemoScene() {
    auto scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create({24, 32, 56, 255}), -1);
    scene->addChild(DemoLayer::create(), 0, 1);
    return scene;
}

} // namespace host
