#pragma once
// Stat record of one fruit, filled from the fruit tables (FruitStats).
#include <cstdint>

struct f_level {
    int32_t id = 0;              ///< fruit type; the skill number of a hit
    int32_t cooldown = 0;        ///< seconds before it can be the special fruit again
    int32_t level = 0;           ///< 0-2
    int32_t power = 0;           ///< base damage of one hit
    int32_t spareLevelValue = 0; ///< per (type, level) number (stored, not read)
    int32_t price = 0;           ///< level 0: gems to step up; levels 1-2: coins
    int32_t reserved = 0;        ///< always 0
    int32_t spareTypeValue = 0;  ///< per-type number (stored, not read)
};
