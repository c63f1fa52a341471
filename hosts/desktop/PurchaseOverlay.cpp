#include "hosts/desktop/PurchaseOverlay.h"

#include "engine/nodes/LabelBMFont.h"

namespace host {
namespace {

const char* kFont = "ziti/fontwhite.fnt";
constexpr float kButtonW = 140, kButtonH = 60;

void addText(eng::Node* parent, const std::string& text, eng::Vec2 at, float scale, float width = 0) {
    auto label = eng::LabelBMFont::create(text, kFont, width);
    if (!label) return; // no fonts: the panel still works, only unlabeled
    label->setPosition(at);
    label->setScale(scale);
    parent->addChild(label, 1);
}

} // namespace

eng::RefPtr<PurchaseOverlay> PurchaseOverlay::create(const std::string& title, const std::string& detail,
                                                     std::function<void(bool)> answer) {
    return eng::createWithInit<PurchaseOverlay>(title, detail, std::move(answer));
}

bool PurchaseOverlay::init(const std::string& title, const std::string& detail,
                           std::function<void(bool)> answer) {
    if (!Layer::init()) return false;
    answer_ = std::move(answer);
    addChild(eng::LayerColor::create({0, 0, 0, 170}));
    auto panel = eng::LayerColor::create({40, 48, 80, 255}, 420, 280);
    panel->setPosition(30, 240);
    addChild(panel);
    addText(this, title, {240, 480}, 1.0f);
    addText(this, detail, {240, 410}, 0.6f, 640);
    addButton(kBuyTag, "BUY", {60, 170, 90, 255});
    addButton(kCancelTag, "CANCEL", {190, 70, 60, 255});
    // Above every game handler (menus sit at -128) and swallowing.
    setTouchPriority(-100000);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void PurchaseOverlay::addButton(int tag, const char* text, eng::Color4B color) {
    auto b = eng::LayerColor::create(color, kButtonW, kButtonH);
    eng::Vec2 c = buttonCentre(tag);
    b->setPosition(c.x - kButtonW / 2, c.y - kButtonH / 2);
    b->setCascadeColorEnabled(false);
    addText(b.get(), text, {kButtonW / 2, kButtonH / 2}, 0.8f);
    addChild(b, 2, tag);
}

int PurchaseOverlay::buttonAt(eng::Vec2 p) const {
    for (int tag : {kBuyTag, kCancelTag}) {
        const eng::Node* b = getChildByTag(tag);
        if (b && b->getBoundingBox().containsPoint(p)) return tag;
    }
    return 0;
}

bool PurchaseOverlay::onTouchBegan(eng::Touch* touch) {
    pressed_ = buttonAt(touch->getLocation());
    return true; // claims every touch: nothing reaches the game while the prompt is up
}

void PurchaseOverlay::onTouchEnded(eng::Touch* touch) {
    int tag = pressed_;
    pressed_ = 0;
    if (tag && buttonAt(touch->getLocation()) == tag) finish(tag == kBuyTag);
}

void PurchaseOverlay::keyBackClicked() { finish(false); }

void PurchaseOverlay::finish(bool accept) {
    // The callback usually removes this overlay: keep it alive until we return.
    eng::RefPtr<PurchaseOverlay> keep(this);
    auto answer = std::move(answer_);
    answer_ = {};
    if (answer) answer(accept);
}

} // namespace host
