/*
 * Builds the store window from the kTabs table and switches between its tabs. An entry's position
 * in that table is also its index in the switcher, the tag of its button and, added to
 * kCaptionTagBase, the tag of its caption, so currentTab_ is enough to find them. The switcher is
 * built first, then the button strip, then the captions. Later a tab button leads to changeLayer()
 * and the close button to menuClose(), while StoreBelow carries news to the screen underneath.
 */
#include "store/Store.h"

#include <iterator>
#include <vector>

#include "app/BattleTutorialLink.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "store/StoreBelow.h"
#include "store/StoreDefence.h"
#include "store/StoreFruits.h"
#include "store/StoreProps.h"
#include "store/StoreWeapon.h"

namespace {
Store* g_store = nullptr;

constexpr const char* kTabOn = "common/common_tab0.png";
constexpr const char* kTabOff = "common/common_tab1.png";
constexpr float kTabOnY = 579, kTabOffY = 582, kTabShift = 18;

/// One tab: the layer it shows, its button's place and its caption.
struct Tab {
    eng::RefPtr<eng::Layer> (*make)();
    float buttonX;
    const char* caption;
    float captionX, captionScaleX;
};
template <class T> eng::RefPtr<eng::Layer> makeTab() { return T::create(); }
constexpr float kCaptionY = 598, kCaptionScaleY = 0.6f;
constexpr Tab kTabs[] = {
    {makeTab<StoreFruits>, 65, "Fruit", 110, 0.6f},
    {makeTab<StoreWeapon>, 163, "Weapon", 208, 0.45f},
    {makeTab<StoreDefence>, 244, "Castle", 290, 0.5f},
    {makeTab<StoreProps>, 325, "Prop", 368, 0.6f},
};
constexpr int kTabCount = static_cast<int>(std::size(kTabs));

// Turns design coordinates into screen coordinates, scaling first and adding the offset
// afterwards: with scaleNumber 2 and offset_w 10, x 65 lands at 140.
eng::Vec2 placed(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }
} // namespace

eng::RefPtr<Store> Store::create() {
    auto store = eng::makeRef<Store>();
    if (!store->initStore()) return nullptr;
    return store;
}

Store* Store::sharedStatic() { return g_store; }

Store::~Store() {
    // A newer window may have taken the pointer over, so it is cleared only by the window it still
    // names.
    if (g_store == this) g_store = nullptr;
}

bool Store::initStore() {
    // A second close while shrinking shrinks again; the frame is removed once.
    if (!initModal(kTouchPriority, {.closeOnce = false})) return false;
    currentTab_ = 0;
    winSize_ = eng::Director::getInstance()->getWinSize();
    g_store = this;

    if (auto bg = eng::Sprite::create("common/common_bg.png")) {
        bg->setPosition(winSize_.width / 2, winSize_.height / 2);
        addChild(bg);
    }
    // A tab that cannot be built would leave the switcher with a hole: refuse the frame.
    if (!buildTabs()) {
        eng::log("Store: a tab could not be built");
        if (g_store == this) g_store = nullptr;
        return false;
    }
    buildTabMenu();
    forwardTouchesTo(tabMenu_.get());
    buildCaptions();
    return true;
}

bool Store::buildTabs() {
    std::vector<eng::RefPtr<eng::Layer>> layers;
    for (const Tab& tab : kTabs) {
        auto layer = tab.make();
        if (!layer) return false;
        layers.push_back(layer);
    }
    switcher_ = eng::LayerMultiplex::create(layers);
    if (!switcher_) return false;
    switcher_->setAnchorPoint({0, 0});
    switcher_->setPosition(0, 0);
    addChild(switcher_);
    return true;
}

void Store::buildTabMenu() {
    tabMenu_ = eng::Menu::create();
    tabMenu_->setPosition(0, 0);
    tabMenu_->setAnchorPoint({0, 0});
    tabMenu_->setTouchPriority(kTabMenuPriority);
    addChild(tabMenu_, 1);

    auto close = Helper::getNormalSpriteMenu("common/btn_close_normal.png", "common/btn_close_normal.png",
                                             0.95f, [this](eng::Ref* sender) { menuClose(sender); });
    if (close) {
        close->setPosition(placed(425, 572));
        tabMenu_->addChild(close, 0, kCloseTag);
    }
    for (int tag = 0; tag < kTabCount; ++tag) {
        // The x values in kTabs hold while tab 0 is selected, which is why currentTab_ has to be 0
        // when the strip is built.
        const bool on = tag == currentTab_;
        const char* image = on ? kTabOn : kTabOff;
        auto item =
            eng::MenuItemImage::create(image, image, [this](eng::Ref* sender) { changeLayer(sender); });
        if (!item) continue;
        item->setAnchorPoint({0, 0});
        item->setPosition(placed(kTabs[tag].buttonX, on ? kTabOnY : kTabOffY));
        tabMenu_->addChild(item, 0, tag);
    }
}

void Store::buildCaptions() {
    for (int i = 0; i < kTabCount; ++i) {
        const Tab& tab = kTabs[i];
        auto label = eng::LabelBMFont::create(tab.caption, fontBMG1);
        if (!label) continue;
        label->setPosition(placed(tab.captionX, kCaptionY));
        label->setScale(tab.captionScaleX, kCaptionScaleY);
        addChild(label, 1, kCaptionTagBase + i);
    }
}

void Store::setTabImage(int tag, bool selected) {
    auto* item = dynamic_cast<eng::MenuItemSprite*>(tabMenu_->getChildByTag(tag));
    if (!item) return;
    const char* file = selected ? kTabOn : kTabOff;
    // The normal and the selected state each get a sprite of their own, because a node cannot have
    // two parents.
    item->setNormalImage(eng::Sprite::create(file));
    item->setSelectedImage(eng::Sprite::create(file));
    // Only y is set: x carries the slides made by changeLayer() and must not be reset from the
    // table.
    item->setPositionY((selected ? kTabOnY : kTabOffY) * scaleNumber + offset_h);
}

void Store::changeLayer(eng::Ref* sender) {
    Helper::playEffect(effect_click);
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    const int n = button->getTag();
    // Pressing the open tab stops here, after the click sound. Going on would set its image to
    // selected and then straight back to unselected.
    if (n == currentTab_ || n < 0 || n >= kTabCount) return;

    setTabImage(n, true);
    setTabImage(currentTab_, false);
    // The tabs between the old and the new one slide towards the old one.
    const int lo = n > currentTab_ ? currentTab_ + 1 : n + 1;
    const int hi = n > currentTab_ ? n : currentTab_;
    const float dx = (n > currentTab_ ? -kTabShift : kTabShift) * scaleNumber;
    for (int tag = lo; tag <= hi; ++tag) {
        if (auto* b = tabMenu_->getChildByTag(tag)) b->setPositionX(b->getPositionX() + dx);
        if (auto* c = getChildByTag(kCaptionTagBase + tag)) c->setPositionX(c->getPositionX() + dx);
    }
    switcher_->switchTo(unsigned(n));
    // Updated after the images and the slide, since both need to know the old tab.
    currentTab_ = n;
    if (n == 0) fruitTabEntered();
}

// Over the first level the fruit tab carries the last step of the store lesson.
void Store::fruitTabEntered() {
    if (whichScene != 2) return;
    if (auto* battle = BattleTutorialLink::live()) battle->storeLessonOnFruitTab();
}

void Store::menuClose(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    playExitAnimation();
}

void Store::removeVeil() { StoreBelow::removeVeil(); }

void Store::onEnterTransitionDidFinish() {
    ModalLayer::onEnterTransitionDidFinish();
    // The window opens on its first tab without a call to changeLayer(), so that entry is reported
    // from here.
    if (currentTab_ == 0) fruitTabEntered();
}

void Store::onExit() {
    // Done on leaving the stage and not in menuClose(), so the map's count follows the window's
    // exit and not the button press.
    StoreBelow::storeClosed();
    unregisterTouch();
    ModalLayer::onExit();
}
