/*
 * Keeps the wall's hit points and picture in step as blows arrive. Both factories end in
 * defenceInit, which copies the level's row and must run before any blow. beAttacking then drives
 * the rest: it lowers hp, picks the damage frame and, at level 3, may call repair instead of
 * reporting destruction. The battle is reached through a weak link, so a wall without one behaves
 * the same but tells no one.
 */
#include "units/Defence.h"

#include <cstdio>

#include "app/Globals.h"
#include "data/WallStats.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "units/UnitFx.h"

namespace {
int clampLevel(int level) { return level < 0 ? 0 : (level > 3 ? 3 : level); }
}

std::string Defence::frameName(int lv, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "defence%d_%d.png", lv, n);
    return name;
}

eng::RefPtr<Defence> Defence::createWithFrameName(int lv, int withSides) {
    auto* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName(clampLevel(lv), 0));
    eng::RefPtr<Defence> wall = eng::makeRef<Defence>();
    if (!frame || !wall->initWithSpriteFrame(frame)) return nullptr;
    wall->defenceInit(lv, withSides);
    return wall;
}

eng::RefPtr<Defence> Defence::createWithFile(int lv, int withSides) {
    char name[64];
    std::snprintf(name, sizeof name, "game/defence%d.png", clampLevel(lv));
    eng::RefPtr<Defence> wall = eng::makeRef<Defence>();
    if (!wall->initWithFile(name)) return nullptr;
    // The side copies come from sprite frames even here, so withSides needs the level's sheet
    // loaded.
    wall->defenceInit(lv, withSides);
    return wall;
}

void Defence::defenceInit(int lv, int withSides) {
    level = clampLevel(lv);
    const WallLevel& row = WallStats::level(level);
    hp = row.hp;
    reduction = row.reduction;
    canRepair = row.repairOnce;
    invincible = false;
    invincibleTicks = 0;
    blowCount = 0;
    maxHp = hp;
    lastRatio = 1.0f;
    frame = 0;
    if (withSides) addSides();
}

// Three copies each side continue the wall off both edges of the screen.
void Defence::addSides() {
    // Positions are in the wall's own space, where its middle is w / 2. With w = 100 the copies
    // sit at -50, 150, -150, 250, -250 and 350; the index doubles as the tag changeFrame looks up.
    const float w = getContentSize().width, h = getContentSize().height;
    const float xs[6] = {-w / 2, 3 * w / 2, -3 * w / 2, 5 * w / 2, -5 * w / 2, 7 * w / 2};
    for (int tag = 0; tag < 6; ++tag) {
        auto side = eng::Sprite::createWithSpriteFrameName(frameName(level, 0));
        if (!side) continue;
        side->setPosition(xs[tag], h / 2);
        addChild(side, 0, tag);
    }
}

// A blow on an invincible wall still counts and can still raise the warning, because both happen
// before the invincible check.
bool Defence::beAttacking(float blow) {
    if (blowCount == 0) {
        if (const auto events = events_.lock()) events->wallUnderAttack();
    }
    blowCount += 1;
    if (invincible) return false;
    // The cast drops the fraction: hp 100, blow 15 and reduction 0.1 give 86.5, stored as 86.
    hp = static_cast<int>(static_cast<float>(hp) - blow * (1 - reduction));
    const float ratio = maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f;
    // Only the first threshold crossed by this blow changes the picture.
    if (ratio < 0.75f && lastRatio >= 0.75f) changeFrame(1);
    else if (ratio < 0.5f && lastRatio >= 0.5f) changeFrame(2);
    else if (ratio < 0.25f && lastRatio >= 0.25f) changeFrame(3);
    // A drop from 1.0 to 0.4 shows frame 1; a later drop to 0.2 then shows frame 3, since 0.4 is
    // already below the second threshold.
    lastRatio = ratio;
    if (hp >= 1) return false;
    if (level != 3 || !canRepair) return true;
    repair();
    return false;
}

void Defence::repair() {
    const float w = getContentSize().width, h = getContentSize().height;
    UnitFx::addParticle(this, "lizixiaoguo/repairdefence.plist", {w / 2 - 120 * scaleNumber, h});
    UnitFx::addParticle(this, "lizixiaoguo/repairdefence.plist", {w / 2 + 120 * scaleNumber, h});
    canRepair = false;
    // Integer half: 101 gives 50. lastRatio is set to match, so the next blow that costs hp
    // crosses 0.5 and shows frame 2.
    hp = maxHp / 2;
    lastRatio = 0.5f;
    changeFrame(1);
    if (const auto events = events_.lock()) events->wallRepaired();
}

float Defence::returnDamage(float blow) const { return level == 2 ? blow * 0.2f : 0.0f; }

// canRepair is left as it is, so a repair already spent does not come back.
void Defence::reset(bool makeInvincible) {
    hp = maxHp;
    changeFrame(0);
    if (!makeInvincible) return;
    invincible = true;
    invincibleTicks = 0;
    schedule([this](float dt) { beginInvincible(dt); }, "beginInvincible", 1.0f);
}

void Defence::beginInvincible(float) {
    invincibleTicks += 1;
    // Ticks 1 to 4 return here; the fifth ends the invincibility.
    if (invincibleTicks <= 4) return;
    invincible = false;
    invincibleTicks = 0;
    unschedule("beginInvincible");
}

// A wall without sides (the store's) only changes its own picture.
void Defence::changeFrame(int n) {
    // Recorded before the lookup, so frame changes even when the picture is not found.
    frame = n;
    auto* cache = eng::SpriteFrameCache::getInstance();
    auto* f = cache->getSpriteFrameByName(frameName(level, n));
    if (!f) return;
    setSpriteFrame(f);
    for (int tag = 0; tag < 6; ++tag) {
        if (auto* side = getChildByTag<eng::Sprite>(tag)) side->setSpriteFrame(f);
    }
}
