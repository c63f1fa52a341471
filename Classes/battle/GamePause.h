#pragma once
// The pause layer over a frozen battle: music and sound switches, and the buttons back to
// the level map, restart (costs a life) and continue. Swallows every touch and hands it
// to its menu; the back key continues.
#include "app/MenuTouchRelay.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"

namespace eng {
class MenuItemToggle;
}

class GamePause : public eng::LayerColor {
public:
    static constexpr int kTouchPriority = -129;
    /// Menu item tags.
    static constexpr int kMusicTag = 1, kSoundTag = 2, kMainTag = 3, kRestartTag = 4, kContinueTag = 5;

    static eng::RefPtr<GamePause> create();
    bool init() override;

    void musicCallback(eng::Ref* sender);
    void soundCallback(eng::Ref* sender);
    void returntomainCallback(eng::Ref* sender);
    void restartCallback(eng::Ref* sender);
    void continueCallback(eng::Ref* sender);

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void keyBackClicked() override;

    eng::Menu* getMenu() const { return pauseMenu.get(); }
    const char* typeName() const override { return "GamePause"; }

    eng::Size winSize;
    eng::RefPtr<eng::Menu> pauseMenu;
    MenuTouchRelay menuTouches;

protected:
    GamePause() = default;
    ENG_ALLOW_CREATE

private:
    void buildPanel();
    void buildMenu();
    eng::RefPtr<eng::MenuItemToggle> makeSwitch(const char* onFile, const char* offFile, bool off,
                                                void (GamePause::*handler)(eng::Ref*));
    /// Leaves the battle (callers hold a reference to the layer while it goes).
    void close();
};
