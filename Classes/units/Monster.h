#pragma once
// One enemy: a sprite node (its content size is the hit box) carrying a Spine skeleton,
// a health bar and the enemy's whole state. Movement and attacks are in Monster.cpp,
// damage and status effects in MonsterDamage.cpp, hit pictures in MonsterFeedback.cpp,
// abilities in MonsterAbilities.cpp.
#include <functional>
#include <vector>

#include "data/mo_level.h"
#include "units/BattleEvents.h"
#include "engine/nodes/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class Monster;
using MonsterList = std::vector<eng::RefPtr<Monster>>;

/// What a monster goes through in a battle: its show-up, its walk, the hits and the status
/// effects. Creation and a rebirth start from a fresh one.
struct MonsterStatus {
    bool hidden = true;   ///< not shown up yet: nothing hits it
    bool active = false;  ///< shown up: the props reach it
    int showTicks = 0;    ///< show-up ticks counted so far
    bool arrived = false; ///< at its stop point, attacking
    bool dead = false;
    bool hurting = false; ///< its hurt animation is playing
    bool raged = false;
    bool diving = false; ///< under ground: single-target fruits pass it by
    bool frozen = false, slowed = false, burning = false, poisoned = false, dizzy = false;
    float frozenTime = 0, slowTime = 0, slowRate = 0;
    float burnTime = 0, burnDamage = 0;
    int burnTicks = 0;
    float poisonTime = 0, poisonDamage = 0;
    int poisonTicks = 0;
    float dizzyTime = 0;
    int blockCharges = 0, eatCharges = 0; ///< one-shot defences left
    int meteorTargets = 1;                ///< kill-all meteors it can still receive
    bool icePending = false;              ///< its ice animation has not finished yet
};

class Monster : public eng::Sprite {
public:
    /// From the image "pengzhuang.png"; without it an empty body of its size (logged).
    static eng::RefPtr<Monster> createWithFile(int type, int levelIndex, bool isBoss);
    static eng::RefPtr<Monster> createWithFrameName(int type, int levelIndex, bool isBoss);
    void monsterInit(int type, int levelIndex, bool isBoss);
    ~Monster() override;

    // --- creation, movement and attacks (Monster.cpp) ------------------------------
    /// Body size and the (hidden) health bar; called once on the battle layer.
    void setBottomY();
    /// How far above its position it shows anything in the battle's points: its health
    /// bar, or a damage number at the top of its rise (floatText).
    float reachAbove() const;
    /// Where the monster reports its blows, death, summons and ice; set by its battle.
    void setEvents(BattleEventsLink events) { events_ = std::move(events); }
    /// Starts the 0.9 s show-up clock.
    void isAttacking();
    void showUpLogic(float dt);
    void moveLogic(float dt);
    /// (Re)starts the walk to target; ignored while frozen or arrived.
    void moveBySpeed(int speed);
    void attacking(float dt);
    void remoteAttacking(float dt);
    void attackBase();
    void playMoveAnimation();
    void playAttackAnimation();
    void playShowupAnimation();
    void updatebloodprogress();
    /// Animation name: the type's prefix + suffix (e.g. "ball1" + "_walking").
    std::string animationName(const char* suffix) const { return animationName(type, suffix); }
    static std::string animationName(int type, const char* suffix);
    /// Every type but the summoners 6, 10, 14 and 18 has an attack animation.
    static bool hasAttackAnimation(int type);
    /// The bite of an engulfing type (4, 5, 7), or null.
    static const char* biteAnimation(int type);
    /// The summoning animation of the type's kind.
    static const char* callAnimation(int type);
    /// The dizziness ("boa1r_qualm" for type 4).
    static std::string qualmAnimation(int type);
    /// Every animation the battle can ask the type's skeleton for.
    static std::vector<std::string> animationsAskedFor(int type);

    // --- damage and status (MonsterDamage.cpp) -------------------------------------
    /// Skills 0-19 are the fruits'; the freeze-all prop, the kill-all meteors and the
    /// wall's return damage come after them.
    static constexpr int kFreezeAllSkill = 20;
    void beAttack(int skill, int damage, float multiplier);
    void caSkills(int skill, int damage);
    void caDamage(int skill, int damage, bool isTick, float multiplier);
    void stopSlowing(float x);
    void stopFrozen(float x);
    void stopDizzining(float x);
    void stopburning();
    void stoppoisoning();
    void burning(float dt);
    void poisoning(float dt);
    void createDrops();
    /// A kill-all meteor is on its way: one fewer it can still receive.
    void takeMeteor() { status_.meteorTargets -= 1; }

    // --- feedback pictures (MonsterFeedback.cpp) -----------------------------------
    void playBettackDamageAnimation(bool big, int amount);
    void playMissAnimation();
    void playParryAnimation();
    void playBeAttackedAnimation();
    void playFrozenAnimation();
    void playDizzinessAnimation();
    void playSlowAnimation();
    void playboomAnimation();
    void playPengzhuangxiaoguo();

    // --- abilities (MonsterAbilities.cpp) ------------------------------------------
    void callMonsterBase(float dt);
    void sneakingLogic(float dt);
    void sneaking();
    void stopsneaking();
    void playEat();
    /// The bite of types 4, 5 and 7, once; other types show nothing.
    void playEatAnimation();
    /// The summoner's call animation, once.
    void playCallMonsterAnimation();
    void rebone();
    void checkRage();

    /// The monster's status, read-only; tests arrange one through arrangeStatus.
    const MonsterStatus& status() const { return status_; }
    /// Tests arrange a status through this one door; the game never calls it.
    void arrangeStatus(const std::function<void(MonsterStatus&)>& change) { change(status_); }

    int type = 0;
    mo_level levelData;
    int showDelay = 0; ///< 0.9 s ticks before it shows up; set by the creator
    eng::Vec2 target;  ///< the stop point at the wall end of its walk; set by the creator
    bool isBoss = false;
    int maxHp = 0;
    bool rebornDone = false;
    eng::RefPtr<eng::SkeletonAnimation> skeleton;
    float bodyWidth = 0, bodyHeight = 0;

    const char* typeName() const override { return "Monster"; }

    /// Node tags inside a monster and the walking action's tag.
    static constexpr int kBloodEmptyTag = 300, kBloodFillTag = 301, kIceTag = 10, kWalkActionTag = 10;

protected:
    Monster() = default;
    ENG_ALLOW_CREATE

private:
    MonsterStatus status_;
    BattleEventsLink events_;

    void createSkeleton(const std::string& json, const std::string& atlas, float scale, bool rebirthVariant);
    void fireProjectile(bool rebirthVariant);
    void startAttackClock();
    /// Health bar (tags 300, 301) above the body, from bodyHeight.
    void buildHealthBar();
    /// The walk after a hurt or a dizziness: 37 (100 for a raged type 8 or 11) times the
    /// slow's factor.
    int walkSpeedAfterHurt() const;
    /// (int)((1 - slowRate) x 37), doubled for a raged type 8 or 11.
    int slowSpeed() const;
    void removeIce();
    bool ragedRunner() const;
    // A hit's effects, one each (caSkills reads which from the fruit's skill row).
    void applySlow(float rate, float seconds);
    void applyFreeze(float seconds, bool release);
    void applyBurn(float tick);
    void applyPoison(float tick);
    void applyDizziness(float seconds);
    float reductionFactor() const;
    void die(int skill);
};
