/*
 * Shows the atlas as a modal panel with a fruit page and a monster page, of which the multiplex
 * shows one at a time. init registers the panel as the current instance, builds both pages and
 * then the tabs, and forwards touches to the tab menu. A tab's tag is also its page number, so
 * changeLayer uses one number to restyle the tabs, slide the monster tab and switch the page.
 * Closing plays the exit animation, and leaving the stage lowers the level map's count of open
 * dialogs.
 */
#include "atlas/LayerAtlas.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/Helper.h"
#include "atlas/LayerFurits.h"
#include "atlas/LayerMonsters.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "menus/LevelMap.h"

namespace {
LayerAtlas* g_instance = nullptr;
constexpr int kLevelMapScene = 3;
constexpr const char* kTabOn = "common/common_tab0.png";
constexpr const char* kTabOff = "common/common_tab1.png";

// Turns design coordinates into window coordinates. Scaling comes first, then the offset, so the
// offset itself is not scaled.
eng::Vec2 contentPoint(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }

eng::RefPtr<eng::MenuItemSprite> tabButton(const char* file, eng::Vec2 at, int tag,
                                           eng::MenuItem::Callback cb) {
    // The normal and pressed states use the same picture but get a sprite each; if either fails to
    // load, there is no button.
    auto normal = eng::Sprite::create(file);
    auto pressed = eng::Sprite::create(file);
    if (!normal || !pressed) return nullptr;
    auto item = eng::MenuItemSprite::create(normal, pressed, std::move(cb));
    item->setAnchorPoint({0, 0});
    item->setPosition(at);
    item->setTag(tag);
    return item;
}

void setTabImage(eng::MenuItemSprite* tab, const char* file) {
    auto normal = eng::Sprite::create(file);
    auto pressed = eng::Sprite::create(file);
    if (normal) tab->setNormalImage(normal);
    if (pressed) tab->setSelectedImage(pressed);
}
} // namespace

eng::RefPtr<LayerAtlas> LayerAtlas::create() { return eng::createWithInit<LayerAtlas>(); }

eng::RefPtr<eng::Scene> LayerAtlas::scene() {
    auto scene = eng::Scene::create();
    auto atlas = create();
    // A failed atlas still gives back the scene, only empty; the result is null just when the
    // scene itself could not be made.
    if (!scene || !atlas) return scene;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    atlas->setPosition(win.width / 2, win.height / 2);
    scene->addChild(atlas);
    return scene;
}

LayerAtlas* LayerAtlas::getinstance() { return g_instance; }

LayerAtlas::~LayerAtlas() {
    // A newer atlas may have taken the pointer over in its init; destroying the older one must not
    // clear it.
    if (g_instance == this) g_instance = nullptr;
}

bool LayerAtlas::init() {
    if (!initModal(kTouchPriority, {})) return false;
    winSize = eng::Director::getInstance()->getWinSize();
    currentTab = 0;
    g_instance = this;

    if (auto bg = eng::Sprite::create("common/common_bg.png")) {
        bg->setPosition(winSize.width / 2, winSize.height / 2);
        addChild(bg);
    }
    auto fruits = LayerFurits::create();
    auto monsters = LayerMonsters::create();
    if (fruits && monsters) {
        fruits->setTag(0);
        monsters->setTag(1);
        // The order of the arguments fixes the page numbers: 0 for fruits and 1 for monsters,
        // matching the tab tags given in buildTabs.
        auto multiplex = eng::LayerMultiplex::create(fruits, monsters);
        if (multiplex) {
            pages = multiplex.get();
            addChild(multiplex);
        }
    } else {
        eng::log("LayerAtlas: a grid page could not be made");
    }
    buildTabs();
    // tabMenu is set inside buildTabs, so this call has to come after it.
    forwardTouchesTo(tabMenu);
    return true;
}

void LayerAtlas::buildTabs() {
    auto menu = eng::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    menu->setTouchPriority(kMenuPriority);
    tabMenu = menu.get();
    addChild(menu, 1);
    auto onTab = [this](eng::Ref* sender) { changeLayer(sender); };
    if (auto tab0 = tabButton(kTabOn, contentPoint(65, 579), 0, onTab)) menu->addChild(tab0);
    if (auto tab1 = tabButton(kTabOff, contentPoint(163, 582), 1, onTab)) menu->addChild(tab1);
    addTabLabel("Fruit", contentPoint(110, 598), 0.6f, 0.6f, kFruitLabelTag);
    addTabLabel("Monster", contentPoint(208, 598), 0.45f, 0.6f, kMonsterLabelTag);
    auto close = Helper::getNormalSpriteMenu("common/btn_close_normal.png", "common/btn_close_normal.png",
                                             0.95f, [this](eng::Ref* sender) { closeCallback(sender); });
    if (close) {
        close->setPosition(contentPoint(425, 572));
        menu->addChild(close);
    }
}

void LayerAtlas::addTabLabel(const char* text, eng::Vec2 at, float sx, float sy, int tag) {
    auto label = eng::LabelBMFont::create(text, fontBMG1);
    if (!label) {
        eng::log("LayerAtlas: font %s missing", fontBMG1.c_str());
        return;
    }
    label->setPosition(at);
    label->setScale(sx, sy);
    addChild(label, 1, tag);
}

void LayerAtlas::changeLayer(eng::Ref* sender) {
    Helper::playEffect(effect_click);
    auto* tab = dynamic_cast<eng::MenuItemSprite*>(sender);
    if (!tab || !tabMenu) return;
    const int n = tab->getTag();
    // A click on the open tab stops here after its sound. Without this the slide below would be
    // applied twice in the same direction.
    if (n == currentTab) return;
    auto* old = dynamic_cast<eng::MenuItemSprite*>(tabMenu->getChildByTag(currentTab));
    setTabImage(tab, kTabOn);
    // The open tab sits 3 design units lower than a closed one, at 579 instead of 582, as in
    // buildTabs.
    tab->setPositionY(579 * scaleNumber + offset_h);
    if (old) {
        setTabImage(old, kTabOff);
        old->setPositionY(582 * scaleNumber + offset_h);
    }
    // The monster tab and its label slide left over the fruit tab while it is shown.
    const float dx = (n == 1 ? -18.0f : 18.0f) * scaleNumber;
    // The step is relative, so it relies on the two tabs alternating: opening monsters moves the
    // tab from 163 to 145 and its label from 208 to 190, and going back to fruits adds the same 18
    // units again.
    for (eng::Node* node : {tabMenu->getChildByTag(1), getChildByTag(kMonsterLabelTag)}) {
        if (node) node->setPositionX(node->getPositionX() + dx);
    }
    if (pages) pages->switchTo(static_cast<unsigned>(n));
    currentTab = n;
}

void LayerAtlas::closeCallback(eng::Ref*) {
    Helper::playEffect(effect_click);
    playExitAnimation();
}

void LayerAtlas::removeVeil() {
    if (whichScene != kLevelMapScene) return;
    if (LevelMap* map = LevelMap::sharedLevelMap()) map->removeChildByTag(LevelMap::kTagVeil);
}

void LayerAtlas::onExit() {
    if (whichScene == kLevelMapScene) {
        // The count is held at zero: 2 becomes 1, but 0 stays 0 instead of turning negative.
        if (LevelMap* map = LevelMap::sharedLevelMap()) map->openDialogs = std::max(0, map->openDialogs - 1);
    }
    ModalLayer::onExit();
}
