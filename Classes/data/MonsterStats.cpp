/*
 * Serves monster data from constant tables indexed by type, with a tier 0-2 picking the column
 * where stats grow. The tier comes from comparing the level number with the thresholds of the
 * type, and the record filler uses it to choose hit points, attack and coin chance before applying
 * the boss case. Types are clamped on entry to each lookup, while a level index needs no clamp
 * because it is only compared. No state is kept between calls.
 */
#include "data/MonsterStats.h"

#include <algorithm>

namespace {
using W = WallBehaviour;
using D = DivingKind;

// One row per type, read along the lines and not down the columns. Values must not fall within a
// row, because chooseTier tests the last column first. Equal neighbours are allowed, as in row 4
// with 2, 2, 3.
const int kThreshold[20][3] = {
    {1, 2, 3},    {8, 12, 16},  {18, 22, 26}, {28, 32, 36}, {2, 2, 3},    {10, 14, 18}, {20, 24, 28},
    {30, 34, 38}, {3, 5, 7},    {12, 16, 20}, {22, 26, 30}, {32, 36, 40}, {4, 6, 8},    {14, 18, 22},
    {24, 28, 32}, {34, 38, 42}, {6, 9, 12},   {16, 20, 24}, {26, 30, 34}, {36, 40, 44},
};

// Filled by position from kStats. Here hp and attack are indexed by tier, while the range pairs
// and the boss values are the same for all tiers.
struct TypeStats {
    int hp[3];
    int attack[3];
    int coinRange[2];
    int bossHp;
    int bossCoinRange[2];
    int bossGemRange[2];
    int spareValue;
};

// Row order is the type number shared with kThreshold and kSheet, so a row must move in all three
// tables at once.
const TypeStats kStats[20] = {
    {{10, 30, 60}, {60, 60, 60}, {1, 1}, 200, {1, 4}, {1, 1}, 3},
    {{80, 130, 190}, {80, 130, 190}, {2, 5}, 950, {4, 24}, {2, 6}, 18},
    {{270, 360, 460}, {270, 360, 460}, {3, 10}, 2300, {6, 44}, {3, 11}, 33},
    {{580, 710, 850}, {580, 710, 850}, {4, 15}, 4250, {8, 64}, {4, 16}, 48},
    {{20, 40, 80}, {60, 60, 80}, {1, 2}, 325, {1, 8}, {1, 2}, 6},
    {{125, 200, 290}, {125, 200, 290}, {2, 6}, 1450, {4, 28}, {2, 7}, 21},
    {{410, 545, 695}, {410, 545, 695}, {3, 11}, 3475, {6, 48}, {3, 12}, 36},
    {{875, 1070, 1280}, {875, 1070, 1280}, {4, 16}, 6400, {8, 68}, {4, 17}, 51},
    {{80, 100, 120}, {60, 80, 120}, {1, 3}, 500, {1, 12}, {1, 3}, 9},
    {{180, 280, 400}, {180, 280, 400}, {2, 7}, 2000, {4, 32}, {2, 8}, 24},
    {{560, 740, 940}, {560, 740, 940}, {3, 12}, 4700, {6, 52}, {3, 13}, 39},
    {{1180, 1440, 1720}, {1180, 1440, 1720}, {4, 17}, 8600, {8, 72}, {4, 18}, 54},
    {{80, 100, 140}, {80, 100, 140}, {1, 4}, 800, {1, 16}, {1, 4}, 12},
    {{180, 280, 400}, {180, 280, 400}, {2, 8}, 2450, {4, 36}, {2, 9}, 27},
    {{560, 740, 940}, {560, 740, 940}, {3, 13}, 5300, {6, 56}, {3, 14}, 42},
    {{1180, 1440, 1720}, {1180, 1440, 1720}, {4, 18}, 9350, {8, 76}, {4, 19}, 57},
    {{100, 140, 200}, {100, 140, 200}, {1, 5}, 1000, {1, 20}, {1, 5}, 15},
    {{300, 420, 560}, {300, 420, 560}, {2, 9}, 2800, {4, 40}, {2, 10}, 30},
    {{740, 940, 1160}, {740, 940, 1160}, {3, 14}, 5800, {6, 60}, {3, 15}, 45},
    {{1420, 1700, 2000}, {1420, 1700, 2000}, {4, 19}, 10000, {8, 80}, {4, 20}, 60},
};

// Indexed by tier alone; the monster type has no influence on this chance.
const int kCoinChance[3] = {8, 10, 12};

// name, label, reduction, block, dodge, eat, wall, interval, rage speed, rage x2,
// diving, reborn %, meteors, body w, body h
const MonsterSheet kSheet[20] = {
    {"Hungry Egg", "Normal", 0.f, 0, 0, 0, W::Blow, 1, false, false, D::None, 0, 1, 65, 54},
    {"Cute Egg", "Dodge", 0.f, 0, 20, 0, W::Blow, 1, false, false, D::None, 0, 1, 77, 58},
    {"Egg Summoner", "Summon", 0.f, 0, 0, 0, W::Summon, 3, false, false, D::None, 0, 1, 86, 67},
    {"Egg Chief", "Dodge,Decrease damage", 0.3f, 0, 20, 0, W::Blow, 1, false, false, D::None, 0, 1, 84, 71},
    {"Lazy Piggie", "Engulfment", 0.f, 0, 0, 1, W::Blow, 1, false, false, D::None, 0, 1, 68, 82},
    {"Shield Piggir", "Engulfment,Block", 0.f, 1, 0, 1, W::Blow, 1, false, false, D::None, 0, 1, 74, 87},
    {"Piggie Summoner", "Summon", 0.f, 0, 0, 0, W::Summon, 3, false, false, D::None, 0, 1, 91, 97},
    {"Piggie Chief", "Engulfment,Block,\nDecrease damage", 0.3f, 1, 0, 1, W::Blow, 1, false, false, D::None,
     0, 1, 81, 100},
    {"Naughty  Octopus", "Rage,Speed up", 0.f, 0, 0, 0, W::Blow, 1, true, false, D::None, 0, 1, 57, 54},
    {"Octopus Spy", "Rage,Speed up,\nDouble damage", 0.f, 0, 0, 0, W::Projectile, 2, false, true, D::None, 0,
     1, 92, 66},
    {"Octopus Summoner", "Summon", 0.f, 0, 0, 0, W::Summon, 3, false, false, D::None, 0, 1, 88, 60},
    {"Octopus Chief", "Rage,Speed up,\nDecrease damage", 0.3f, 0, 0, 0, W::Blow, 1, true, true, D::None, 0, 1,
     122, 93},
    {"Worm Robbers", "Diving", 0.f, 0, 0, 0, W::Blow, 1, false, false, D::Cycle, 0, 1, 56, 76},
    {"Worm Spy", "Diving,Archer", 0.f, 0, 0, 0, W::Projectile, 2, false, false, D::Cycle, 0, 1, 69, 82},
    {"Worm summoner", "Summon", 0.f, 0, 0, 0, W::Summon, 3, false, false, D::UntilFirstSummon, 0, 1, 77, 86},
    {"Worm Chief", "Diving,Dodge,\nDecrease damage", 0.3f, 0, 20, 0, W::Blow, 1, false, false, D::Cycle, 0, 1,
     93, 97},
    {"Dark Wizard", "Reborn", 0.f, 0, 0, 0, W::Blow, 1, false, false, D::None, 50, 2, 59, 81},
    {"Evil Wizard", "Reborn,Archer", 0.f, 0, 0, 0, W::Projectile, 2, false, false, D::None, 80, 2, 68, 82},
    {"Wizard Summoner", "Summon", 0.f, 0, 0, 0, W::Summon, 3, false, false, D::None, 0, 1, 62, 98},
    {"Wizard King", "Reborn,Decrease \ndamage", 0.3f, 0, 0, 0, W::Blow, 1, false, false, D::None, 100, 2, 107,
     109},
};

// One word for each run of four types, in table order: types 12-15 are the worms and share "bug",
// since 13 / 4 is 3.
const char* const kKindWords[5] = {"ball", "boar", "octopus", "bug", "ghost"};

int clampTier(int tier) { return std::clamp(tier, 0, 2); }
} // namespace

int MonsterStats::clampType(int type) { return std::clamp(type, 0, kTypes - 1); }

int MonsterStats::threshold(int type, int col) { return kThreshold[clampType(type)][clampTier(col)]; }

// Converts the 0-based index to a level number and tests the highest tier first. For type 1, with
// thresholds 8, 12 and 16, index 10 is level 11 and gives tier 0, index 11 gives tier 1 and index
// 15 gives tier 2. Column 0 is not tested, so a level below 8 also gives tier 0.
int MonsterStats::chooseTier(int type, int levelIndex) {
    int levelNumber = levelIndex + 1;
    const int* t = kThreshold[clampType(type)];
    if (levelNumber >= t[2]) return 2;
    if (levelNumber >= t[1]) return 1;
    return 0;
}

// Does nothing for a null record. The caller's level index selects the tier, and a boss goes
// through the same steps as an ordinary monster up to the last line.
void MonsterStats::set_mo_level_data(mo_level* record, int type, int levelIndex, bool boss) {
    if (!record) return;
    int t = clampType(type);
    int tier = chooseTier(t, levelIndex);
    const TypeStats& s = kStats[t];
    record->id = t;
    record->tier = tier;
    record->hp = s.hp[tier];
    record->attack = s.attack[tier];
    record->tierLevel = kThreshold[t][tier];
    record->coinChance = kCoinChance[tier];
    // Built-in arrays cannot be assigned whole, so each bound is copied on its own.
    record->coinRange[0] = s.coinRange[0];
    record->coinRange[1] = s.coinRange[1];
    record->spareValue = s.spareValue;
    record->bossHp = s.bossHp;
    record->bossCoinRange[0] = s.bossCoinRange[0];
    record->bossCoinRange[1] = s.bossCoinRange[1];
    record->bossGemRange[0] = s.bossGemRange[0];
    record->bossGemRange[1] = s.bossGemRange[1];
    // Must follow the tier assignment above, which would otherwise overwrite it. Only hp changes:
    // a boss of type 0 at index 2 gets 200 hit points instead of 60 but keeps the tier 2 attack of
    // 60.
    if (boss) record->hp = s.bossHp;
}

// Gives the tier value for an ordinary monster; the boss hit points are reached only through the
// record.
int MonsterStats::hp(int type, int tier) { return kStats[clampType(type)].hp[clampTier(tier)]; }
int MonsterStats::attack(int type, int tier) { return kStats[clampType(type)].attack[clampTier(tier)]; }
const MonsterSheet& MonsterStats::sheet(int type) { return kSheet[clampType(type)]; }
const char* MonsterStats::kindWord(int type) { return kKindWords[clampType(type) / 4]; }
