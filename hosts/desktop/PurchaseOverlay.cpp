/*
 * Builds a modal prompt and reports one yes or no through a callback. init() splits the detail
 * text into lines, sizes the panel to fit them and places text and buttons from the panel's
 * centre. A touch remembers the button it began on, and its release on the same button leads to
 * finish(), as does the back key. finish() gives up the callback before calling it, so later input
 * has nothing left to answer.
 */
#include "hosts/desktop/PurchaseOverlay.h"

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace host {
namespace {

// The game's fonts and frames (the generated asset tree).
const char* kWhite = "ziti/fontwhite.fnt";
const char* kGreen = "ziti/fontgreen.fnt";
const char* kFrame = "common/kuang.png";
constexpr eng::Rect kFrameInsets{22, 22, 1, 1};
constexpr eng::Rect kButtonInsets{20, 28, 1, 1};
constexpr float kPanelW = 400, kLineH = 30, kButtonW = 150, kButtonH = 56;

void addText(eng::Node* parent, const std::string& text, eng::Vec2 at, float scale, const char* font) {
    auto label = eng::LabelBMFont::create(text, font);
    if (!label) return; // no fonts: the panel still works, only unlabeled
    label->setPosition(at);
    label->setScale(scale);
    parent->addChild(label, 1);
}

/// A stretched image, or a flat panel of `fallback` when the image is missing.
eng::RefPtr<eng::Node> framed(const char* file, eng::Rect insets, eng::Size size, eng::Color4B fallback) {
    if (auto texture = eng::TextureCache::getInstance()->addImage(file)) {
        eng::Rect whole(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
        if (auto sprite = eng::Scale9Sprite::create(file, whole, insets)) {
            sprite->setContentSize(size);
            sprite->setAnchorPoint({0.5f, 0.5f});
            return sprite;
        }
    }
    auto flat = eng::LayerColor::create(fallback, size.width, size.height);
    flat->setIgnoreAnchorPointForPosition(false);
    flat->setAnchorPoint({0.5f, 0.5f});
    return flat;
}

// Strips spaces only, not tabs. Text made up of spaces gives an empty string, which detailLines()
// uses to skip blank grants.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

// "Pack: +5, +2" gives "Pack", "+5", "+2"; text without a colon comes back whole as one entry. The
// result is never empty, and init() relies on that when it takes front().
std::vector<std::string> PurchaseOverlay::detailLines(const std::string& detail) {
    const size_t colon = detail.find(':');
    if (colon == std::string::npos) return {detail};
    std::vector<std::string> lines = {trimmed(detail.substr(0, colon))};
    std::string rest = detail.substr(colon + 1);
    // The last part has no comma, so `comma` becomes the size and `start` ends one past it, which
    // stops the loop. In " +5, +2" (size 7), start goes 0, 4, 8.
    for (size_t start = 0; start <= rest.size();) {
        size_t comma = rest.find(',', start);
        if (comma == std::string::npos) comma = rest.size();
        if (std::string part = trimmed(rest.substr(start, comma - start)); !part.empty())
            lines.push_back(part);
        start = comma + 1;
    }
    return lines;
}

eng::RefPtr<PurchaseOverlay> PurchaseOverlay::create(const std::string& title, const std::string& detail,
                                                     std::function<void(bool)> answer) {
    return eng::createWithInit<PurchaseOverlay>(title, detail, std::move(answer));
}

bool PurchaseOverlay::init(const std::string& title, const std::string& detail,
                           std::function<void(bool)> answer) {
    if (!Layer::init()) return false;
    answer_ = std::move(answer);
    // The whole view, letterbox included: centred at every window size.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    centre_ = {win.width / 2, win.height / 2};
    addChild(eng::LayerColor::create({0, 0, 0, 170}, win.width, win.height));

    const std::vector<std::string> lines = detailLines(detail);
    // Three lines give 250: the title sits 85 above the centre, the lines at +43, +13 and -17, and
    // the buttons at -77.
    const float height = 160 + kLineH * float(lines.size());
    addPanel({kPanelW, height});
    float y = centre_.y + height / 2 - 40;
    addText(this, title, {centre_.x, y}, 1.0f, kGreen);
    y -= 42;
    addText(this, lines.front(), {centre_.x, y}, 0.85f, kWhite);
    for (size_t i = 1; i < lines.size(); ++i)
        addText(this, lines[i], {centre_.x, y -= kLineH}, 0.75f, kWhite);
    // Must be set before addButton(), which reads it through buttonCentre().
    buttonsY_ = centre_.y - height / 2 + 48;
    addButton(kBuyTag, "Buy", "common/btn_0.png", kWhite);
    addButton(kCancelTag, "Cancel", "common/btn_1.png", kWhite);
    // Above every game handler (menus sit at -128) and swallowing.
    setTouchPriority(-100000);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void PurchaseOverlay::addPanel(eng::Size size) {
    auto panel = framed(kFrame, kFrameInsets, size, {250, 236, 200, 255});
    panel->setPosition(centre_);
    addChild(panel, 0, kPanelTag);
}

// A tag other than kBuyTag gets the Cancel position.
eng::Vec2 PurchaseOverlay::buttonCentre(int tag) const {
    return {centre_.x + (tag == kBuyTag ? -90.0f : 90.0f), buttonsY_};
}

void PurchaseOverlay::addButton(int tag, const char* text, const char* image, const char* font) {
    auto b = framed(image, kButtonInsets, {kButtonW, kButtonH}, {230, 140, 40, 255});
    b->setPosition(buttonCentre(tag));
    b->setCascadeColorEnabled(false);
    addText(b.get(), text, {kButtonW / 2, kButtonH * 0.58f}, 0.9f, font);
    addChild(b, 2, tag);
}

// 0 means no button, so a button's tag must not be 0.
int PurchaseOverlay::buttonAt(eng::Vec2 p) const {
    for (int tag : {kBuyTag, kCancelTag}) {
        const eng::Node* b = getChildByTag(tag);
        if (b && b->getBoundingBox().containsPoint(p)) return tag;
    }
    return 0;
}

bool PurchaseOverlay::onTouchBegan(eng::Touch* touch) {
    // Remembers where the press began, 0 when it missed both buttons.
    pressed_ = buttonAt(touch->getLocation());
    return true; // claims every touch: nothing reaches the game while the prompt is up
}

void PurchaseOverlay::onTouchEnded(eng::Touch* touch) {
    // The press is copied and cleared first because the overlay may be gone once finish() returns;
    // nothing may touch a member after that call.
    int tag = pressed_;
    pressed_ = 0;
    if (tag && buttonAt(touch->getLocation()) == tag) finish(tag == kBuyTag);
}

void PurchaseOverlay::keyBackClicked() { finish(false); }

// Answers at most once: the callback is moved out and the member emptied explicitly, as a
// moved-from std::function has no specified content. A second call finds it empty and does
// nothing.
void PurchaseOverlay::finish(bool accept) {
    // The callback usually removes this overlay: keep it alive until we return.
    eng::RefPtr<PurchaseOverlay> keep(this);
    auto answer = std::move(answer_);
    answer_ = {};
    if (answer) answer(accept);
}

} // namespace host
