// Dragging the map, choosing a level, starting it and the button dispatcher.
#include <algorithm>
#include <cmath>
#include <map>

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"
#include "menus/GameLoading.h"
#include "menus/LevelMap.h"

namespace {
// The table is built on the first call, so a factory can be registered at any time, even during
// static initialisation.
std::map<int, LevelMap::DialogFactory>& dialogFactories() {
    static std::map<int, LevelMap::DialogFactory> table;
    return table;
}
} // namespace

void LevelMap::setDialogFactory(int tag, DialogFactory factory) {
    // Registering a tag again replaces its earlier factory.
    dialogFactories()[tag] = std::move(factory);
}

void LevelMap::openDialogFor(int tag, int z) {
    auto found = dialogFactories().find(tag);
    // An unregistered tag, an empty factory and a factory that returns null all end up as a null
    // dialog, which is logged and otherwise ignored.
    auto dialog = found != dialogFactories().end() && found->second ? found->second() : nullptr;
    if (!dialog) {
        eng::log("LevelMap: no dialog for button %d yet", tag);
        return;
    }
    openDialog(dialog, z);
}

void LevelMap::openDialog(eng::RefPtr<eng::Node> dialog, int z) {
    if (!dialog) return;
    // keyBackClicked leaves the map only while this counter is 0, so it goes up before the dialog
    // is shown.
    ++openDialogs;
    // The veil shares its z with the dialog and is added first, so that it lies beneath it.
    addChild(eng::LayerColor::create({0, 0, 0, 122}), z, kTagVeil);
    dialog->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(dialog, z);
}

bool LevelMap::onTouchBegan(eng::Touch* touch) {
    if (!mapLayer_) return false; // released after leaving the stage
    lastPoint_ = touch->getLocation();
    // onTouchEnded tells a tap from a drag by this sum, so it starts from zero with each touch.
    dragged_ = 0;
    return true;
}

void LevelMap::onTouchMoved(eng::Touch* touch) {
    const eng::Vec2 now = touch->getLocation();
    const eng::Vec2 d = now - lastPoint_;
    lastPoint_ = now;
    eng::Vec2 p = mapLayer_->getPosition() + d;
    // std::clamp needs its lower bound not to exceed the upper one, so scrollLimit_ must not be
    // negative. For x, fabs keeps the bounds in order whatever the sign of slack_.
    p.y = std::clamp(p.y, -scrollLimit_, 0.0f);
    p.x = std::clamp(p.x, -std::fabs(slack_), std::fabs(slack_));
    mapLayer_->setPosition(p);
    // Adds up the distance travelled, not the displacement: moving by (3, 4) and back counts 8, so
    // a finger that returns to its start can still count as a drag.
    dragged_ += std::max(std::fabs(d.x), std::fabs(d.y));
}

void LevelMap::onTouchEnded(eng::Touch* touch) {
    if (dragged_ < kTapDistance * scaleNumber) {
        if (!starting_) selectLevel(getSelectLevel(touch->getLocation()));
        return;
    }
    const eng::Vec2 p = mapLayer_->getPosition();
    // A drag that ends within 100 scaled units of either end slides back out of that margin. With
    // scale 1 and scrollLimit_ 2000, a release at -1950 goes to -1900, one at -50 goes to -100,
    // and -700 stays.
    const float low = 100 * scaleNumber - scrollLimit_;
    const float high = -100 * scaleNumber;
    float target = p.y;
    if (p.y <= low) target = low;
    else if (p.y >= high) target = high;
    if (target != p.y) mapLayer_->runAction(eng::MoveTo::create(0.25f, {p.x, target}));
}

// A locked level answers a tap: a dull knock and a shake of its lock.
void LevelMap::shakeLock(int i) {
    Helper::playEffect(effect_locked);
    eng::Sprite* button = buttons_[size_t(i)];
    // The action's tag shows that a shake is still running, so quick taps repeat the knock but do
    // not pile up rotations.
    if (!button || button->getActionByTag(kLockShakeAction)) return;
    auto shake = eng::Sequence::create(eng::RotateTo::create(0.05f, -12), eng::RotateTo::create(0.1f, 12),
                                       eng::RotateTo::create(0.1f, -8), eng::RotateTo::create(0.05f, 0));
    shake->setTag(kLockShakeAction);
    button->runAction(shake);
}

int LevelMap::getSelectLevel(eng::Vec2 world) const {
    if (!mapLayer_) return -1;
    // The buttons' boxes are in map coordinates, so the touch is converted first. If boxes
    // overlap, the lowest index wins; a miss gives -1, which selectLevel ignores.
    const eng::Vec2 local = mapLayer_->convertToNodeSpace(world);
    for (int i = 0; i < kLevelCount; ++i) {
        const eng::Sprite* button = buttons_[size_t(i)];
        if (button && button->getBoundingBox().containsPoint(local)) return i;
    }
    return -1;
}

void LevelMap::selectLevel(int i) {
    if (i < 0 || i >= kLevelCount) return;
    // The unlocked level itself may be played: with 4 unlocked, 0 to 4 pass and 5 only shakes its
    // lock.
    if (i > Helper::getUnlockLevel()) {
        shakeLock(i);
        return;
    }
    Helper::setCurrentLevel(i);
    if (eng::Sprite* button = buttons_[size_t(i)])
        button->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.95f), eng::ScaleTo::create(0.1f, 1.0f)));
    const eng::Vec2 at = levelPosition(i);
    if (halo_) halo_->setPosition(at);
    if (!avatar_) {
        showInfo(i);
        return;
    }
    // Input is off while the avatar jumps and for 0.25 seconds after landing, then comes back
    // before showInfo runs. Without that, another tap could start a second jump during the first.
    avatar_->runAction(eng::Sequence::create(
        eng::CallFunc::create([this] { changeTouchEnabled(); }),
        eng::JumpTo::create(0.4f, {at.x, at.y + 60 * scaleNumber}, 30 * scaleNumber, 1),
        eng::DelayTime::create(0.25f), eng::CallFunc::create([this] { changeTouchEnabled(); }),
        eng::CallFunc::create([this, i] { showInfo(i); })));
}

void LevelMap::changeTouchEnabled() {
    // This flips the state rather than setting it, so calls must come in pairs; an odd call would
    // leave menu, keys and touch switched the wrong way.
    touchOn_ = !touchOn_;
    if (menu_) menu_->setTouchEnabled(touchOn_);
    setKeypadEnabled(touchOn_);
    setTouchEnabled(touchOn_);
}

void LevelMap::showInfo(int i) {
    Helper::playEffect(effect_click);
    const auto lifeAndTime = Helper::getLifeAndResttime();
    const int lives = lifeAndTime.empty() ? 0 : int(Helper::string2long(lifeAndTime[0]));
    if (lives < 1) {
        Helper::payWithItemID(this, '4', 0, 0, false);
        return;
    }
    // The first tap on a level just remembers it; a second tap on the same one spends a life and
    // starts. Tapping 3, 5, 5 therefore starts 5.
    if (i != selectedLevel_) {
        selectedLevel_ = i;
        return;
    }
    Helper::lifedesc(-1);
    updateTime(-1);
    lastTag_ = kTagStart;
    // From here on, map taps, the back key and every button tag but kTagStart are ignored, so the
    // spent life leads to one start.
    starting_ = true;
    auto life = eng::Sprite::create("life.png");
    eng::Sprite* button = buttons_[size_t(i)];
    // Without the pictures for the flight the game starts at once; lastTag_ is already set for
    // goToGame.
    if (!life || !button || !lifeIcon_) {
        goToGame();
        return;
    }
    // The icon and the button may sit under different parents, so both points go through world
    // space into this layer, where the flying life is added.
    const eng::Vec2 from =
        convertToNodeSpace(lifeIcon_->convertToWorldSpace(lifeIcon_->getAnchorPointInPoints()));
    const eng::Vec2 to = convertToNodeSpace(button->convertToWorldSpace(button->getAnchorPointInPoints()));
    life->setPosition(from);
    life->runAction(eng::Sequence::create(eng::MoveTo::create(0.5f, to),
                                          eng::CallFunc::create([this] { menuClick(kTagStart); }),
                                          eng::RemoveSelf::create()));
    addChild(life, 2);
}

void LevelMap::keyBackClicked() {
    if (openDialogs == 0 && !starting_) exit();
}

void LevelMap::menuClick(int tag) {
    // Once a life is spent only the flying life may act (the start itself).
    if (starting_ && tag != kTagStart) return;
    Helper::playEffect(effect_click);
    lastTag_ = tag;
    goToGame();
}

void LevelMap::goToGame() {
    // Acts on lastTag_, so a caller must set it first, as menuClick and showInfo do.
    switch (lastTag_) {
    case kTagBack: exit(); break;
    case kTagStore:
    case kTagAtlas: openDialogFor(lastTag_, 100); break;
    case kTagTask: openDialogFor(lastTag_, 10); break;
    case kTagGift: Helper::payWithItemID(this, '9', 0, 0, false); break;
    case kTagStart:
        whichScene = 2;
        eng::Director::getInstance()->replaceScene(GameLoading::scene());
        break;
    case kTagCoins: Helper::payWithItemID(this, '5', 0, 0, false); break;
    case kTagGems: Helper::payWithItemID(this, '6', 0, 0, false); break;
    default: break;
    }
}
