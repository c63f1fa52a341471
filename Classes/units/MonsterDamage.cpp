// Monster damage: the one entry for every hit, the status effects and their clocks,
// death and drops.
#include <cstdlib>

#include "app/Globals.h"
#include "data/FruitStats.h"
#include "data/MonsterStats.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "units/Monster.h"
#include "units/UnitFx.h"

namespace {
// These two skills pass by block, dodge and eating in caDamage, and a death by them plays no death
// sound.
bool ignoresDefences(int skill) { return skill == 21 || skill == 22; }
int drawInRange(const int32_t range[2]) {
    // Both ends are included: {3, 5} has a span of 3 and gives 3, 4 or 5. A reversed range such as
    // {5, 3} has a span of 1 and gives its first value.
    const long span = range[1] >= range[0] ? static_cast<long>(range[1]) - range[0] + 1 : 1;
    return range[0] + static_cast<int>(lrand48() % span);
}
}

void Monster::beAttack(int skill, int damage, float multiplier) {
    // die may take the monster off its parent, so this reference keeps the object alive until the
    // call returns.
    eng::RefPtr<Monster> keep(this);
    // Effects go on before the damage, so if the damage kills, die cancels their timers as well.
    caSkills(skill, damage);
    if (status_.dead) return;
    caDamage(skill, damage, false, multiplier);
}

// The fruit's row of the skill table decides what its hit does besides damage; the
// freeze-all prop (skill 20) holds its ice while a lesson waits for it. One draw per hit.
void Monster::caSkills(int skill, int damage) {
    const long r = lrand48() % 100;
    if (skill == kFreezeAllSkill) {
        const auto events = events_.lock();
        // With release false no timer is set, and the ice stays until something else calls
        // stopFrozen.
        applyFreeze(5, !(events && events->lessonHoldsFreeze()));
        return;
    }
    // Skills outside the table, such as the -1 of a burn or poison tick, have no side effects.
    if (skill < 0 || skill >= FruitStats::kTypes) return;
    const FruitSkill& s = FruitStats::skill(skill);
    const float power = static_cast<float>(damage);
    // Slow and freeze share the draw: with chances of 20 and 15, a draw of 10 brings both and a
    // draw of 17 only the slow.
    if (r < s.slowChance) applySlow(s.slowRate, static_cast<float>(s.effectSeconds));
    if (r < s.freezeChance) applyFreeze(static_cast<float>(s.effectSeconds), true);
    if (s.burnFactor > 0) applyBurn(power * s.burnFactor);
    else if (s.explosion) playboomAnimation();
    if (s.poisonFactor > 0) applyPoison(power * s.poisonFactor);
    if (s.dizziness) applyDizziness(static_cast<float>(s.effectSeconds));
}

void Monster::applySlow(float rate, float seconds) {
    // The argument 0 clears the old slow and its timer without restarting the walk, so a second
    // slow replaces the first instead of adding to it. The rate must be stored before
    // playSlowAnimation, which computes the speed from it.
    stopSlowing(0);
    status_.slowRate = rate;
    status_.slowTime = seconds;
    status_.slowed = true;
    playSlowAnimation();
    scheduleOnce([this](float dt) { stopSlowing(dt); }, status_.slowTime, "stopSlowing");
}

void Monster::applyFreeze(float seconds, bool release) {
    // The old timer has to go first, or it would end the new freeze too early.
    stopFrozen(0);
    status_.frozenTime = seconds;
    status_.frozen = true;
    playFrozenAnimation();
    if (release) scheduleOnce([this](float dt) { stopFrozen(dt); }, status_.frozenTime, "stopFrozen");
}

void Monster::applyBurn(float tick) {
    stopburning();
    // The time is compared with the tick count, so with one tick a second the burn deals damage
    // three times. A new burn starts the count again.
    status_.burnTime = 3;
    status_.burnDamage = tick;
    status_.burnTicks = 0;
    status_.burning = true;
    playboomAnimation();
    schedule([this](float dt) { burning(dt); }, "burning", 1.0f);
}

void Monster::applyPoison(float tick) {
    // Poison has its own timer and fields, so it can run beside a burn; only an older poison is
    // replaced.
    stoppoisoning();
    status_.poisonTime = 3;
    status_.poisonDamage = tick;
    status_.poisonTicks = 0;
    status_.poisoned = true;
    schedule([this](float dt) { poisoning(dt); }, "poisoning", 1.0f);
}

void Monster::applyDizziness(float seconds) {
    stopDizzining(0);
    status_.dizzyTime = seconds;
    status_.dizzy = true;
    playDizzinessAnimation();
    // This timer repeats on purpose: stopDizzining does nothing while the monster is frozen, so
    // the next round tries again after the ice.
    schedule([this](float dt) { stopDizzining(dt); }, "stopDizzining", status_.dizzyTime);
}

float Monster::reductionFactor() const { return MonsterStats::sheet(type).reduction; }

void Monster::caDamage(int skill, int damage, bool isTick, float multiplier) {
    eng::RefPtr<Monster> keep(this);
    // A damage of 40 with a reduction of 0.25 and a multiplier of 2 gives 60.
    float amount = static_cast<float>(damage) * (1 - reductionFactor()) * multiplier;
    const bool plain = !ignoresDefences(skill);
    // Eat charges are spent before block charges, and ticks use up neither.
    if (plain && status_.blockCharges > 0 && status_.eatCharges == 0 && !isTick) {
        status_.blockCharges -= 1;
        playParryAnimation();
        amount = 0;
    }
    const long draw = lrand48();
    const int dodgeChance = MonsterStats::sheet(type).dodge;
    if (plain && !isTick && dodgeChance > 0 && draw % 100 < dodgeChance) {
        eng::log("miss miss missssssssssssssss");
        playMissAnimation();
        amount = 0;
    }
    if (plain && status_.eatCharges > 0 && !isTick) {
        status_.eatCharges -= 1;
        playEat();
        amount = 0;
    }
    // This comes after the defences and replaces whatever amount they left. A boss loses three
    // times the raw damage, without reduction or multiplier; others lose all their health.
    if (skill >= 0 && skill < FruitStats::kTypes && FruitStats::skill(skill).killsOutright)
        amount = isBoss ? static_cast<float>(damage * 3) : static_cast<float>(levelData.hp);
    if (skill == 22 && isBoss) amount = static_cast<float>(levelData.bossHp / 2);
    // The rest is cut to a whole number, so a fraction of a point does not keep a monster alive:
    // 10 - 9.5 leaves 0.5, which becomes 0 and leads to die.
    levelData.hp = static_cast<int>(static_cast<float>(levelData.hp) - amount);
    if (!isTick && amount > 0) playPengzhuangxiaoguo();
    if (amount > 0) {
        playBettackDamageAnimation(multiplier > 1.0f, static_cast<int>(amount));
        if (levelData.hp > 0) {
            // Skills 16 to 19 show their number and move the bar but do not interrupt the monster
            // with the hurt animation. Ticks come with -1 and do play it.
            if (skill < 16 || skill > 19) {
                if (MonsterStats::sheet(type).diving != DivingKind::None && status_.diving)
                    eng::log("don't play!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
                else playBeAttackedAnimation();
            }
            updatebloodprogress();
        }
    }
    if (levelData.hp > 0) {
        checkRage();
        return;
    }
    die(skill);
}

void Monster::die(int skill) {
    status_.dead = true;
    // Old actions and timers must end before rebone, or a burn or thaw from the first life would
    // run on in the second.
    stopAllActions();
    unscheduleAllCallbacks();
    // The ice leaves with the monster's children, so its own callback can't be relied on to report
    // the end. Clearing the flag first keeps the report to one.
    if (const auto events = events_.lock(); events && status_.icePending) {
        status_.icePending = false;
        events->iceEnded();
    }
    // The effect goes to the parent, because the monster itself may be removed or hidden below.
    UnitFx::addParticle(getParent(), "lizixiaoguo/disappear.plist", getPosition(), 1);
    const bool reborn = !rebornDone && MonsterStats::sheet(type).rebornAtPercent > 0;
    if (reborn) {
        // This flag lies outside status_, which rebone resets, so a monster returns only once.
        rebornDone = true;
        rebone();
    } else {
        // The battle takes it off its field; the caller holds a reference, so the rest of
        // its call still runs on a live object.
        eng::RefPtr<Monster> keep(this);
        // The drops come before the removal, while the monster is still in the field for the
        // listener that receives it. A rebirth drops nothing.
        createDrops();
        removeFromParent(true);
    }
    if (!ignoresDefences(skill)) UnitFx::playEffect(effect_die);
}

// The rolls are the monster's; what they become (the tutorial's coin) is the battle's.
void Monster::createDrops() {
    const long r1 = lrand48();
    int coins = 0;
    if (isBoss) coins = drawInRange(levelData.bossCoinRange);
    else if (r1 % 100 < levelData.coinChance) coins = drawInRange(levelData.coinRange);
    const int gems = isBoss ? drawInRange(levelData.bossGemRange) : 0;
    if (const auto events = events_.lock()) events->monsterKilled(*this, coins, gems);
}

void Monster::stopSlowing(float x) {
    unschedule("stopSlowing");
    status_.slowed = false;
    status_.slowTime = 0;
    status_.slowRate = 0;
    // The timer passes its elapsed time, which isn't 0, and so restores the full speed; applySlow
    // passes 0 because it sets a speed of its own right after.
    if (x != 0) moveBySpeed(ragedRunner() ? 74 : 37);
}

void Monster::stopFrozen(float x) {
    status_.frozenTime = 0;
    status_.frozen = false;
    unschedule("stopFrozen");
    removeIce();
    if (skeleton) skeleton->resume();
    // applyFreeze passes 0 to clear an older freeze; the burst and the restarted walk belong only
    // to a real thaw.
    if (x == 0) return;
    const eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    UnitFx::addParticle(this, "lizixiaoguo/frozen1.plist", centre);
    UnitFx::addParticle(this, "lizixiaoguo/frozen2.plist", centre);
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                        // The speed is worked out when the half second is over, so
                                        // a slow that outlasts the ice still counts.
                                        moveBySpeed(slowSpeed());
                                        playMoveAnimation();
                                    })));
}

void Monster::stopDizzining(float x) {
    if (status_.frozen) return;
    status_.dizzy = false;
    unschedule("stopDizzining");
    if (x == 0) return;
    moveBySpeed(walkSpeedAfterHurt());
    playMoveAnimation();
}

void Monster::stopburning() {
    unschedule("burning");
    status_.burnTime = status_.burnDamage = 0;
    status_.burnTicks = 0;
    status_.burning = false;
}

void Monster::stoppoisoning() {
    unschedule("poisoning");
    status_.poisonTime = status_.poisonDamage = 0;
    status_.poisonTicks = 0;
    status_.poisoned = false;
}

// A tick that kills (or brings a rebirth) ends here: the monster's state is no longer
// this effect's.
void Monster::burning(float) {
    eng::RefPtr<Monster> keep(this);
    // The tick is cut to whole points before the reduction applies: 30 damage with a factor of
    // 0.25 burns for 7, not 7.5.
    caDamage(-1, static_cast<int>(status_.burnDamage), true, 1.0f);
    if (status_.dead || status_.hidden) return;
    status_.burnTicks += 1;
    UnitFx::addParticle(this, "lizixiaoguo/ranshao.plist",
                        {getContentSize().width / 2, -0.2f * getContentSize().height}, 0, 0.7f);
    if (static_cast<float>(status_.burnTicks) >= status_.burnTime) stopburning();
}

void Monster::poisoning(float) {
    eng::RefPtr<Monster> keep(this);
    caDamage(-1, static_cast<int>(status_.poisonDamage), true, 1.0f);
    if (status_.dead || status_.hidden) return;
    status_.poisonTicks += 1;
    UnitFx::addParticle(this, "lizixiaoguo/zhongdu.plist",
                        {getContentSize().width / 2, getContentSize().height / 2});
    if (static_cast<float>(status_.poisonTicks) >= status_.poisonTime) stoppoisoning();
}
