/*
 * Starts the units' particle and sound effects, quietly skipping a null parent, an emitter that
 * can't be created or an empty sound name.
 */
#include "units/UnitFx.h"

#include "app/Helper.h"
#include "engine/nodes/ParticleSystem.h"

void UnitFx::addParticle(eng::Node* parent, const std::string& plist, eng::Vec2 pos, int z, float scale) {
    if (!parent) return;
    auto ps = eng::ParticleSystem::create(plist);
    if (!ps) return;
    ps->setAutoRemoveOnFinish(true);
    ps->setPosition(pos);
    ps->setScale(scale);
    parent->addChild(ps, z);
}

void UnitFx::playEffect(const std::string& name) {
    if (!name.empty()) Helper::playEffect(name);
}
