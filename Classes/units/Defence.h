#pragma once
// The wall the monsters attack: takes blows, shows damage frames, may return damage or
// repair itself once, can be made invincible for 5 s.
#include "engine/nodes/Sprite.h"
#include "units/BattleEvents.h"

class Defence : public eng::Sprite {
public:
    /// From the sprite frame "defence%d_0.png" (the level's sheet must be loaded).
    static eng::RefPtr<Defence> createWithFrameName(int level, int withSides);
    /// From the image "game/defence%d.png".
    static eng::RefPtr<Defence> createWithFile(int level, int withSides);
    void defenceInit(int level, int withSides);
    /// The battle's wall reports its first blow and its repair there.
    void setEvents(BattleEventsLink events) { events_ = std::move(events); }

    /// One blow; true when the wall is destroyed.
    bool beAttacking(float blow);
    /// Damage sent back to the attacker of a blow.
    float returnDamage(float blow) const;
    /// Full hit points, frame 0, optionally invincible for 5 s.
    void reset(bool makeInvincible);
    /// Damage frame n (0-3) on the wall and its side copies.
    void changeFrame(int n);
    /// The 1 s invincibility clock.
    void beginInvincible(float dt);

    int level = 0;
    int hp = 0;
    float reduction = 0;
    int maxHp = 0;
    float lastRatio = 1.0f;
    bool canRepair = false;
    bool invincible = false;
    int invincibleTicks = 0;
    int blowCount = 0;
    int frame = 0; ///< damage frame shown

    const char* typeName() const override { return "Defence"; }

protected:
    Defence() = default;
    ENG_ALLOW_CREATE

private:
    BattleEventsLink events_;

    static std::string frameName(int level, int n);
    void addSides();
    void repair();
};
