/*
 * Builds the main menu layer and runs its looping ornaments, its switches and its dialogs. init
 * lays out the pictures and buttons, and the animations start once the entering transition has
 * finished. The ornament cycles do not repeat one fixed action: each ends in a callback that calls
 * its play method again with new random pauses, finding its sprite by tag or making a new one. The
 * music and sound buttons change global flags and store them, while help and task open dialogs
 * over a veil and raise a counter that holds back the back key. onExit takes the children down
 * before unused textures are released.
 */
#include "menus/MainScene.h"

#include <cstdlib>
#include <random>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "menus/DailyTask.h"
#include "menus/GameLoading.h"
#include "menus/LayerHelp.h"

namespace {
// Set by init and cleared by the destructor of the same object; it does not own the menu.
MainScene* gInstance = nullptr;

constexpr int kDandelions = 5;

// A design point of the menu: scaled, shifted by the letterbox offsets.
eng::Vec2 at(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }

// The menu's ornaments draw from their own generator, seeded once per menu: whether an
// ornament's picture loads never shifts the game's random sequence (the battle's drops).
std::minstd_rand& ornaments() {
    static std::minstd_rand g;
    return g;
}
// The mask keeps the value within 31 bits and so non-negative, which the remainders taken from it
// rely on.
long ornamentRoll() { return long(ornaments()() & 0x7fffffff); }

// 3 to 7 s between two cycles of a menu animation.
float restDelay() { return 3.0f + float(ornamentRoll() % 5); }

eng::RefPtr<eng::Animation> framesOf(const char* const* files, int count, unsigned loops) {
    // The animation starts empty and gets its frames one by one, each shown for 0.15 seconds.
    // loops is the number of passes: three frames with loops 2 last 0.9 seconds.
    auto animation = eng::Animation::create(std::vector<eng::RefPtr<eng::SpriteFrame>>{}, 0.15f, loops);
    if (!animation) return nullptr;
    for (int i = 0; i < count; ++i) animation->addSpriteFrameWithFile(files[i]);
    return animation;
}
} // namespace

eng::RefPtr<eng::Scene> MainScene::scene() {
    auto scene = eng::Scene::create();
    // If the layer fails to build, the caller still gets a scene, just an empty one.
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

eng::RefPtr<MainScene> MainScene::create() { return eng::createWithInit<MainScene>(); }

MainScene* MainScene::getInstance() { return gInstance; }

MainScene::~MainScene() {
    // A new menu may be built before the old one is destroyed. The test keeps the old one's
    // destructor from wiping the pointer to the new one.
    if (gInstance == this) gInstance = nullptr;
}

bool MainScene::init() {
    if (!eng::Layer::init()) return false;
    gInstance = this;
    // The build methods below place things by this size, so it has to be read before them.
    winSize_ = eng::Director::getInstance()->getWinSize();
    // Takes exactly one number from the game's random sequence, whatever pictures load later. The
    // | 1 makes the seed odd and therefore never zero.
    ornaments().seed(std::minstd_rand::result_type(lrand48()) | 1);
    buildBackground();
    buildMenu();
    // The glow invites the player to collect the bonus: it needs at least 6 completed tasks and a
    // bonus not yet taken.
    if (!eng::SettingsStore::getInstance()->getBool(Keys::kTaskBonusCollected, false) &&
        Helper::getTaskCompeleteCount() > 5)
        showHalos();
    // Music that is already playing carries on instead of starting over.
    if (!eng::AudioEngine::getInstance()->isBackgroundMusicPlaying()) Helper::playMusic(music_bg, true);
    whichScene = 1;
    currentScene = 1;
    if (firstIn) firstIn = false; // checkFirstIn
    dialogCount_ = 0;
    setKeypadEnabled(true);
    return true;
}

void MainScene::buildBackground() {
    if (auto bg = eng::Sprite::create("main/main_bg.jpg")) {
        bg->setPosition(winSize_.width / 2, winSize_.height / 2);
        addChild(bg);
    }
    if (auto logo = eng::Sprite::create("main/main_logo.png")) {
        // The logo takes one and a half times the vertical offset, so it moves up more than the
        // rest: with scale 1 and offset_h 40 it sits at 540 + 60 = 600.
        logo->setPosition(winSize_.width / 2, 540 * scaleNumber + 1.5f * offset_h);
        addChild(logo);
        Helper::playScaleAnimation(logo.get());
    }
    if (auto hero = eng::Sprite::create("main/head0.png")) {
        hero->setPosition(at(64, 210));
        // playHeadShake finds the hero by this tag; without the picture there is no hero and that
        // animation does not start.
        addChild(hero, 0, kHeroTag);
    }
}

eng::RefPtr<eng::MenuItem> MainScene::makeSwitch(const char* onFile, const char* offFile, bool on,
                                                 eng::MenuItem::Callback handler) {
    // Each item uses the other state's picture as its second one. Item 0 stands for on and item 1
    // for off, an order that musicCallback and soundCallback depend on.
    auto onItem = eng::MenuItemSprite::create(eng::Sprite::create(onFile), eng::Sprite::create(offFile));
    auto offItem = eng::MenuItemSprite::create(eng::Sprite::create(offFile), eng::Sprite::create(onFile));
    if (!onItem || !offItem) return nullptr;
    auto toggle = eng::MenuItemToggle::create(std::move(handler), onItem, offItem);
    if (toggle && !on) toggle->setSelectedIndex(1);
    return toggle;
}

void MainScene::buildMenu() {
    menu_ = eng::Menu::create();
    // With the menu at the origin, item positions are the same as layer positions.
    menu_->setPosition(0, 0);
    addChild(menu_);
    const float bottom = 88 * scaleNumber; // the bottom row takes no vertical offset
    auto place = [this](eng::RefPtr<eng::MenuItem> item, eng::Vec2 position) {
        // A button whose pictures did not load arrives as null and is left out; the others keep
        // their places.
        if (!item) return;
        item->setPosition(position);
        menu_->addChild(item);
        Helper::playScaleAnimation(item.get());
    };
    place(Helper::getNormalSpriteMenu("main/main_btn_start_normal1.png", "main/main_btn_start_normal1.png",
                                      0.95f, [this](eng::Ref* s) { startCallback(s); }),
          {winSize_.width / 2, 220 * scaleNumber + offset_h});
    place(makeSwitch("main/main_btn_music.png", "main/main_btn_music_close.png", musicon,
                     [this](eng::Ref* s) { musicCallback(s); }),
          {109 * scaleNumber + offset_w, bottom});
    place(makeSwitch("main/main_btn_sound.png", "main/main_btn_sound_close.png", soundon,
                     [this](eng::Ref* s) { soundCallback(s); }),
          {200 * scaleNumber + offset_w, bottom});
    place(Helper::getNormalSpriteMenu("main/main_btn_help.png", "main/main_btn_help.png", 0.95f,
                                      [this](eng::Ref* s) { helpCallback(s); }),
          {289 * scaleNumber + offset_w, bottom});
    place(Helper::getNormalSpriteMenu("main/main_btn_task.png", "main/main_btn_task.png", 0.95f,
                                      [this](eng::Ref* s) { taskCallback(s); }),
          {380 * scaleNumber + offset_w, bottom});
}

void MainScene::onEnterTransitionDidFinish() {
    // The base class goes first, then each call starts a cycle that keeps itself going.
    eng::Layer::onEnterTransitionDidFinish();
    playHeadShake();
    playGunShine();
    playHeadShine();
    playDandelionFly();
}

void MainScene::onExit() {
    currentScene = 0;
    eng::Layer::onExit();
    // The menu's pictures are not needed by the next screen.
    menu_.reset();
    removeAllChildren();
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

// ---- Buttons --------------------------------------------------------------------------

void MainScene::startCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    // Set before the loading scene is built; the level map's start uses 2 at the same point.
    whichScene = 3;
    eng::Director::getInstance()->replaceScene(GameLoading::scene());
}

void MainScene::musicCallback(eng::Ref* sender) {
    Helper::playEffect(effect_click);
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    auto* store = eng::SettingsStore::getInstance();
    musicon = !musicon;
    store->setBool("MUSICON", musicon);
    // The index is set from the flag, so the picture matches the setting whatever the toggle did
    // on its own. If the sender is not a toggle, the setting still changes.
    if (toggle) toggle->setSelectedIndex(musicon ? 0 : 1);
    if (musicon) Helper::playMusic(music_bg, true);
    else eng::AudioEngine::getInstance()->stopBackgroundMusic();
}

void MainScene::soundCallback(eng::Ref* sender) {
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    auto* store = eng::SettingsStore::getInstance();
    // The click is heard on both ways: before muting, and after unmuting.
    if (soundon) {
        Helper::playEffect(effect_click);
        soundon = false;
    } else {
        soundon = true;
        Helper::playEffect(effect_click);
    }
    store->setBool("SOUNDON", soundon);
    // As with the music switch, the picture follows the flag and not the toggle's own state.
    if (toggle) toggle->setSelectedIndex(soundon ? 0 : 1);
}

void MainScene::addVeil(int z) {
    // Every veil carries the same tag, by which removeVeil finds it without keeping a pointer.
    if (auto veil = eng::LayerColor::create({0, 0, 0, 122})) addChild(veil, z, kVeilTag);
}

void MainScene::helpCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    auto help = LayerHelp::create();
    // The dialog is created before the veil, so a failure leaves neither a darkened menu nor a
    // raised counter.
    if (!help) return;
    addVeil(0);
    help->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(help, 10);
    ++dialogCount_;
}

void MainScene::taskCallback(eng::Ref* /*sender*/) {
    Helper::playEffect(effect_click);
    auto task = DailyTask::create();
    if (!task) return;
    // Here veil and dialog share z 10, so the veil is added first to lie beneath.
    addVeil(10);
    task->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(task, 10);
    ++dialogCount_;
}

void MainScene::lowerDialogCount() {
    // The count must not go below 0: keyBackClicked tests for exactly 0, and a negative value
    // would keep blocking the back key.
    if (dialogCount_ > 0) --dialogCount_;
}

void MainScene::removeVeil() { removeChildByTag(kVeilTag); }

void MainScene::keyBackClicked() {
    if (dialogCount_ != 0) return;
    Helper::payWithItemID(this, 8, 0, 0, false);
    // Quitting waits half a second after the call above instead of happening within the key
    // handler.
    scheduleOnce([this](float dt) { menuCloseCallback(dt); }, 0.5f, "menuCloseCallback");
}

void MainScene::menuCloseCallback(float /*dt*/) {
    eng::RefPtr<MainScene> keep(this); // the director's end takes the scene off the stage
    eng::AudioEngine::getInstance()->end();
    eng::Director::getInstance()->end();
    eng::log("%s", "\n ==== GAME END====\n");
}

// ---- Task button glow -----------------------------------------------------------------

void MainScene::showHalos() {
    // Clearing first means that a repeated call restarts the glow instead of stacking a second
    // set.
    removeHalos();
    for (int n = 0; n < 4; ++n) {
        if (n == 0) {
            creatHalo(0);
            continue;
        }
        eng::RefPtr<MainScene> self(this);
        // The starts are 0, 0.2, 0.4 and 0.6 seconds apart from the first. One glow lasts 0.8
        // seconds, so the four are spread evenly over its period.
        auto later = eng::Sequence::create(eng::DelayTime::create(0.2f * float(n)),
                                           eng::CallFunc::create([self, n] { self->creatHalo(n); }));
        // The waiting action gets the same tag as the halo it will create, so removeHalos can
        // cancel either with one number.
        later->setTag(kHaloTagBase + n);
        runAction(later);
    }
}

void MainScene::creatHalo(int n) {
    auto halo = eng::Sprite::create("anjianfaguang-1.png");
    if (!halo) return;
    halo->setPosition(380 * scaleNumber + offset_w, 88 * scaleNumber);
    halo->setScale(0.3f);
    addChild(halo, 2, kHaloTagBase + n);
    // A plain pointer is enough because the action runs on this very node; a counted reference
    // inside its own action would make the halo keep itself alive.
    eng::Node* node = halo.get();
    auto glow =
        eng::Spawn::create(eng::ScaleTo::create(0.8f, 0.6f),
                           eng::Sequence::create(eng::DelayTime::create(0.3f), eng::FadeTo::create(0.5f, 0)));
    auto reset = eng::CallFunc::create([node] { // resetScale
        node->setScale(0.3f);
        node->setOpacity(255);
    });
    halo->runAction(eng::RepeatForever::create(eng::Sequence::create(glow, reset)));
}

void MainScene::removeHalos() {
    for (int n = 0; n < 4; ++n) {
        // For a given n either the delayed start or the halo itself may exist, so both are
        // cleared; otherwise a pending start would bring a halo back after removal.
        stopActionByTag(kHaloTagBase + n); // a glow not started yet
        removeChildByTag(kHaloTagBase + n);
    }
}

// ---- Animations -----------------------------------------------------------------------

void MainScene::playHeadShake() {
    auto* hero = dynamic_cast<eng::Sprite*>(getChildByTag(kHeroTag));
    if (!hero) return;
    static const char* const kFrames[] = {"main/head0.png", "main/head1.png", "main/head2.png"};
    // Two passes of three frames take 0.9 seconds, followed by a rest of 3 to 7 seconds before the
    // next call.
    auto blink = framesOf(kFrames, 3, 2);
    if (!blink) return;
    // The callback holds its own reference to the menu, so self is still valid when the rest is
    // over.
    eng::RefPtr<MainScene> self(this);
    hero->runAction(eng::Sequence::create(eng::Animate::create(blink), eng::DelayTime::create(restDelay()),
                                          eng::CallFunc::create([self] { self->playHeadShake(); })));
}

void MainScene::playGunShine() {
    auto* star = getChildByTag(kStarTag);
    // The star is created in the first cycle and found by its tag in later ones.
    if (!star) {
        auto created = eng::Sprite::create("main/flaystar.png");
        if (!created) return;
        created->setPosition(at(343, 273));
        addChild(created, 0, kStarTag);
        star = created.get();
    }
    // The endless turn is added once only. This method runs again every cycle, and a further
    // rotation each time would make the star spin faster and faster.
    if (!starTurning_) {
        starTurning_ = true;
        star->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.2f, 60)));
    }
    // The previous cycle left the star hidden at scale 0.2, so both are put back before it pulses
    // again.
    star->setScale(1);
    star->setVisible(true);
    eng::RefPtr<MainScene> self(this);
    star->runAction(eng::Sequence::create(eng::ScaleTo::create(1.5f, 1.2f), eng::ScaleTo::create(1.5f, 0.2f),
                                          eng::Hide::create(), eng::DelayTime::create(restDelay()),
                                          eng::CallFunc::create([self] { self->playGunShine(); })));
}

void MainScene::playHeadShine() {
    auto* shine = dynamic_cast<eng::Sprite*>(getChildByTag(kShineTag));
    if (!shine) {
        auto created = eng::Sprite::create("main/headshine0.png");
        if (!created) return;
        created->setPosition(at(417, 171));
        addChild(created, 0, kShineTag);
        shine = created.get();
    } else {
        // A reused sprite still shows the last frame of the previous cycle, so it goes back to the
        // first picture before it becomes visible.
        shine->setTexture("main/headshine0.png");
    }
    shine->setVisible(true);
    static const char* const kFrames[] = {"main/headshine0.png", "main/headshine1.png",
                                          "main/headshine2.png"};
    auto frames = framesOf(kFrames, 3, 1);
    if (!frames) return;
    eng::RefPtr<MainScene> self(this);
    shine->runAction(eng::Sequence::create(eng::Animate::create(frames), eng::Hide::create(),
                                           eng::DelayTime::create(restDelay()),
                                           eng::CallFunc::create([self] { self->playHeadShine(); })));
}

eng::RefPtr<eng::Sprite> MainScene::makeDandelion() {
    auto seed = eng::Sprite::create("main/dandelion.png");
    if (!seed) return nullptr;
    const float startY = winSize_.height / 2 + float(ornamentRoll() % 300) * scaleNumber;
    // The seed starts half its width left of the screen, at a height between the middle and 299
    // scaled units above it. Both flight methods measure their relative paths from here.
    seed->setPosition(-seed->getContentSize().width / 2, startY);
    addChild(seed, 2);
    return seed;
}

// A relative control point: the x is a design distance, the height is not scaled.
static eng::Vec2 controlPoint(float x) { return {x * scaleNumber, float(ornamentRoll() % 100) - 50}; }

void MainScene::playDandelionFly() {
    for (int i = 0; i < kDandelions; ++i) {
        auto seed = makeDandelion();
        // All seeds use the same picture, so if one cannot be made the rest are not tried.
        if (!seed) return;
        // Waits of 0 to 2 seconds and flights of 3 to 6 keep the first seeds from moving in step.
        const float wait = float(ornamentRoll() % 3);
        const float flight = 3.0f + float(ornamentRoll() % 4);
        eng::BezierConfig path;
        // The path is relative to the start: with a 480-wide window and a 40-wide seed it runs
        // from x -20 by 520 to 500, just past the right edge.
        path.endPosition = {winSize_.width + seed->getContentSize().width, 100 * scaleNumber};
        path.controlPoint1 = controlPoint(120);
        path.controlPoint2 = controlPoint(120);
        const float after = float(ornamentRoll() % 3);
        eng::RefPtr<MainScene> self(this);
        // Each of these seeds hands over to playDandelionFlyBase, which then renews itself, so
        // every seed begins an endless chain.
        seed->runAction(eng::Sequence::create(
            eng::DelayTime::create(wait), eng::BezierBy::create(flight, path), eng::DelayTime::create(after),
            eng::CallFunc::create([self] { self->playDandelionFlyBase(); }), eng::RemoveSelf::create()));
    }
}

// Sends out one replacement seed. It has no wait before the flight, since the 0 to 2 seconds after
// the previous flight already spread the chains.
void MainScene::playDandelionFlyBase() {
    auto seed = makeDandelion();
    if (!seed) return;
    const float flight = 3.0f + float(ornamentRoll() % 4);
    eng::BezierConfig path;
    // Unlike in the first round, the rise varies, from 0 to 99 scaled units.
    path.endPosition = {winSize_.width + seed->getContentSize().width,
                        float(ornamentRoll() % 100) * scaleNumber};
    path.controlPoint1 = controlPoint(120);
    path.controlPoint2 = controlPoint(240);
    const float after = float(ornamentRoll() % 3);
    eng::RefPtr<MainScene> self(this);
    // The callback adds the next seed before RemoveSelf drops this one, which by then is off the
    // screen.
    seed->runAction(eng::Sequence::create(eng::BezierBy::create(flight, path), eng::DelayTime::create(after),
                                          eng::CallFunc::create([self] { self->playDandelionFlyBase(); }),
                                          eng::RemoveSelf::create()));
}
