#include "store/Store.h"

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

struct TabButton {
    const char* image;
    float x, y;
};
constexpr TabButton kTabButtons[4] = {
    {kTabOn, 65, 579}, {kTabOff, 163, 582}, {kTabOff, 244, 582}, {kTabOff, 325, 582}};

struct Caption {
    const char* text;
    float x, y, sx, sy;
};
constexpr Caption kCaptions[4] = {
    {"Fruit", 110, 598, 0.6f, 0.6f},
    {"Weapon", 208, 598, 0.45f, 0.6f},
    {"Castle", 290, 598, 0.5f, 0.6f},
    {"Prop", 368, 598, 0.6f, 0.6f},
};

eng::Vec2 placed(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }
} // namespace

eng::RefPtr<Store> Store::create() {
    auto store = eng::makeRef<Store>();
    if (!store->initStore()) return nullptr;
    return store;
}

Store* Store::sharedStatic() { return g_store; }

Store::~Store() {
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
    fruits_ = StoreFruits::create();
    props_ = StoreProps::create();
    weapon_ = StoreWeapon::create();
    defence_ = StoreDefence::create();
    if (!fruits_ || !props_ || !weapon_ || !defence_) return false;
    switcher_ =
        eng::LayerMultiplex::create(std::vector<eng::RefPtr<eng::Layer>>{fruits_, weapon_, defence_, props_});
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
    for (int tag = 0; tag < 4; ++tag) {
        const TabButton& b = kTabButtons[tag];
        auto item =
            eng::MenuItemImage::create(b.image, b.image, [this](eng::Ref* sender) { changeLayer(sender); });
        if (!item) continue;
        item->setAnchorPoint({0, 0});
        item->setPosition(placed(b.x, b.y));
        tabMenu_->addChild(item, 0, tag);
    }
}

void Store::buildCaptions() {
    for (int i = 0; i < 4; ++i) {
        const Caption& c = kCaptions[i];
        auto label = eng::LabelBMFont::create(c.text, fontBMG1);
        if (!label) continue;
        label->setPosition(placed(c.x, c.y));
        label->setScale(c.sx, c.sy);
        addChild(label, 1, kCaptionTagBase + i);
    }
}

void Store::setTabImage(int tag, bool selected) {
    auto* item = dynamic_cast<eng::MenuItemSprite*>(tabMenu_->getChildByTag(tag));
    if (!item) return;
    const char* file = selected ? kTabOn : kTabOff;
    item->setNormalImage(eng::Sprite::create(file));
    item->setSelectedImage(eng::Sprite::create(file));
    item->setPositionY((selected ? kTabOnY : kTabOffY) * scaleNumber + offset_h);
}

void Store::changeLayer(eng::Ref* sender) {
    Helper::playEffect(effect_click);
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    const int n = button->getTag();
    if (n == currentTab_ || n < 0 || n > 3) return;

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
    if (currentTab_ == 0) fruitTabEntered();
}

void Store::onExit() {
    StoreBelow::storeClosed();
    unregisterTouch();
    ModalLayer::onExit();
}
