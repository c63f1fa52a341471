#include "units/MonsterRigs.h"

#include <algorithm>

namespace assetgen::units {
namespace {
// Body box heights of the 20 types; the figure is drawn about as tall as its box.
constexpr double kBodyHeight[20] = {54, 58, 67, 71, 82, 87, 97, 100, 54, 66,
                                    60, 93, 76, 82, 86, 97, 81, 82,  98, 109};
} // namespace

const char* monsterWord(int kind) {
    static const char* words[5] = {"ball", "boar", "octopus", "bug", "ghost"};
    return words[std::clamp(kind, 0, 4)];
}

Rig buildMonster(int type) {
    const int kind = type / 4, stage = type % 4;
    const double scale = kBodyHeight[type] / 100.0 * 1.08;
    switch (kind) {
    case 0: return buildBall(stage, scale);
    case 1: return buildBoar(stage, scale);
    case 2: return buildOctopus(stage, scale);
    case 3: return buildBug(stage, scale);
    default: return buildGhost(stage, scale);
    }
}

} // namespace assetgen::units
