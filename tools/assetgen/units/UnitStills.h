#pragma once
// Still images of the units: rigs rendered in a pose, and the loose sprites (monster
// projectiles, the golden bonus sheep).
#include <string>

#include "AssetGen.h"
#include "units/Rig.h"

namespace assetgen::units {

/// Renders the rig posed at time t of `animation` ("" = setup) at `zoom` pixels per
/// skeleton unit into a PNG just big enough for it.
void writeStill(const Context& ctx, const Rig& rig, const std::string& animation, double t, double zoom,
                const std::string& relative);
void writeMonsterBullet(const Context& ctx, int type);
void writeGoldenSheep(const Context& ctx);

} // namespace assetgen::units
