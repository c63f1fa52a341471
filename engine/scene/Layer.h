#pragma once
// A full-screen node that can take touches and the back key. Like scenes, layers ignore
// their anchor for positioning and start as big as the design area. Touch and key
// registration follow the stage: a layer registers on onEnter and unregisters on onExit.
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node, public TouchHandler, public KeypadHandler {
public:
    static RefPtr<Layer> create();
    bool init() override;

    /// Targeted touches at getTouchPriority(), swallowing by default.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    virtual void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    /// Registers with the touch dispatcher; override to register differently.
    virtual void registerWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void keyBackClicked() override {}

    /// Claims every touch by default (a touch-enabled layer blocks what lies below).
    bool onTouchBegan(Touch* /*touch*/) override { return true; }

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "Layer"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    Layer();
    ENG_ALLOW_CREATE
    void unregisterTouch();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

} // namespace eng
