// Monster abilities: eating, rage, the diving cycle, summoning and rebirth.
#include <cstdio>
#include <cstdlib>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/skeleton/Animation.h"
#include "data/MonsterStats.h"
#include "units/Monster.h"
#include "units/UnitFx.h"

// The bite plays once while the 1.5 s pause runs; the walk resumes after the pause.
void Monster::playEat() {
    UnitFx::playEffect(effect_tunshi);
    stopActionByTag(kWalkActionTag);
    // A frozen monster gets only the sound: its walk is restarted by stopFrozen when the ice ends,
    // not from here.
    if (status_.frozen) return;
    playEatAnimation();
    runAction(eng::Sequence::create(eng::DelayTime::create(1.5f),
                                    eng::CallFunc::create([this] { moveBySpeed(37); }),
                                    eng::CallFunc::create([this] { playMoveAnimation(); })));
}

void Monster::playEatAnimation() {
    if (const char* bite = biteAnimation(type); bite && skeleton) skeleton->setAnimation(0, bite, false);
}

// caDamage calls this after a hit or tick the monster survives, even one whose damage came to 0.
// The raged flag is set before the bonuses, so later hits do not add them again.
void Monster::checkRage() {
    const MonsterSheet& sheet = MonsterStats::sheet(type);
    if (status_.raged || !(sheet.rageSpeed || sheet.rageDoubleAttack)) return;
    status_.raged = true;
    if (sheet.rageSpeed) moveBySpeed(74);
    if (sheet.rageDoubleAttack) levelData.attack *= 2;
    auto ring = eng::Sprite::create("game/jiasuquan1.png");
    // Speed and attack have changed by now, so a missing picture costs only the ring.
    if (!ring) return;
    ring->setPosition(getContentSize().width / 2, (type == 11 ? -15 : 10) * scaleNumber);
    addChild(ring, -1);
    ring->runAction(eng::EaseInOut::create(eng::FadeTo::create(0.5f, 122), 0.5f));
}

// Each call flips the bug between diving and surfaced. A call that comes while it is frozen
// changes nothing, so the cycle goes on from the same phase after the ice.
void Monster::sneakingLogic(float) {
    if (status_.frozen) return;
    if (status_.diving) {
        status_.diving = false;
        stopsneaking();
        // The goal is tested only on surfacing, so the cycle ends with the bug up and waiting, not
        // under the ground.
        if (getPositionY() <= target.y) unschedule("sneakingLogic");
        return;
    }
    status_.diving = true;
    // While the hurt animation plays, the dive is only noted in the flag; the listener in
    // playBeAttackedAnimation sees it and calls sneaking itself.
    if (!status_.hurting) sneaking();
}

void Monster::sneaking() {
    moveBySpeed(37);
    playMoveAnimation();
}

void Monster::stopsneaking() {
    stopActionByTag(kWalkActionTag);
    if (skeleton) skeleton->setAnimation(0, animationName("_waiting"), true);
}

void Monster::callMonsterBase(float) {
    status_.diving = false;
    if (status_.frozen) return;
    playCallMonsterAnimation();
    const long r = lrand48();
    // The draw gives 40 to 479 before scaling: a remainder of 0 becomes 40 and 439 becomes 479.
    const float x = static_cast<float>(lrand48() % 440 + 40) * scaleNumber + static_cast<float>(offset_w);
    int newType = type - 2;
    float stopY = 187 * scaleNumber;
    // Remainders 0 to 59 keep type - 2 and 60 to 99 take type - 1. For type 14 that is type 12 in
    // 60 of 100 draws and type 13 in the other 40.
    if (r % 100 > 59) {
        newType = type - 1;
        // A summoned archer stands back.
        if (MonsterStats::sheet(newType).atWall == WallBehaviour::Projectile) stopY = 430 * scaleNumber;
    }
    auto summoned = Monster::createWithFile(newType, levelData.tier, false);
    const auto events = events_.lock();
    if (!summoned || !events || !getParent()) return;
    summoned->target = {x, stopY};
    summoned->setPosition(x, getPositionY());
    // The newcomer is handed over hidden, at the summoner's height and with its target set; adding
    // it to the field is left to the receiver of the event.
    summoned->showDelay = 1;
    summoned->setVisible(false);
    events->summonRequested(summoned);
}

void Monster::playCallMonsterAnimation() {
    if (const char* call = callAnimation(type); call && skeleton) skeleton->setAnimation(0, call, false);
}

void Monster::rebone() {
    // This also clears the dead flag that die has just set, so the monster can be hit again. With
    // maxHp 200 and a share of 50 percent it comes back with 100.
    status_ = MonsterStatus{};
    showDelay = 0;
    const float share = static_cast<float>(MonsterStats::sheet(type).rebornAtPercent) / 100.0f;
    levelData.hp = static_cast<int>(static_cast<float>(maxHp) * share);
    removeAllChildren(true);
    // The pointer is cleared along with the children, so nothing reaches the old skeleton before
    // createSkeleton runs.
    skeleton = nullptr;
    setVisible(false);
    const int stage = type % 4;
    char base[32];
    std::snprintf(base, sizeof base, "monster/ghost%d", stage);
    createSkeleton(std::string(base) + ".json", std::string(base) + ".atlas", 0.7f, true);
    isAttacking();
    bodyWidth *= 0.7f;
    bodyHeight *= 0.7f;
    buildHealthBar();
    // The new bar has to show the reduced health: 100 of 200 sets it to 50. A maxHp of 0 gives an
    // empty bar instead of a division by zero.
    if (auto* fill = getChildByTag<eng::ProgressTimer>(kBloodFillTag)) {
        fill->setPercentage(maxHp > 0 ? static_cast<float>(levelData.hp) / static_cast<float>(maxHp) * 100
                                      : 0);
    }
}

// The raged flag alone is not enough, since a monster whose rage only doubles its attack sets it
// too and must keep its normal speed.
bool Monster::ragedRunner() const { return status_.raged && MonsterStats::sheet(type).rageSpeed; }
