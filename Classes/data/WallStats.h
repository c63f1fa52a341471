#pragma once
// Wall levels 0-3 (clamped): hit points, damage reduction, returned damage, repair.
struct WallLevel {
    int hp;
    float reduction;    ///< fraction removed from each blow
    float returnFactor; ///< fraction of the blow returned to the attacker; 0 = none
    bool repairOnce;    ///< back to half hit points once
};

class WallStats {
public:
    static const WallLevel& level(int level);
};
