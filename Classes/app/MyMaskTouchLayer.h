#pragma once
// A dim veil that swallows every touch outside its touch rectangle; touches inside reach
// the screen below. Its owner registers it with the touch dispatcher.
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"

class MyMaskTouchLayer : public eng::LayerColor {
public:
    static eng::RefPtr<MyMaskTouchLayer> create();
    bool init() override;

    void setTouchRect(const eng::Rect& rect) { touchRect_ = rect; }
    const eng::Rect& getTouchRect() const { return touchRect_; }
    eng::Menu* getMenu() const { return menu_.get(); }

    /// Takes touches as a swallowing handler at `priority` (re-registered if it did).
    void takeTouches(int priority);
    /// Takes no more touches.
    void releaseTouches();
    /// Some veil takes touches ahead of `priority`: a lesson holds the screen handled
    /// there, whose back key then does nothing, as its close button.
    static bool holdsAhead(int priority);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch*) override {}
    void onTouchCancelled(eng::Touch*) override {}
    void onExit() override;
    const char* typeName() const override { return "MyMaskTouchLayer"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    void advanceTutorialOnTouch();

    eng::RefPtr<eng::Menu> menu_;
    bool menuTookTouch_ = false;
    eng::Rect touchRect_;
    int priority_ = 0;
};
