#pragma once
// One fruit: the projectile, the loaded fruit, a rack fruit (a right-rack fruit is also a
// button that loads it as the special fruit) and the fruits of the store and atlas.
#include "data/f_level.h"
#include "units/BattleEvents.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class Fruit : public eng::Sprite, public eng::TouchHandler {
public:
    /// From "pengzhuang.png" (inBattle non-zero) or "pengzhuangf.png"; without it an empty
    /// body of its size (logged).
    static eng::RefPtr<Fruit> createWithFile(int type, int level, int inBattle);
    static eng::RefPtr<Fruit> createWithFrameName(int type, int level, int inBattle);
    void fruitInit(int type, int level, int inBattle);

    /// A right-rack fruit of a battle reports its taps there; other fruits get none.
    void setEvents(BattleEventsLink events) { events_ = std::move(events); }

    void playNormalAnimation();
    void playMoveAnimation();
    /// One second of cooldown.
    void cding(float dt);

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;

    float slopeFactor = 0;
    int type = 0;
    f_level levelData;
    bool ready = false;
    int cooldownLeft = 0;
    bool fired = false;
    eng::RefPtr<eng::SkeletonAnimation> skeleton;

    const char* typeName() const override { return "Fruit"; }

protected:
    Fruit() = default;
    ENG_ALLOW_CREATE

private:
    BattleEventsLink events_;

    bool inTouchRect(eng::Vec2 p) const;
    void startCooldown();
    void updateClock();
};
