/*
 * Decides which touches a dim veil swallows and moves the tutorial on when it is touched.
 * takeTouches puts the veil on the dispatcher's list; each touch start may then advance the
 * tutorial, is offered to the veil's own menu and is claimed if it lies outside touchRect_.
 * holdsAhead searches the same list, so other screens can tell whether a veil is ahead of them.
 */
#include "app/MyMaskTouchLayer.h"

#include <nlohmann/json.hpp>

#include "app/BattleTutorialLink.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

eng::RefPtr<MyMaskTouchLayer> MyMaskTouchLayer::create() { return eng::createWithInit<MyMaskTouchLayer>(); }

bool MyMaskTouchLayer::init() {
    if (!initWithColor({0, 0, 0, 150})) return false;
    menu_ = eng::Menu::create();
    if (!menu_) return false;
    menu_->setAnchorPoint({0, 0});
    menu_->setPosition(0, 0);
    addChild(menu_);
    return true;
}

// The else matters: one touch moves a single step, 3 to 4 or 4 to 7, rather than running through
// both.
void MyMaskTouchLayer::advanceTutorialOnTouch() {
    auto* battle = BattleTutorialLink::live();
    if (!battle || battle->tutorialLevelIndex() != 0) return;
    if (battle->tutorialStep() == 3) {
        battle->setTutorialStep(4);
        battle->playTutorial();
    } else if (battle->tutorialStep() == 4) {
        battle->setTutorialStep(7);
        battle->playTutorial();
    }
}

bool MyMaskTouchLayer::onTouchBegan(eng::Touch* touch) {
    eng::RefPtr<MyMaskTouchLayer> keepAlive(this); // the tutorial step may remove us
    advanceTutorialOnTouch();
    menuTookTouch_ = menu_ && menu_->onTouchBegan(touch);
    // True claims the touch, so the screen below doesn't get it; inside the rectangle false lets
    // it through.
    return !touchRect_.containsPoint(touch->getLocation());
}

void MyMaskTouchLayer::onTouchMoved(eng::Touch* touch) {
    if (menuTookTouch_ && menu_) menu_->onTouchMoved(touch);
}

void MyMaskTouchLayer::takeTouches(int priority) {
    auto* dispatcher = eng::Director::getInstance()->getTouchDispatcher();
    // Removing first keeps the veil from being listed twice when only its priority changes.
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, priority, true);
    priority_ = priority;
}

void MyMaskTouchLayer::releaseTouches() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

// Lower numbers are served first: a veil at -138 is ahead of a screen at -130. An equal priority
// doesn't count.
bool MyMaskTouchLayer::holdsAhead(int priority) {
    // The dispatcher keeps every registered veil alive, so its list is the live one.
    for (eng::TouchHandler* handler : eng::Director::getInstance()->getTouchDispatcher()->handlersInOrder()) {
        auto* veil = dynamic_cast<MyMaskTouchLayer*>(handler);
        if (veil && veil->priority_ < priority) return true;
    }
    return false;
}

// The dispatcher's list would otherwise keep this veil alive and still in holdsAhead's search
// after it left the stage.
void MyMaskTouchLayer::onExit() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::LayerColor::onExit();
}

void MyMaskTouchLayer::dumpFields(nlohmann::json& out) const {
    eng::LayerColor::dumpFields(out);
    out["touchRect"] = {touchRect_.origin.x, touchRect_.origin.y, touchRect_.size.width,
                        touchRect_.size.height};
}
