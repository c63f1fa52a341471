/*
 * Shows the result of a battle on a dark veil and offers the ways to go on from it. init takes the
 * battle's counts, gives the first-victory bonus and builds everything with the layers and menu
 * hidden. Once the layer has entered, a chain of actions reveals the title, the stars, and then
 * the statistics, lives and buttons; a step whose sprite is missing passes straight on, so the
 * menu is still reached. Restart and next take a life and start the battle again at levelIndex,
 * while the store opens over the battle and the main button replaces the scene.
 */
#include "battle/GameOver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "menus/GameLoading.h"
#include "store/Store.h"

namespace {
constexpr const char* kLivesTimerKey = "updateLifeAndTime";
constexpr int kVeilTag = 399;
// The highest level index: a win here offers no next button, and nextCallback never goes beyond
// it.
constexpr int kLastLevel = 59;

// The star slots: middle, left, right (the order the earned stars appear in).
struct StarSlot {
    float x, y, rotation;
};
constexpr StarSlot kSlots[3] = {{240, 502, 0}, {124, 462, -30}, {339, 462, 30}};

std::string format(const char* fmt, double v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Layers made here stay invisible until the presentation chain reaches them.
eng::RefPtr<eng::Layer> hiddenLayer() {
    auto layer = eng::Layer::create();
    layer->setVisible(false);
    return layer;
}
} // namespace

// Both values must reach a bar, so the weaker one decides: accuracy 0.9 with durability 0.7 earns
// 2 stars, and 0.95 with 0.5 earns 1. A win is worth at least one star.
int GameOver::countStars(bool won, float accuracy, float durability) {
    if (!won) return 0;
    if (accuracy >= 0.8f && durability >= 0.8f) return 3;
    if (accuracy >= 0.6f && durability >= 0.6f) return 2;
    return 1;
}

eng::RefPtr<GameOver> GameOver::createWithData(bool won, float accuracy, float durability, int levelIndex) {
    return eng::createWithInit<GameOver>(won, accuracy, durability, levelIndex);
}

eng::Vec2 GameOver::at(float x, float y) const {
    return {x * scaleNumber + static_cast<float>(offset_w), y * scaleNumber + static_cast<float>(offset_h)};
}

bool GameOver::init(bool won, float acc, float dur, int level) {
    if (!eng::LayerColor::initWithColor({0, 0, 0, 122})) return false;
    // The veil's colour and opacity must not darken what is shown on it.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    isVictory = won;
    accuracy = acc;
    durability = dur;
    levelIndex = level;
    layerSize = eng::Director::getInstance()->getWinSize();
    if (const GameScene* battle = GameScene::getinstance()) {
        coinsShown = battle->run().coinsCollected;
        gemsShown = battle->run().gemsCollected;
    }
    // Has to come before buildStatsLayer, because the bonus is added to the coin and gem counts
    // which that method turns into text.
    giveFirstVictoryBonus();
    buildStatsLayer();
    buildLivesLayer();
    buildStarLayer();
    buildTitle();
    buildMenu();
    // The buttons stay hidden and disabled until playTongjiAnimation, so the screen cannot be left
    // halfway through the star animation.
    resultMenu->setVisible(false);
    resultMenu->setEnabled(false);
    starShown = 0;
    Helper::payWithItemID(this, 'P', levelIndex, isVictory ? 1 : 2, false);
    return true;
}

void GameOver::giveFirstVictoryBonus() {
    auto* store = eng::SettingsStore::getInstance();
    // The bonus belongs to the first win of level index 0; the stored flag keeps it from being
    // given again when that level is replayed.
    if (levelIndex != 0 || !isVictory || store->getBool(Keys::kFirstVictoryRewarded, false)) return;
    {
        eng::SettingsStore::Batch whole; // the flag and the bonus are written together
        store->setBool(Keys::kFirstVictoryRewarded, true);
        Helper::coinNumDesc(kBonusCoins);
        Helper::gemNumDesc(kBonusGems);
    }
    // The inner scope has ended the batch by now, so the battle's displays are refreshed after the
    // writes.
    if (GameScene* battle = GameScene::getinstance()) {
        battle->updateCoin();
        battle->updateGem();
    }
    coinsShown += kBonusCoins;
    gemsShown += kBonusGems;
}

// ---- Building ------------------------------------------------------------------------------

void GameOver::buildTitle() {
    auto title = eng::Sprite::create(isVictory ? "game/game_success.png" : "game/game_fail.png");
    if (!title) return;
    // The title waits at the top edge of the window, from where playDropAnimation brings it down.
    title->setPosition(layerSize.width * 0.5f, layerSize.height);
    addChild(title, 2, kTitleTag);
}

void GameOver::buildStarLayer() {
    starLayer = hiddenLayer();
    addChild(starLayer, 1);
    // Empty slots are drawn for a defeat too; playstars puts each earned star above its slot at z
    // 1.
    for (const StarSlot& slot : kSlots) {
        auto empty = eng::Sprite::create("game/gameover_star_empty.png");
        if (!empty) continue;
        empty->setPosition(at(slot.x, slot.y));
        empty->setRotation(slot.rotation);
        starLayer->addChild(empty);
    }
}

void GameOver::buildLivesLayer() {
    livesLayer = hiddenLayer();
    addChild(livesLayer, 1);
    auto panel = eng::Sprite::create("bg_show.png");
    if (!panel) return;
    panel->setScale(0.8f);
    panel->setPosition(layerSize.width * 0.5f, 404 * scaleNumber + static_cast<float>(offset_h));
    livesLayer->addChild(panel);
    const eng::Size size = panel->getContentSize();
    // The icon and the lives label are siblings of the panel, so they need its scaled width: a
    // panel 400 wide counts as 320, which puts the icon 118.4 left of the centre. The time label
    // is a child of the panel, is scaled along with it, and so uses the unscaled size.
    const float width = size.width * panel->getScale();
    lifeIcon = eng::Sprite::create("life.png");
    if (lifeIcon) {
        lifeIcon->setScale(0.5f);
        lifeIcon->setPosition(panel->getPositionX() - 0.37f * width, panel->getPositionY());
        livesLayer->addChild(lifeIcon);
        // The pulse of the shared builder, around the icon's own scale.
        lifeIcon->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.5f, 0.51f), eng::ScaleTo::create(0.5f, 0.5f))));
    }
    livesLabel = Helper::getAthlas0();
    if (livesLabel) {
        livesLabel->setAnchorPoint({0.5f, 0.5f});
        livesLabel->setPosition(panel->getPositionX() - 0.38f * width,
                                panel->getPositionY() + 4 * scaleNumber);
        livesLayer->addChild(livesLabel, 1);
    }
    restTimeLabel = Helper::getAthlas0();
    if (restTimeLabel) {
        restTimeLabel->setAnchorPoint({0.5f, 0.5f});
        restTimeLabel->setPosition(0.6f * size.width, 0.55f * size.height);
        panel->addChild(restTimeLabel);
    }
}

void GameOver::addCount(const char* icon, float x, int count) {
    auto sprite = eng::Sprite::create(icon);
    if (!sprite) return;
    sprite->setScale(0.8f);
    sprite->setPosition(at(x, 349));
    statsLayer->addChild(sprite);
    auto label = eng::LabelBMFont::create("x" + std::to_string(count), fontBMG2);
    if (!label) return;
    label->setAnchorPoint({0, 0.5f});
    // The text starts at the icon's right edge: half the width after the 0.8 scale, so 40 from the
    // centre for an icon 100 wide.
    label->setPosition(sprite->getPositionX() + sprite->getContentSize().width * 0.8f * 0.5f,
                       sprite->getPositionY());
    statsLayer->addChild(label);
}

void GameOver::buildStatsLayer() {
    statsLayer = hiddenLayer();
    addChild(statsLayer, 0);
    if (auto panel = Helper::get9sprite("game/game_bg0.png", eng::Rect(20, 20, 1, 1),
                                        {layerSize.width, 154 * scaleNumber})) {
        panel->setPosition(layerSize.width * 0.5f, 306 * scaleNumber + static_cast<float>(offset_h));
        statsLayer->addChild(panel);
    }
    addCount("coin.png", 150, coinsShown);
    addCount("gem.png", 270, gemsShown);
    auto line = [this](const std::string& text, const std::string& font, float scale, eng::Vec2 p) {
        auto label = eng::LabelBMFont::create(text, font);
        if (!label) return;
        label->setScale(scale);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(p);
        statsLayer->addChild(label);
    };
    if (isVictory) {
        // Both values are shares of one, so 0.856 is shown as 85.60%.
        line(format("Accuracy: %0.2f%%", accuracy * 100.0), fontBMG1, 0.8f, at(119, 296));
        line(format("Durability: %0.2f%%", durability * 100.0), fontBMG1, 0.8f, at(119, 263));
    } else {
        line("Not the enemy is too strong, but our army \nis too weak.Go to shop for upgrading \nfruit, "
             "weapon and city "
             "wall!",
             fontBMG2, 0.7f, at(40, 305));
    }
}

void GameOver::buildMenu() {
    resultMenu = eng::Menu::create();
    resultMenu->setPosition(0, 0);
    addChild(resultMenu, 3);
    // Next needs a win and a level after this one. Otherwise the other three buttons spread out
    // over the x3 positions.
    const bool four = isVictory && levelIndex < kLastLevel;
    struct Button {
        const char* file;
        int tag;
        float x4, x3;
        void (GameOver::*handler)(eng::Ref*);
    };
    const Button buttons[] = {{"game/btn_main.png", kMainTag, 95, 120, &GameOver::returntomainCallback},
                              {"game/btn_restart.png", kRestartTag, 187, 240, &GameOver::restartCallback},
                              {"main/btn_store.png", kStoreTag, 283, 360, &GameOver::storeCallback},
                              {"game/btn_nextlevel.png", kNextTag, 377, 377, &GameOver::nextCallback}};
    for (const Button& b : buttons) {
        // The handler is copied into the lambda because the buttons array is local and is gone by
        // the time of a click.
        auto item = Helper::getNormalSpriteMenu(b.file, b.file, 0.95f,
                                                [this, h = b.handler](eng::Ref* s) { (this->*h)(s); });
        if (!item) continue;
        item->setPosition(at(four ? b.x4 : b.x3, 180));
        resultMenu->addChild(item, 0, b.tag);
        Helper::playScaleAnimation(item.get());
        // An unavailable next button is hidden, not left out, so the menu holds its tag in both
        // layouts.
        if (b.tag == kNextTag && !four) item->setVisible(false);
    }
}

// ---- The presentation chain -----------------------------------------------------------------

void GameOver::onEnterTransitionDidFinish() {
    eng::LayerColor::onEnterTransitionDidFinish();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The value -1 fills the labels at once and also starts the one-second timer.
    updateLifeAndTime(-1);
    Helper::playEffect(isVictory ? music_gamesuccess : music_gamefailed);
    playDropAnimation();
}

void GameOver::playDropAnimation() {
    eng::Node* title = getChildByTag(kTitleTag);
    if (!title) {
        playStarAnimation();
        return;
    }
    const float x = layerSize.width * 0.5f;
    const float oh = static_cast<float>(offset_h);
    // The title drops to 480, rests, and then rises to 592 to clear the star slots, the highest of
    // which is at 502. The stars begin after 1.0 + 0.2 + 0.5 = 1.7 seconds.
    title->runAction(eng::Sequence::create(
        eng::EaseElasticOut::create(eng::MoveTo::create(1.0f, {x, 480 * scaleNumber + oh}), 0.2f),
        eng::DelayTime::create(0.2f), eng::MoveTo::create(0.5f, {x, 592 * scaleNumber + oh}),
        eng::CallFunc::create([this] { playStarAnimation(); })));
}

// The stars and the unlock were written when the result was decided; this only shows them.
void GameOver::playStarAnimation() {
    starLayer->setVisible(true);
    // Must be set before the fade ends, because the callback chooses its path by it and
    // playparticles uses it to end the loop.
    starCount = countStars(isVictory, accuracy, durability);
    starLayer->setOpacity(0);
    starLayer->runAction(eng::Sequence::create(eng::FadeIn::create(0.5f), eng::CallFunc::create([this] {
                                                   if (starCount == 0) playTongjiAnimation();
                                                   else playstars();
                                               })));
}

void GameOver::playstars() {
    // starShown is the index of the star now appearing. It goes up only in playparticles, so the
    // star and its particles share one slot; the clamp keeps the index inside the array.
    const StarSlot& slot = kSlots[std::clamp(starShown, 0, 2)];
    auto star = eng::Sprite::create("game/gameover_star.png");
    if (!star) {
        playparticles();
        return;
    }
    star->setPosition(at(slot.x, slot.y));
    star->setRotation(slot.rotation);
    star->setScale(10);
    starLayer->addChild(star, 1);
    star->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.0f),
                                          eng::CallFunc::create([this] { playparticles(); })));
}

void GameOver::playparticles() {
    Helper::playEffect(effect_star);
    const StarSlot& slot = kSlots[std::clamp(starShown, 0, 2)];
    if (auto burst = eng::ParticleSystem::create("lizixiaoguo/zhuangji.plist")) {
        burst->setPosition(at(slot.x, slot.y + 36));
        burst->setPositionType(eng::ParticleSystem::PositionType::Grouped);
        // The burst removes itself when finished. The glow below gets no such setting and lies
        // behind the star at z 0.
        burst->setAutoRemoveOnFinish(true);
        starLayer->addChild(burst, 2);
    }
    if (auto glow = eng::ParticleSystem::create("lizixiaoguo/xingxingbeijin.plist")) {
        glow->setPosition(at(slot.x, slot.y));
        starLayer->addChild(glow, 0);
    }
    // This closes the loop between playstars and playparticles. With two stars earned, the count
    // goes to 1 and the left star follows; at 2 the test fails and the statistics appear.
    ++starShown;
    if (starShown < starCount) playstars();
    else playTongjiAnimation();
}

void GameOver::playTongjiAnimation() {
    livesLayer->setVisible(true);
    statsLayer->setVisible(true);
    resultMenu->setVisible(true);
    // The one place where the menu is enabled; from here on the buttons can be used.
    resultMenu->setEnabled(true);
    statsLayer->setOpacity(0);
    statsLayer->runAction(eng::FadeIn::create(0.5f));
    // After a win showDalibao waits for the life animation, while after a defeat it is called at
    // once.
    if (isVictory) addLife();
    else showDalibao();
    showStoreHand();
}

void GameOver::addLife() {
    auto life = eng::Sprite::create("life.png");
    // Without the sprites there is nothing to animate, but both follow-up steps still have to
    // happen, so they are called directly.
    if (!life || !lifeIcon) {
        addLifeOver();
        showDalibao();
        return;
    }
    life->setPosition(lifeIcon->getPosition());
    life->setScale(10);
    livesLayer->addChild(life, 2);
    // The icon shrinks onto the life icon in 0.2 seconds, then the labels are refreshed;
    // showDalibao follows half a second later, and the flying icon is removed last.
    life->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.0f),
                              eng::CallFunc::create([this] { addLifeOver(); }), eng::DelayTime::create(0.5f),
                              eng::CallFunc::create([this] { showDalibao(); }), eng::RemoveSelf::create()));
}

// The life itself was given back with the result; the display catches up here.
void GameOver::addLifeOver() { updateLifeAndTime(0); }

void GameOver::showDalibao() {
    if (GameScene* battle = GameScene::getinstance()) battle->showDalibao();
}

void GameOver::showStoreHand() {
    if (isVictory) return;
    auto hand = eng::Sprite::create("game/hand.png");
    if (!hand) return;
    hand->setAnchorPoint({0, 1});
    // This is the store button's place in the three-button layout, which every defeat uses.
    hand->setPosition(at(360, 180));
    addChild(hand, 4, kStoreHandTag);
    const float d = 20 * scaleNumber;
    hand->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(0.5f, {d, -d}), eng::MoveBy::create(0.5f, {-d, d}))));
}

// The argument doubles as a command: -1 also starts the timer, while 0 and the elapsed time passed
// by the timer only refresh the labels.
void GameOver::updateLifeAndTime(float x) {
    const auto texts = Helper::getLifeAndResttime();
    if (texts.size() < 2) return;
    if (livesLabel) livesLabel->setString(texts[0]);
    if (restTimeLabel) restTimeLabel->setString(texts[1]);
    if (x == -1) schedule([this](float dt) { updateLifeAndTime(dt); }, kLivesTimerKey, 1.0f);
    // Five or more lives need no countdown. The test comes after the scheduling so that a timer
    // started by this same call is stopped again.
    if (std::atoi(texts[0].c_str()) > 4) unschedule(kLivesTimerKey);
}

// ---- Buttons ----------------------------------------------------------------------------------

bool GameOver::takeLife() {
    const int left = Helper::lifedesc(-1);
    updateLifeAndTime(0);
    // Zero counts as success, since it means the last life was just spent. A negative result means
    // there was none to take, so a purchase is requested and the caller stays on this screen.
    if (left >= 0) return true;
    if (GameScene* battle = GameScene::getinstance()) battle->requestPurchase('4', 0, 0, true);
    else Helper::payWithItemID(this, '4', 0, 0, true);
    return false;
}

void GameOver::leaveWithLife(eng::Ref* sender) {
    // The icon flies for 0.8 seconds; with the menu disabled, a second click in that time cannot
    // take another life.
    resultMenu->setEnabled(false);
    const auto* item = dynamic_cast<eng::Node*>(sender);
    const eng::Vec2 to = item ? item->getPosition() : at(240, 180);
    lifefly(to.x, to.y);
}

void GameOver::restartCallback(eng::Ref* sender) {
    Helper::playEffect(effect_click);
    if (!takeLife()) return;
    leaveWithLife(sender);
}

void GameOver::nextCallback(eng::Ref* sender) {
    Helper::playEffect(effect_click);
    if (!takeLife()) return;
    // The level changes only after a life has been taken, so a refused click leaves it alone.
    // Index 58 becomes 59, and 59 stays 59.
    levelIndex = std::min(levelIndex + 1, kLastLevel);
    Helper::setCurrentLevel(levelIndex);
    leaveWithLife(sender);
}

void GameOver::lifefly(float x, float y) {
    auto life = eng::Sprite::create("life.png");
    // When the flight cannot be shown, the battle starts at once, because the life is already
    // spent.
    if (!life || !lifeIcon) {
        gotogame();
        return;
    }
    life->setPosition(lifeIcon->getPosition());
    livesLayer->addChild(life, 2);
    life->runAction(eng::Sequence::create(eng::JumpTo::create(0.8f, {x, y}, 150 * scaleNumber, 1),
                                          eng::CallFunc::create([this] { gotogame(); })));
}

void GameOver::gotogame() {
    // Without a parent the layer has already been taken away, so a repeated call must not start
    // the battle again.
    if (!getParent()) return;
    // Removal may release the last other reference, and levelIndex is still read afterwards; this
    // reference keeps the object alive until the method returns.
    eng::RefPtr<GameOver> keep(this);
    GameScene* battle = GameScene::getinstance();
    removeFromParent(true);
    if (battle) battle->startGame(levelIndex);
}

void GameOver::storeCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    GameScene* battle = GameScene::getinstance();
    if (!battle) return;
    if (battle->run().isTutorialLevel) battle->hideTutorialSpotlight();
    // The store is made before the veil is added, so a failure leaves no dark layer over the
    // battle.
    auto store = Store::create();
    if (!store) {
        eng::log("GameOver: the store could not be built");
        return;
    }
    battle->addChild(eng::LayerColor::create({0, 0, 0, 122}), 58, kVeilTag);
    store->setPosition(layerSize.width * 0.5f, layerSize.height * 0.5f);
    battle->addChild(store, 58);
}

void GameOver::returntomainCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    resultMenu->setEnabled(false);
    eng::Director::getInstance()->resume();
    // Set before the loading scene is built; 3 is the value that LayerAtlas tests for as the level
    // map.
    whichScene = 3;
    eng::Director::getInstance()->replaceScene(GameLoading::scene());
}

void GameOver::dumpFields(nlohmann::json& out) const {
    eng::LayerColor::dumpFields(out);
    out["isVictory"] = isVictory;
    out["accuracy"] = accuracy;
    out["durability"] = durability;
    out["levelIndex"] = levelIndex;
    // Worked out afresh because the starCount field is filled only when the star animation starts;
    // starShown tells how far that animation has come.
    out["starCount"] = countStars(isVictory, accuracy, durability);
    out["starShown"] = starShown;
    out["menuEnabled"] = resultMenu && resultMenu->isEnabled();
}

// ---- Stage and touches -------------------------------------------------------------------------

void GameOver::onExit() {
    // The timer's lambda holds this layer's bare pointer, so it is stopped when the layer leaves
    // the stage.
    unschedule(kLivesTimerKey);
    eng::LayerColor::onExit();
}

bool GameOver::onTouchBegan(eng::Touch* touch) {
    // The layer claims each touch, even outside the buttons, and swallows it so that nothing
    // beneath reacts; the buttons get theirs through the relay.
    menuTouches.began(resultMenu.get(), touch);
    return true;
}

void GameOver::onTouchMoved(eng::Touch* touch) { menuTouches.moved(resultMenu.get(), touch); }

void GameOver::onTouchEnded(eng::Touch* touch) { menuTouches.ended(resultMenu.get(), touch); }

void GameOver::onTouchCancelled(eng::Touch* touch) { onTouchEnded(touch); }
