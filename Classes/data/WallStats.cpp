/*
 * Looks up a wall row; level 5 reads the last, with 9000 hit points.
 */
#include "data/WallStats.h"

#include <algorithm>

namespace {
const WallLevel kWall[4] = {
    {100, 0.f, 0.f, false}, {800, 0.2f, 0.f, false}, {3000, 0.3f, 0.2f, false}, {9000, 0.5f, 0.f, true}};
}

const WallLevel& WallStats::level(int level) { return kWall[std::clamp(level, 0, 3)]; }
