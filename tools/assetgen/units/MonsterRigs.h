#pragma once
// Builders of the 20 monster skeletons: one per kind, the stage (0-3) choosing size,
// colours and ornaments. Design units: the figure stands on y = -50 and is about 100
// units tall; the rig's unit scale fits it to the body box of its type.
#include "units/Rig.h"

namespace assetgen::units {

/// Skeleton of monster type 0-19 with all its animations.
Rig buildMonster(int type);

Rig buildBall(int stage, double unitScale);
Rig buildBoar(int stage, double unitScale);
Rig buildOctopus(int stage, double unitScale);
Rig buildBug(int stage, double unitScale);
Rig buildGhost(int stage, double unitScale);

/// Asset word of a monster kind (0-4).
const char* monsterWord(int kind);

} // namespace assetgen::units
