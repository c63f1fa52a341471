/*
 * Ties a node's touch and back-key registration to its time on stage. The setters store the wanted
 * state and contact a dispatcher only if the layer is running or already registered; onEnter and
 * onExit apply the stored flags otherwise.
 */
#include "engine/scene/Layer.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"

namespace eng {
namespace {
// Looked up on each call rather than cached, because Director::reset replaces the dispatchers.
TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }
KeypadDispatcher* keys() { return Director::getInstance()->getKeypadDispatcher(); }
} // namespace

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
}

RefPtr<Layer> Layer::create() { return createWithInit<Layer>(); }

bool Layer::init() {
    // The design size is read once, so a later change of it does not resize the layer.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!running_) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (touches()->isRegistered(this)) touches()->setPriority(priority, this);
}

void Layer::setSwallowsTouches(bool swallows) {
    swallowsTouches_ = swallows;
    // Swallowing is an argument of registration, so a registered layer is handed in again with the
    // new value.
    if (touches()->isRegistered(this)) touches()->addTargetedDelegate(this, touchPriority_, swallows);
}

// Both onEnter and setTouchEnabled register through this virtual call, so an override covers both.
void Layer::registerWithTouchDispatcher() {
    touches()->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterTouch() { touches()->removeDelegate(this); }

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled) {
        keys()->addDelegate(this);
    } else {
        keys()->removeDelegate(this);
    }
}

// Registration comes before the children enter, so a child layer registered in the same
// pass is the later one and wins ties of priority.
void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) keys()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouch();
    if (keypadEnabled_) keys()->removeDelegate(this);
    Node::onExit();
}

// Keys appear only for enabled input; a missing key means that input is off.
void Layer::dumpFields(nlohmann::json& out) const {
    if (touchEnabled_) out["touchPriority"] = touchPriority_;
    if (keypadEnabled_) out["keypad"] = true;
}

} // namespace eng
