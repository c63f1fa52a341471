#pragma once
// A modal dialog over a screen (store, daily tasks, help, atlas): a see-through colour
// layer anchored at its centre. It grows in once it is on stage, shrinks out when closed
// and then removes itself and the veil (tag 399) the opener put under it. It claims every
// touch at its priority, so nothing below reacts, and passes on to its own menu only the
// touches that menu takes.
#include "engine/scene/LayerColor.h"
#include "app/MenuTouchRelay.h"
#include "engine/ui/Menu.h"

class ModalLayer : public eng::LayerColor {
public:
    static constexpr int kVeilTag = 399;

    /// Where the dialogs differ.
    struct Rules {
        bool closeOnce = true; ///< a close while shrinking is ignored (else it shrinks again)
    };

    /// Shrinks to 0.2 in 0.15 s, then myremovefromparent().
    void playExitAnimation();
    /// Removes the dialog with clean-up, then the veil below (removeVeil); once.
    void myremovefromparent();
    /// The closing animation has been started.
    bool isClosing() const { return closing_; }

    /// Closes the dialog, unless a lesson's veil holds it.
    void keyBackClicked() override;
    /// From 0.2 to full size in 1 s, elastic (period 0.3).
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    /// Reaches the menu as an ended touch.
    void onTouchCancelled(eng::Touch* touch) override { onTouchEnded(touch); }

    /// Passes the touches the dialog's menu takes on to it.
    MenuTouchRelay menuTouches;

protected:
    ModalLayer() = default;
    /// Transparent, centred, its contents not faded or tinted by it; back key on; targeted
    /// touches at `touchPriority`, swallowing.
    bool initModal(int touchPriority, Rules rules);
    /// The menu that sees the touches it claims.
    void forwardTouchesTo(eng::Menu* menu) { forwardMenu_ = menu; }
    /// Takes the opener's veil off the screen below.
    virtual void removeVeil() {}

private:
    eng::RefPtr<eng::Menu> forwardMenu_;
    Rules rules_;
    bool closing_ = false;
};
