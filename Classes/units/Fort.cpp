/*
 * Builds the cannon from an image or a sprite frame and loads its critical and charge figures from
 * the level's row. Both factories finish in fortInit, which starts the charge at 0.
 */
#include "units/Fort.h"

#include <cstdio>
#include <cstdlib>

#include "data/FortStats.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"

namespace {
int clampLevel(int level) { return level < 0 ? 0 : (level > 3 ? 3 : level); }
}

eng::RefPtr<Fort> Fort::createWithFile(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "game/fort%d_0.png", clampLevel(level));
    eng::RefPtr<Fort> fort = eng::makeRef<Fort>();
    if (!fort->initWithFile(name)) {
        // An empty fort of the picture's size keeps the battle playable.
        eng::log("Fort: no picture %s", name);
        if (!fort->init()) return nullptr;
        fort->setContentSize({120, 124});
    }
    fort->fortInit(level);
    return fort;
}

eng::RefPtr<Fort> Fort::createWithFrameName(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "fort%d.png", clampLevel(level));
    auto frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    eng::RefPtr<Fort> fort = eng::makeRef<Fort>();
    if (!frame || !fort->initWithSpriteFrame(frame)) return nullptr;
    fort->fortInit(level);
    return fort;
}

void Fort::fortInit(int lv) {
    level = clampLevel(lv);
    const FortLevel& row = FortStats::level(level);
    critMultiple = row.critMultiplier;
    critChance = static_cast<float>(row.critChance);
    chargeMax = row.chargeNeeded;
    charge = 0;
}

// The draw is 0 to 99 and the comparison strict: a chance of 20 succeeds on 0 to 19, a chance of 0
// on no draw.
float Fort::getcritBycritChance() {
    float r = static_cast<float>(lrand48() % 100);
    return r < critChance ? critMultiple : 1.0f;
}

void Fort::addChareg() { charge = charge + 1 > chargeMax ? chargeMax : charge + 1; }

// Only the rotation is restored; the charge is kept.
void Fort::reset() { setRotation(0); }
