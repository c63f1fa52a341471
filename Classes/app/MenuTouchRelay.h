#pragma once
// Hands a layer's touches on to a menu inside it: only a touch the menu takes at its start
// reaches it afterwards (the layer claims every touch itself, so nothing below reacts).
#include "engine/input/Touch.h"
#include "engine/ui/Menu.h"

class MenuTouchRelay {
public:
    /// The menu's answer; a null menu takes nothing.
    bool began(eng::Menu* menu, eng::Touch* touch) {
        taken_ = menu && menu->onTouchBegan(touch);
        return taken_;
    }
    void moved(eng::Menu* menu, eng::Touch* touch) const {
        if (taken_ && menu) menu->onTouchMoved(touch);
    }
    void ended(eng::Menu* menu, eng::Touch* touch) {
        if (taken_ && menu) menu->onTouchEnded(touch);
        taken_ = false;
    }
    void cancelled(eng::Menu* menu, eng::Touch* touch) {
        if (taken_ && menu) menu->onTouchCancelled(touch);
        taken_ = false;
    }
    /// The touch in progress was taken by the menu.
    bool taken() const { return taken_; }

private:
    bool taken_ = false;
};
