/*
 * Builds the dimmed layer with its panel, two sound switches and three buttons, and turns each
 * press into a change of the running battle. The battle is looked up through
 * GameScene::getinstance() when it is needed, not stored. The switches flip the globals musicon
 * and soundon and save them at once. There are three ways out: continue and the back key resume
 * the same run, restart takes a life and starts the level again in the same scene, and main
 * replaces the scene. Touches reach the layer first and go on to pauseMenu through menuTouches.
 */
#include "battle/GamePause.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "battle/GameScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "menus/GameLoading.h"

namespace {
// Turns design coordinates into window ones: scale first, then shift by the offsets, which are not
// scaled. With scaleNumber 2 and offset_w 10, x = 180 lands at 370.
eng::Vec2 at(float x, float y) {
    return {x * scaleNumber + static_cast<float>(offset_w), y * scaleNumber + static_cast<float>(offset_h)};
}
} // namespace

eng::RefPtr<GamePause> GamePause::create() { return eng::createWithInit<GamePause>(); }

bool GamePause::init() {
    if (!eng::LayerColor::initWithColor({0, 0, 0, 122})) return false;
    // The veil's colour and opacity must not darken what is shown on it.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    winSize = eng::Director::getInstance()->getWinSize();
    buildPanel();
    buildMenu();
    setKeypadEnabled(true);
    return true;
}

void GamePause::buildPanel() {
    if (auto panel = Helper::get9sprite("game/game_bg0.png", eng::Rect(20, 20, 1, 1),
                                        {winSize.width, 154 * scaleNumber})) {
        panel->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
        addChild(panel);
    }
    if (auto title = eng::Sprite::create("game/game_pause.png")) {
        title->setPosition(winSize.width * 0.5f, 503 * scaleNumber + static_cast<float>(offset_h));
        addChild(title);
    }
}

// State 1 (the "off" picture) is shown while the switch's sound is off.
eng::RefPtr<eng::MenuItemToggle> GamePause::makeSwitch(const char* onFile, const char* offFile, bool off,
                                                       void (GamePause::*handler)(eng::Ref*)) {
    // The two items use the same pair of pictures in opposite roles, so a switch held down already
    // previews the state it is about to take.
    auto onItem = eng::MenuItemSprite::create(eng::Sprite::create(onFile), eng::Sprite::create(offFile));
    auto offItem = eng::MenuItemSprite::create(eng::Sprite::create(offFile), eng::Sprite::create(onFile));
    // A switch that cannot be built comes back as null, and place in buildMenu leaves null items
    // out, so the remaining buttons still appear.
    if (!onItem || !offItem) return nullptr;
    auto toggle =
        eng::MenuItemToggle::create([this, handler](eng::Ref* s) { (this->*handler)(s); }, onItem, offItem);
    if (toggle && off) toggle->setSelectedIndex(1);
    return toggle;
}

void GamePause::buildMenu() {
    pauseMenu = eng::Menu::create();
    pauseMenu->setPosition(0, 0);
    addChild(pauseMenu);
    auto place = [this](eng::RefPtr<eng::MenuItem> item, eng::Vec2 p, int tag) {
        if (!item) return;
        item->setPosition(p);
        pauseMenu->addChild(item, 0, tag);
        Helper::playScaleAnimation(item.get());
    };
    auto button = [this](const char* file, void (GamePause::*handler)(eng::Ref*)) {
        return Helper::getNormalSpriteMenu(file, file, 0.95f,
                                           [this, handler](eng::Ref* s) { (this->*handler)(s); });
    };
    place(makeSwitch("main/main_btn_music.png", "main/main_btn_music_close.png", !musicon,
                     &GamePause::musicCallback),
          at(180, 220), kMusicTag);
    place(makeSwitch("main/main_btn_sound.png", "main/main_btn_sound_close.png", !soundon,
                     &GamePause::soundCallback),
          at(300, 220), kSoundTag);
    place(button("game/btn_main.png", &GamePause::returntomainCallback), at(113, 380), kMainTag);
    place(button("game/btn_restart.png", &GamePause::restartCallback), at(240, 380), kRestartTag);
    place(button("game/btn_continue.png", &GamePause::continueCallback), at(367, 380), kContinueTag);
}

// ---- Buttons ----------------------------------------------------------------------------

void GamePause::musicCallback(eng::Ref* sender) {
    Helper::playEffect(effect_click);
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    musicon = !musicon;
    eng::SettingsStore::getInstance()->setBool("MUSICON", musicon);
    // The picture is set from the flag, so the two agree whatever index the toggle held before. If
    // the sender is not a toggle, the cast gives null and the setting still changes.
    if (toggle) toggle->setSelectedIndex(musicon ? 0 : 1);
    if (musicon) Helper::playMusic(music_bg, true);
    else eng::AudioEngine::getInstance()->stopBackgroundMusic();
}

void GamePause::soundCallback(eng::Ref* sender) {
    // The click is requested while soundon still holds its old value; the flip comes after it.
    Helper::playEffect(effect_click);
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    soundon = !soundon;
    eng::SettingsStore::getInstance()->setBool("SOUNDON", soundon);
    if (toggle) toggle->setSelectedIndex(soundon ? 0 : 1);
}

void GamePause::continueCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    keyBackClicked();
}

void GamePause::keyBackClicked() {
    // After close the layer has no parent, so a second back key or continue press does nothing and
    // the battle is not resumed twice.
    if (!getParent()) return;
    // The parent may hold the last reference, so this one keeps the layer alive until the function
    // returns.
    eng::RefPtr<GamePause> keep(this);
    if (GameScene* battle = GameScene::getinstance()) battle->gameResume();
    close();
}

// Without a life the director stays paused and the layer stays: the purchase of lives
// does not pause again.
void GamePause::restartCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    GameScene* battle = GameScene::getinstance();
    if (!battle || !getParent()) return;
    eng::RefPtr<GamePause> keep(this);
    // The life is taken before anything is closed. A negative result means there was none to take,
    // and the run is left untouched.
    if (Helper::lifedesc(-1) < 0) {
        battle->requestPurchase('4', 0, 0, false);
        return;
    }
    // The layer goes and the director runs again before startGame rebuilds the field. The level
    // survives the rebuild, so run().currentLevel gives the same number on both lines below.
    close();
    eng::Director::getInstance()->resume();
    battle->startGame(battle->run().currentLevel);
    battle->requestPurchase('P', battle->run().currentLevel, 3, false);
}

void GamePause::returntomainCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    GameScene* battle = GameScene::getinstance();
    if (!battle || !getParent()) return;
    // Blocks further presses while the scene change is under way.
    pauseMenu->setEnabled(false);
    battle->requestPurchase('P', battle->run().currentLevel, 3, false);
    eng::Director::getInstance()->resume();
    // Set before the scene is replaced, because onExit reads it: with 3 instead of 2 the battle is
    // not told that the layer closed.
    whichScene = 3;
    eng::Director::getInstance()->replaceScene(GameLoading::scene());
}

void GamePause::close() { removeFromParent(true); }

// ---- Stage and touches -------------------------------------------------------------------

void GamePause::onEnterTransitionDidFinish() {
    eng::LayerColor::onEnterTransitionDidFinish();
    // Priority and swallowing are settled before touches are switched on, so the layer takes its
    // first touch under those settings. All this waits for the end of the transition.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void GamePause::onExit() {
    // GameScene::init sets whichScene to 2. While it still holds that, the layer is closing over a
    // battle that goes on, and the battle is told.
    if (whichScene == 2) {
        if (GameScene* battle = GameScene::getinstance()) battle->layerClosed();
    }
    eng::LayerColor::onExit();
}

bool GamePause::onTouchBegan(eng::Touch* touch) {
    menuTouches.began(pauseMenu.get(), touch);
    // Claims the touch even when it hits no button, which keeps it from the battle below.
    return true;
}

void GamePause::onTouchMoved(eng::Touch* touch) { menuTouches.moved(pauseMenu.get(), touch); }

void GamePause::onTouchEnded(eng::Touch* touch) { menuTouches.ended(pauseMenu.get(), touch); }

void GamePause::onTouchCancelled(eng::Touch* touch) { onTouchEnded(touch); }
