#pragma once
// The help dialog: a fixed page explaining the game, over a veil the opener adds. Modal:
// it claims every touch and hands it to its own menu. Close, OK and the back key close it.
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"

class LayerHelp : public eng::LayerColor {
public:
    static constexpr int kTouchPriority = -131;

    static eng::RefPtr<LayerHelp> create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void closeCallback(eng::Ref* sender);
    void keyBackClicked() override;
    /// Shrinks to 0.2 in 0.15 s, then myremovefromparent.
    void playExitAnimation();
    /// Removes the dialog and the main menu's veil.
    void myremovefromparent();

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

    eng::Menu* getMenu() const { return menu_.get(); }
    const char* typeName() const override { return "LayerHelp"; }

private:
    void addTexts();
    void addLabel(const char* text, const std::string& font, float scale, eng::Vec2 anchor, eng::Vec2 position);

    eng::Size winSize_;
    eng::RefPtr<eng::Menu> menu_;
    bool menuTookTouch_ = false;
    bool closing_ = false;
};
