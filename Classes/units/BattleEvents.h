#pragma once
// What a battle unit raises, and the little it asks, in one small interface. The battle
// implements it and hands it to each monster, right-rack fruit and wall it creates; a unit
// built elsewhere (store, atlas, map) gets none and raises nothing. Units hold it weakly:
// a unit that outlives its battle finds no one to tell.
#include <memory>

#include "engine/base/Ref.h"

class Fruit;
class Monster;

class BattleEvents {
public:
    /// Per-run nodes the units add to the battle's layer (monster projectiles).
    static constexpr int kProjectileTag = 620;

    virtual ~BattleEvents() = default;

    // --- monsters -------------------------------------------------------------------
    /// A blow (a melee strike or a projectile's arrival) reaches the wall.
    virtual void wallStruck(float damage, Monster& attacker) = 0;
    /// The monster died for good (no rebirth) and drops what it rolled.
    virtual void monsterKilled(Monster& monster, int coins, int gems) = 0;
    /// A summoner made `summoned` (placed, hidden, not on any list yet).
    virtual void summonRequested(const eng::RefPtr<Monster>& summoned) = 0;
    /// The monster has just shown up.
    virtual void monsterShownUp(Monster& monster) = 0;
    /// An ice animation started or ended (the freeze-all prop waits for the last).
    virtual void iceStarted() = 0;
    virtual void iceEnded() = 0;
    /// Whether monsters that reach their stop point attack (not in the tutorial).
    virtual bool monstersAttack() const = 0;
    /// Whether the freeze-all prop's freeze is held by a lesson (no release).
    virtual bool lessonHoldsFreeze() const = 0;

    // --- fruits ---------------------------------------------------------------------
    /// A right-rack fruit was tapped; true when it was loaded as the special fruit.
    virtual bool specialFruitTapped(Fruit& fruit) = 0;

    // --- the wall -------------------------------------------------------------------
    /// The first blow since the warning last ended.
    virtual void wallUnderAttack() = 0;
    /// The wall repaired itself once (it freezes the field).
    virtual void wallRepaired() = 0;
};

using BattleEventsLink = std::weak_ptr<BattleEvents>;
