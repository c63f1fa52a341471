#pragma once
// The main menu: background, animated hero, start button, music and sound switches, help
// and daily-task buttons. The back key tells the host the game is closing and quits.
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

class MainScene : public eng::Layer {
public:
    static constexpr int kVeilTag = 399;
    static constexpr int kHeroTag = 500;
    static constexpr int kShineTag = 501;
    static constexpr int kStarTag = 502;
    static constexpr int kHaloTagBase = 200;

    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<MainScene> create();
    /// The most recently built main menu; null once it is destroyed.
    static MainScene* getInstance();
    ~MainScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void keyBackClicked() override;

    /// The four-glow effect around the task button.
    void showHalos();
    void removeHalos();

    void startCallback(eng::Ref* sender);
    void musicCallback(eng::Ref* sender);
    void soundCallback(eng::Ref* sender);
    void helpCallback(eng::Ref* sender);
    void taskCallback(eng::Ref* sender);
    /// Ends audio and the director (the app closes).
    void menuCloseCallback(float dt);

    /// Called by a dialog leaving the stage.
    void lowerDialogCount();
    int getDialogCount() const { return dialogCount_; }
    /// Removes the veil (tag 399) under a dialog.
    void removeVeil();
    eng::Menu* getMenu() const { return menu_.get(); }

    const char* typeName() const override { return "MainScene"; }

private:
    void buildBackground();
    void buildMenu();
    eng::RefPtr<eng::MenuItem> makeSwitch(const char* onFile, const char* offFile, bool on,
                                          eng::MenuItem::Callback handler);
    void addVeil(int z);
    void creatHalo(int n);

    void playHeadShake();
    void playGunShine();
    void playHeadShine();
    void playDandelionFly();
    void playDandelionFlyBase();
    eng::RefPtr<eng::Sprite> makeDandelion();

    eng::Size winSize_;
    eng::RefPtr<eng::Menu> menu_;
    int dialogCount_ = 0;
    bool starTurning_ = false;
};
