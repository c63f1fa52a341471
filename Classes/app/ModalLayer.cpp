#include "app/ModalLayer.h"

#include "app/MyMaskTouchLayer.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"

bool ModalLayer::initModal(int touchPriority, Rules rules) {
    if (!initWithColor({0, 0, 0, 0})) return false;
    rules_ = rules;
    // Anchored at its centre so the opener places it by its centre and it scales about it.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    // The layer itself is see-through; its contents are not.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    setKeypadEnabled(true);
    setTouchPriority(touchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void ModalLayer::onEnterTransitionDidFinish() {
    LayerColor::onEnterTransitionDidFinish();
    setScale(0.2f);
    runAction(eng::EaseElasticOut::create(eng::ScaleTo::create(1.0f, 1.0f), 0.3f));
}

void ModalLayer::keyBackClicked() {
    if (MyMaskTouchLayer::holdsAhead(getTouchPriority())) return;
    playExitAnimation();
}

void ModalLayer::playExitAnimation() {
    if (rules_.closeOnce) {
        if (closing_) return;
        // The shrink must not fight a grow-in still running.
        stopAllActions();
    }
    closing_ = true;
    eng::RefPtr<ModalLayer> self(this);
    runAction(eng::Sequence::create(eng::ScaleTo::create(0.15f, 0.2f),
                                    eng::CallFunc::create([self] { self->myremovefromparent(); })));
}

void ModalLayer::myremovefromparent() {
    // A second shrink may end after the first removed the dialog.
    if (!getParent()) return;
    eng::RefPtr<ModalLayer> keep(this);
    removeFromParent(true);
    removeVeil();
}

bool ModalLayer::onTouchBegan(eng::Touch* touch) {
    menuTouches.began(forwardMenu_.get(), touch);
    return true;
}

void ModalLayer::onTouchMoved(eng::Touch* touch) { menuTouches.moved(forwardMenu_.get(), touch); }

void ModalLayer::onTouchEnded(eng::Touch* touch) { menuTouches.ended(forwardMenu_.get(), touch); }
