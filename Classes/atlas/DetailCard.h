#pragma once
// The shared part of the fruit and monster detail cards: a full-screen layer with two
// turning shines, an empty menu that receives its touches, and close-on-touch.
#include "app/MenuTouchRelay.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Menu.h"

class DetailCard : public eng::Layer {
public:
    static constexpr int kTouchPriority = -134;

    /// Starts the figure's animation.
    virtual void playNormalAnimation() = 0;

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void onEnterTransitionDidFinish() override;

    bool closeOnTouch = false;
    eng::Size winSize;
    int showSkeleton = 0;
    int cardType = 0;
    eng::RefPtr<eng::SkeletonAnimation> figure;
    eng::Menu* cardMenu = nullptr;
    MenuTouchRelay menuTouches;

protected:
    DetailCard() = default;
    /// Common fields and the background.
    void beginCard(int type, bool closeOnTouch, int showSkeleton);
    void addShines();
    /// The notice title, only on cards that do not close on touch.
    void addTitle(const char* file);
    /// A text in fontBMG2 at a window point; null (logged) when the font is missing.
    eng::Node* addText(const char* text, eng::Vec2 at, float sx, float sy);
    /// The skeleton (showSkeleton) or the still image at the window centre.
    void addFigure(const std::string& json, const std::string& atlas, float skeletonScale,
                   const std::string& still);
    /// The empty menu at the origin; then registers for touches.
    void finishCard();
};
