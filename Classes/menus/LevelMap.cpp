/*
 * Runs the life of the level map: creation, arrival on stage, counter refreshes, purchase answers
 * and teardown. init publishes the map in g_shared and builds its nodes; work that needs a running
 * node, such as timers and glows, waits for onEnter or onEnterTransitionDidFinish. The member
 * pointers to nodes are plain observers of children, so releaseContent nulls them as it drops the
 * children. Two maps can overlap during a scene change, which is why shared state is given up only
 * by the map that g_shared names.
 */
#include "menus/LevelMap.h"

#include <cstdlib>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "app/PurchaseBridge.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "menus/GameLoading.h"

namespace {
LevelMap* g_shared = nullptr;

// The count arrives as text in the first entry; an empty list counts as no lives.
int livesOf(const std::vector<std::string>& lifeAndTime) {
    return lifeAndTime.empty() ? 0 : int(Helper::string2long(lifeAndTime[0]));
}
} // namespace

eng::RefPtr<eng::Scene> LevelMap::scene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

eng::RefPtr<LevelMap> LevelMap::create() { return eng::createWithInit<LevelMap>(); }

LevelMap* LevelMap::sharedLevelMap() { return g_shared; }

LevelMap::~LevelMap() {
    // If a newer map has taken over, clearing here would cut that one off from its purchase
    // answers.
    if (g_shared == this) {
        g_shared = nullptr;
        PurchaseBridge::getInstance().clearReceiver(3);
    }
}

eng::Vec2 LevelMap::levelTablePoint(int i) {
    if (i < 0 || i >= kLevelCount) return {};
    return {LevelMapPoints::kPoints[i][0], LevelMapPoints::kPoints[i][1]};
}

// The table measures y down from the top and nodes measure it up from the bottom, so y is flipped:
// at scaleNumber 1 a table y of 4200 becomes 120.
eng::Vec2 LevelMap::levelPosition(int i) {
    eng::Vec2 p = levelTablePoint(i);
    return {p.x * scaleNumber + float(offset_w), (kMapHeight - p.y) * scaleNumber};
}

// Each of the first four groups ends on a boss level: index 17 is still group 1, index 18 starts
// group 2.
int LevelMap::buttonGroup(int i) {
    if (i <= 5) return 0;
    if (i <= 17) return 1;
    if (i <= 29) return 2;
    if (i <= 41) return 3;
    return 4;
}

// Also null for a button that could not be created, and after releaseContent.
eng::Sprite* LevelMap::getLevelButton(int i) const {
    return i >= 0 && i < kLevelCount ? buttons_[size_t(i)] : nullptr;
}

bool LevelMap::init() {
    if (!eng::Layer::init()) return false;
    g_shared = this;
    // The map is looked up when the answer comes, not captured, so an answer arriving after its
    // destruction finds null or the newer map.
    PurchaseBridge::getInstance().setReceiver(3, [](int success, int item) {
        if (LevelMap* map = LevelMap::sharedLevelMap()) map->cashPayCallback(success != 0, item);
    });
    setKeypadEnabled(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    winSize_ = eng::Director::getInstance()->getWinSize();

    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kMenuPriority);
    menu_ = menu.get();
    addChild(menu, 2);

    // The order matters: the bars add to menu_, the daily gift is placed below the lives panel,
    // and the levels need the map layer. adjustMap comes last, since it uses the avatar, the halo
    // and the scroll limit.
    buildBottomBar();
    buildMapPictures();
    buildTopBar();
    buildDailyGift();

    whichScene = 3;
    currentScene = 3;
    touchOn_ = true;
    starting_ = false;

    createLevels();
    adjustMap();
    const bool bonusTaken = eng::SettingsStore::getInstance()->getBool(Keys::kTaskBonusCollected, false);
    // The glows are actions, which start once the map is on stage.
    glowOnArrival_ = !bonusTaken && Helper::getTaskCompeleteCount() > 5;
    openDialogs = 0;
    return true;
}

void LevelMap::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Starts the refresh here because updateTime schedules only on a running node.
    updateTime(-1);
    playDecorations();
    if (giftItem_) {
        const int item = Helper::ShowLoginGift() ? 'Z' : '9';
        Helper::payWithItemID(this, item, 1, Helper::getCurrentLevel(), false);
    }
}

void LevelMap::onEnter() {
    eng::Layer::onEnter();
    currentScene = 3;
    if (glowOnArrival_) showHalos();
    glowOnArrival_ = false;
}

void LevelMap::onExit() {
    unschedule("updateTime");
    setKeypadEnabled(false);
    // A newer map may already be up (built before this one left the stage).
    if (g_shared == this) currentScene = 0;
    eng::Layer::onExit();
    releaseContent();
}

// The update methods test these pointers, so a purchase answer after the map has left the stage
// changes nothing on it. Textures go last, once the children have let go of them.
void LevelMap::releaseContent() {
    stopAllActions();
    removeAllChildren();
    menu_ = nullptr;
    mapLayer_ = nullptr;
    giftItem_ = nullptr;
    avatar_ = nullptr;
    halo_ = nullptr;
    lifeIcon_ = nullptr;
    lifePanel_ = nullptr;
    lifeLabel_ = timeLabel_ = coinLabel_ = gemLabel_ = nullptr;
    buttons_.fill(nullptr);
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

void LevelMap::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void LevelMap::updateCoin() {
    if (!coinLabel_) return;
    coinLabel_->setString(Helper::displayCount(Helper::getCoinNum()));
    Helper::fitCount(coinLabel_, counterRoom_);
}

void LevelMap::updateGem() {
    if (!gemLabel_) return;
    gemLabel_->setString(Helper::displayCount(Helper::getGemNum()));
    Helper::fitCount(gemLabel_, counterRoom_);
}

void LevelMap::updateTime(float t) {
    // Only the exact value -1 starts the timer; its own ticks pass the elapsed time. With five
    // lives or more, the same call stops it again below.
    if (t == -1 && isRunning()) schedule([this](float dt) { updateTime(dt); }, "updateTime", 1.0f);
    const auto lifeAndTime = Helper::getLifeAndResttime();
    if (lifeLabel_ && !lifeAndTime.empty()) {
        lifeLabel_->setString(lifeAndTime[0]);
        Helper::fitCount(lifeLabel_, lifeRoom_);
    }
    if (timeLabel_ && lifeAndTime.size() > 1) timeLabel_->setString(lifeAndTime[1]);
    // Full lives show the placeholder; nothing to count down.
    if (livesOf(lifeAndTime) > 4) unschedule("updateTime");
}

void LevelMap::cashPayCallback(bool success, int item) {
    if (!success) return;
    updateCoin();
    updateGem();
    updateTime(-1);
    // A late or repeated answer may reach a map built without the gift button.
    if (item == '9' && giftItem_) {
        giftItem_->setVisible(false);
        giftItem_->setEnabled(false);
        removeChildByTag(kTagGiftGlow);
    }
}

void LevelMap::exit() {
    // Set before the swap, because the loading scene picks its target from it.
    whichScene = 1;
    eng::Director::getInstance()->replaceScene(GameLoading::scene());
}

void LevelMap::showHalos() {
    if (!isRunning()) return;
    // Clears an earlier round first, so a repeated call restarts the glow instead of doubling it.
    // The four halos start at 0, 0.2, 0.4 and 0.6 s, evenly spread over the 0.8 s cycle.
    removeHalos();
    creatHalo(0);
    for (int n = 1; n < 4; ++n) {
        auto later = eng::Sequence::create(eng::DelayTime::create(0.2f * float(n)),
                                           eng::CallFunc::create([this, n] { creatHalo(n); }));
        later->setTag(kTagTaskHalo + 10);
        runAction(later);
    }
}

// Up to three delayed starts share one tag, so stopping repeats until none is left; a leftover
// would add a halo after the removal.
void LevelMap::removeHalos() {
    while (getActionByTag(kTagTaskHalo + 10)) stopActionByTag(kTagTaskHalo + 10);
    for (int n = 0; n < 4; ++n) removeChildByTag(kTagTaskHalo + n);
}

void LevelMap::creatHalo(int n) {
    auto halo = eng::Sprite::create("anjianfaguang-1.png");
    if (!halo) return;
    // A plain pointer is enough, as the halo owns the action that uses it; a counted one would
    // make the two keep each other alive. The fade waits 0.3 s and runs 0.5 s, ending together
    // with the 0.8 s growth, and then both are reset.
    eng::Sprite* glow = halo.get();
    halo->setPosition(230 + float(offset_w), 88);
    halo->setScale(0.3f);
    auto resetScale = eng::CallFunc::create([glow] {
        glow->setScale(0.3f);
        glow->setOpacity(255);
    });
    halo->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.8f, 0.6f),
                           eng::Sequence::create(eng::DelayTime::create(0.3f), eng::FadeTo::create(0.5f, 0))),
        resetScale)));
    addChild(halo, 2, kTagTaskHalo + n);
}
