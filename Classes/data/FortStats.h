#pragma once
// Fort levels 0-3 (clamped): critical chance and multiplier, laser charge.
struct FortLevel {
    int critChance; ///< percent
    float critMultiplier;
    int chargeNeeded; ///< energy for the laser
};

class FortStats {
public:
    static const FortLevel& level(int level);
};
