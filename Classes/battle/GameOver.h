#pragma once
// The battle result over the frozen field: title, stars, collected coins and gems,
// accuracy and durability (or advice after a defeat), the lives with their refill time,
// and the buttons main, restart, store and next level. Swallows every touch and hands
// it to its menu. The presentation runs as a chain of steps, each started by the last.
#include "app/MenuTouchRelay.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"

namespace eng {
class MenuItem;
}

class GameOver : public eng::LayerColor {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kTitleTag = 123;
    /// Menu item tags.
    static constexpr int kMainTag = 1, kRestartTag = 2, kStoreTag = 3, kNextTag = 4;
    /// The store hint's hand, child of the layer.
    static constexpr int kStoreHandTag = 124;
    static constexpr int kBonusCoins = 50, kBonusGems = 5;

    /// Stars for an outcome: 0 for a defeat, else 3, 2 or 1 by the 0.8 and 0.6 thresholds
    /// that both accuracy and durability must reach.
    static int countStars(bool isVictory, float accuracy, float durability);

    static eng::RefPtr<GameOver> createWithData(bool isVictory, float accuracy, float durability,
                                                int levelIndex);
    using eng::LayerColor::init;
    bool init(bool isVictory, float accuracy, float durability, int levelIndex);

    // The presentation chain.
    void playDropAnimation();
    void playStarAnimation();
    void playstars();
    void playparticles();
    void playTongjiAnimation();
    void addLife();
    void addLifeOver();
    void showDalibao();
    void showStoreHand();

    /// Shows the lives and the refill time; x = -1 also starts the 1 s refresh, which
    /// stops once there are more than 4 lives.
    void updateLifeAndTime(float x);

    void restartCallback(eng::Ref* sender);
    void nextCallback(eng::Ref* sender);
    void storeCallback(eng::Ref* sender);
    void returntomainCallback(eng::Ref* sender);
    /// The life jumps from the life icon to the pressed button, then gotogame.
    void lifefly(float x, float y);
    void gotogame();

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    const char* typeName() const override { return "GameOver"; }
    /// The outcome, the stars and the presentation's progress for the automation dump.
    void dumpFields(nlohmann::json& out) const override;

    eng::Menu* getMenu() const { return resultMenu.get(); }

    bool isVictory = false;
    float accuracy = 0;
    float durability = 0;
    int levelIndex = 0;
    eng::Size layerSize;
    eng::RefPtr<eng::Menu> resultMenu;
    MenuTouchRelay menuTouches;
    int starShown = 0;
    int starCount = 0;
    eng::RefPtr<eng::Sprite> lifeIcon;
    eng::RefPtr<eng::LabelAtlas> livesLabel;
    eng::RefPtr<eng::LabelAtlas> restTimeLabel;
    eng::RefPtr<eng::Layer> starLayer;
    eng::RefPtr<eng::Layer> livesLayer;
    eng::RefPtr<eng::Layer> statsLayer;
    /// The collected counts shown (the first-victory bonus adds to them).
    int coinsShown = 0;
    int gemsShown = 0;

protected:
    GameOver() = default;
    ENG_ALLOW_CREATE

private:
    eng::Vec2 at(float x, float y) const;
    void giveFirstVictoryBonus();
    void buildTitle();
    void buildStarLayer();
    void buildLivesLayer();
    void buildStatsLayer();
    void addCount(const char* icon, float x, int count);
    void buildMenu();
    /// Takes a life for restart or next; false (and lives offered) when there was none.
    bool takeLife();
    void leaveWithLife(eng::Ref* sender);
};
