/*
 * Builds a fruit as a plain body with an animated skeleton on top, and runs its tap and cooldown
 * handling. The body gives the size for the touch area and the centre for the skeleton and clock.
 * Touches are received from the end of the enter transition until onExit. A tap accepted by the
 * battle starts the cooldown, which blocks further taps while cding counts it down once a second.
 */
#include "units/Fruit.h"

#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "data/FruitStats.h"
#include "engine/base/Log.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "units/UnitFx.h"

namespace {
// Child tags by which updateClock and cding find the clock's parts again.
constexpr int kClockFace = 100, kClockHand = 101, kClockFill = 102;
const char* imageFor(int inBattle) { return inBattle ? "pengzhuang.png" : "pengzhuangf.png"; }
}

eng::RefPtr<Fruit> Fruit::createWithFile(int t, int lv, int inBattle) {
    eng::RefPtr<Fruit> fruit = eng::makeRef<Fruit>();
    if (!fruit->initWithFile(imageFor(inBattle))) {
        // An empty body of the picture's size keeps the fruit usable.
        eng::log("Fruit: no picture %s", imageFor(inBattle));
        if (!fruit->init()) return nullptr;
        fruit->setContentSize(inBattle ? eng::Size{50, 50} : eng::Size{100, 100});
    }
    fruit->fruitInit(t, lv, inBattle);
    return fruit;
}

eng::RefPtr<Fruit> Fruit::createWithFrameName(int t, int lv, int inBattle) {
    auto* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(imageFor(inBattle));
    eng::RefPtr<Fruit> fruit = eng::makeRef<Fruit>();
    if (!frame || !fruit->initWithSpriteFrame(frame)) return nullptr;
    fruit->fruitInit(t, lv, inBattle);
    return fruit;
}

void Fruit::fruitInit(int t, int lv, int) {
    slopeFactor = 0;
    ready = false;
    cooldownLeft = 0;
    fired = false;
    type = FruitStats::clampType(t);
    FruitStats::set_f_level_data(&levelData, type, FruitStats::clampLevel(lv));
    const std::string word = FruitStats::kindWord(type);
    skeleton = eng::SkeletonAnimation::create("fruits/" + word + ".json", "fruits/" + word + ".atlas", 1.0f);
    // Without a skeleton the fruit still works as a body; the play methods check for null.
    if (!skeleton) return;
    skeleton->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(skeleton);
}

void Fruit::playNormalAnimation() {
    if (!skeleton) return;
    char name[32];
    // The number runs from 1 to 4 within a kind: type 6 gives 6 % 4 + 1 = 3.
    std::snprintf(name, sizeof name, "%s%d_waiting", FruitStats::kindWord(type), type % 4 + 1);
    skeleton->setAnimation(0, name, true);
}

void Fruit::playMoveAnimation() {
    if (skeleton) skeleton->setAnimation(0, "rotation", true);
}

void Fruit::onEnterTransitionDidFinish() {
    eng::Sprite::onEnterTransitionDidFinish();
    // The last argument asks the dispatcher to swallow touches this fruit claims, so the return
    // value of onTouchBegan decides whether the field sees a tap.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -1, true);
    playNormalAnimation();
}

void Fruit::onExit() {
    // The dispatcher was given a bare pointer to this fruit, so it must be taken back before the
    // fruit can go away.
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::Sprite::onExit();
}

// The rectangle is 1.6 times the unscaled content size, whatever the fruit's scale.
bool Fruit::inTouchRect(eng::Vec2 p) const {
    const float w = getContentSize().width, h = getContentSize().height;
    const eng::Rect r(getPositionX() - 0.8f * w, getPositionY() - 0.8f * h, 1.6f * w, 1.6f * h);
    return r.size.width > 0 && r.size.height > 0 && r.containsPoint(p);
}

bool Fruit::onTouchBegan(eng::Touch* touch) {
    // A cooling, missed or already fired fruit returns false and leaves the touch to others.
    if (cooldownLeft >= 1) return false;
    if (!inTouchRect(touch->getLocation())) return false;
    if (fired) return false;
    if (whichScene != 2) return true;
    // Only right-rack fruits are buttons; the left rack and the loaded fruit let the
    // tap through to the field, so it fires.
    const auto events = events_.lock();
    if (!events) return false;
    // The callback may drop other references to this fruit, and startCooldown still needs it
    // afterwards.
    eng::RefPtr<Fruit> keep(this);
    // A refused tap starts no cooldown but is still claimed.
    if (events->specialFruitTapped(*this)) startCooldown();
    return true;
}

void Fruit::startCooldown() {
    cooldownLeft = levelData.cooldown;
    // A fruit with no cooldown gets neither clock nor timer.
    if (cooldownLeft <= 0) return;
    const eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (auto face = eng::Sprite::create("fruits/clock.png")) {
        face->setPosition(centre);
        face->setScale(2.0f);
        addChild(face, 1, kClockFace);
    }
    if (auto fillSprite = eng::Sprite::create("fruits/clock.png")) {
        auto fill = eng::ProgressTimer::create(fillSprite);
        fill->setType(eng::ProgressTimer::Type::Radial);
        fill->setReverseDirection(true);
        fill->setPosition(centre);
        fill->setScale(2.0f);
        addChild(fill, 1, kClockFill);
    }
    if (auto hand = eng::Sprite::create("fruits/clock_zheng.png")) {
        // The hand turns about a point a fifth of the way up its picture, placed on the clock's
        // centre.
        hand->setAnchorPoint({0.5f, 0.2f});
        hand->setPosition(centre);
        hand->setScale(2.0f);
        addChild(hand, 2, kClockHand);
    }
    // Drawn at once, since the first tick comes a second later.
    updateClock();
    schedule([this](float dt) { cding(dt); }, "cding", 1.0f);
}

void Fruit::updateClock() {
    // The dial stands for 60 seconds: with 15 left, part is 0.25, the hand is at 270 degrees and
    // the fill at 25 percent.
    const float part = static_cast<float>(cooldownLeft) / 60.0f;
    if (auto* hand = getChildByTag(kClockHand)) hand->setRotation(360 - part * 360);
    if (auto* fill = getChildByTag<eng::ProgressTimer>(kClockFill)) fill->setPercentage(part * 100);
}

// Draws first, then counts down. A cooldown of 3 is drawn as 3, 2 and 1 on three ticks; the fourth
// draws 0 and removes the clock.
void Fruit::cding(float) {
    updateClock();
    if (cooldownLeft > 0) {
        cooldownLeft -= 1;
        return;
    }
    unschedule("cding");
    removeChildByTag(kClockFace);
    removeChildByTag(kClockHand);
    removeChildByTag(kClockFill);
}
