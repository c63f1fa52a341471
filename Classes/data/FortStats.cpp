/*
 * Looks up a fort row: level 7 reads row 3.
 */
#include "data/FortStats.h"

#include <algorithm>

namespace {
const FortLevel kFort[4] = {{0, 1.0f, 500}, {10, 1.5f, 420}, {20, 2.0f, 360}, {30, 3.0f, 300}};
}

const FortLevel& FortStats::level(int level) { return kFort[std::clamp(level, 0, 3)]; }
