#pragma once
// Stat record of one monster, filled from the monster tables (MonsterStats).
#include <cstdint>

struct mo_level {
    int32_t id = 0;         ///< monster type (stored, not read)
    int32_t tier = 0;       ///< 0-2
    int32_t hp = 0;         ///< current hit points (bossHp for a boss)
    int32_t attack = 0;     ///< damage of one blow against the wall
    int32_t tierLevel = 0;  ///< threshold level of the tier (stored, not read)
    int32_t coinChance = 0; ///< percent chance of a coin drop (ordinary monster)
    int32_t coinRange[2] = {0, 0};
    int32_t spareValue = 0; ///< per-type number (stored, not read)
    int32_t bossHp = 0;
    int32_t bossCoinRange[2] = {0, 0};
    int32_t bossGemRange[2] = {0, 0};
};
