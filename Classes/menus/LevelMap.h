#pragma once
// The level-selection scene: a six-screen map the player drags, the 60 level buttons
// along its path, the avatar and halo on the current level, the lives / coins / gems bar,
// the bottom bar, the daily gift button and the map decorations.
#include <array>
#include <functional>
#include <string>

#include "data/LevelMapPoints.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class Menu;
class MenuItem;
class LabelAtlas;
class Sprite;
} // namespace eng

class LevelMap : public eng::Layer {
public:
    static constexpr int kLevelCount = LevelMapPoints::kCount;
    static constexpr float kMapHeight = 4320;
    static constexpr float kTapDistance = 30;
    static constexpr int kTouchPriority = -129;
    static constexpr int kMenuPriority = -130;
    // Button tags.
    static constexpr int kTagBack = 1000, kTagStore = 1001, kTagGift = 1002, kTagStart = 1004,
                         kTagTask = 1005, kTagAtlas = 1006, kTagLives = 1007, kTagCoins = 1008,
                         kTagGems = 1009;
    static constexpr int kTagGiftGlow = 410, kTagVeil = 399, kTagTaskHalo = 200;
    static constexpr int kLockShakeAction = 77; ///< a locked level button shaking

    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<LevelMap> create();
    /// The most recently created map still alive, or null.
    static LevelMap* sharedLevelMap();
    ~LevelMap() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void keyBackClicked() override;

    void updateCoin();
    void updateGem();
    /// Refreshes lives and timer; -1 (re)starts the 1 s refresh.
    void updateTime(float t);
    void showHalos();
    void removeHalos();
    /// Purchase result while the map is up.
    void cashPayCallback(bool success, int item);
    /// Back to the main menu through the loading scene.
    void exit();

    using DialogFactory = std::function<eng::RefPtr<eng::Node>()>;
    /// The dialog a bottom-bar button opens (kTagStore, kTagTask, kTagAtlas); without one
    /// the button only logs. Installed by the screens that provide the dialogs.
    static void setDialogFactory(int tag, DialogFactory factory);
    /// Counts the dialog as open, adds the veil (tag 399) and the dialog at the window
    /// centre, both at z. The dialog lowers openDialogs and removes the veil when it closes.
    void openDialog(eng::RefPtr<eng::Node> dialog, int z);

    /// Design position of level index i, y measured down from the top of the map.
    static eng::Vec2 levelTablePoint(int i);
    /// Position of level index i on the map layer.
    static eng::Vec2 levelPosition(int i);
    static bool isBossLevel(int i) { return i % 3 == 2; }
    /// Monster type guarding the k-th boss level (k = index / 3).
    static int guardType(int k) { return (k % 5) * 4 + k / 5; }
    /// Picture set 0-4 of an unlocked button.
    static int buttonGroup(int i);

    // Read access for dialogs and tests.
    eng::Node* getMapLayer() const { return mapLayer_; }
    eng::Sprite* getLevelButton(int i) const;
    eng::Sprite* getAvatar() const { return avatar_; }
    eng::Sprite* getHalo() const { return halo_; }
    eng::MenuItem* getGiftButton() const { return giftItem_; }
    eng::Menu* getMenu() const { return menu_; }
    eng::LabelAtlas* getLifeLabel() const { return lifeLabel_; }
    eng::LabelAtlas* getTimeLabel() const { return timeLabel_; }
    eng::LabelAtlas* getCoinLabel() const { return coinLabel_; }
    eng::LabelAtlas* getGemLabel() const { return gemLabel_; }
    float getScrollLimit() const { return scrollLimit_; }
    float getHorizontalSlack() const { return slack_; }
    int getSelectedLevel() const { return selectedLevel_; }
    bool isStarting() const { return starting_; }
    bool isMapTouchEnabled() const { return touchOn_; }

    /// Dialogs opened from the map lower this when they leave the stage.
    int openDialogs = 0;

    const char* typeName() const override { return "LevelMap"; }

private:
    LevelMap() = default;
    ENG_ALLOW_CREATE

    /// Leaving the stage: drops the children and the textures nobody else uses.
    void releaseContent();

    // LevelMapBuild.cpp
    void buildBottomBar();
    void buildMapPictures();
    void buildTopBar();
    void buildDailyGift();
    void createLevels();
    eng::RefPtr<eng::Sprite> getLevelItem(int i);
    void unlockLevel(eng::Sprite* button);
    void adjustMap();
    eng::MenuItem* addButton(const std::string& file, int tag, eng::Vec2 at, bool pulse);

    // LevelMapTouch.cpp
    int getSelectLevel(eng::Vec2 world) const;
    void selectLevel(int i);
    void shakeLock(int i);
    void changeTouchEnabled();
    void showInfo(int i);
    void menuClick(int tag);
    void goToGame();
    void openDialogFor(int tag, int z);
    void creatHalo(int n);

    // LevelMapDecorations.cpp
    void playDecorations();
    void playBirdFlyBase();
    void playWindmill();
    void playFlow();
    void playFishJump();
    void playCloud();
    void playSnow();
    void playSnowBase();
    void playFinalLevel();

    eng::Menu* menu_ = nullptr;
    eng::Node* mapLayer_ = nullptr;
    eng::Vec2 lastPoint_;
    eng::MenuItem* giftItem_ = nullptr;
    float scrollLimit_ = 0;
    float slack_ = 0;
    bool touchOn_ = true;
    eng::Sprite* avatar_ = nullptr;
    float dragged_ = 0;
    eng::LabelAtlas* lifeLabel_ = nullptr;
    eng::LabelAtlas* timeLabel_ = nullptr;
    eng::LabelAtlas* coinLabel_ = nullptr;
    eng::LabelAtlas* gemLabel_ = nullptr;
    int lastTag_ = 0;
    eng::Sprite* halo_ = nullptr;
    int selectedLevel_ = 0;
    eng::Node* lifeIcon_ = nullptr;
    eng::Node* lifePanel_ = nullptr;
    eng::Size winSize_;
    bool starting_ = false;
    bool glowOnArrival_ = false; ///< the task button glows once the map is on stage
    float counterRoom_ = 1e9f;   ///< widest a coin or gem count may be
    float lifeRoom_ = 1e9f;      ///< widest the lives count may be
    std::array<eng::Sprite*, kLevelCount> buttons_{};
};
