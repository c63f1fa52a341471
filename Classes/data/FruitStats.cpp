/*
 * Answers lookups on twenty fruit types from constant tables that share one index, the type
 * number. Each lookup clamps its arguments and then reads one cell or row, so out-of-range input
 * gives the nearest entry instead of reading past an array. The record filler does the same for a
 * type and level pair and copies the stats into the caller's struct. The tables are never written,
 * so the calls need no particular order.
 */
#include "data/FruitStats.h"

#include <algorithm>

namespace {
// Rows are initialised by position, so the field order must match the columns of kFruits. Swapping
// power and price would still compile and mix up the stats.
struct FruitRow {
    const char* name;
    int cooldown;
    // Indexed by the clamped level 0-2, as are price and spareLevel.
    int power[3];
    int price[3];
    int spareLevel[3];
    int spareType;
};

// The row index is the type: row 5 is "Lily Brother", with power 125, 200 and 290 at levels 0, 1
// and 2. A row inserted in the middle would shift the later types against the label, description
// and skill tables.
const FruitRow kFruits[20] = {
    {"Cherry Boy", 0, {10, 20, 30}, {0, 40, 80}, {0, 10, 20}, 0},
    {"Cherry Brother", 0, {50, 70, 100}, {45, 180, 300}, {40, 50, 60}, 2},
    {"Powerful Cherry", 0, {140, 180, 240}, {100, 400, 600}, {80, 90, 100}, 4},
    {"Invincible Cherry", 0, {300, 360, 450}, {200, 800, 1200}, {120, 130, 140}, 8},
    {"Lily Boy", 30, {40, 60, 80}, {0, 60, 100}, {0, 15, 30}, 0},
    {"Lily Brother", 25, {125, 200, 290}, {30, 160, 240}, {60, 75, 90}, 3},
    {"Powerful Lily", 20, {410, 545, 695}, {60, 320, 480}, {120, 135, 150}, 6},
    {"Invincible Lily", 20, {875, 1070, 1280}, {120, 640, 960}, {180, 195, 210}, 12},
    {"Mango Boy", 30, {80, 100, 150}, {0, 80, 120}, {0, 20, 40}, 0},
    {"Mango Brother", 25, {200, 280, 400}, {40, 160, 240}, {80, 100, 120}, 4},
    {"Powerful Mango", 20, {560, 740, 940}, {80, 320, 480}, {160, 180, 200}, 8},
    {"Invicible Mango", 20, {1180, 1440, 1720}, {160, 640, 960}, {240, 260, 280}, 16},
    {"Peach Boy", 15, {120, 160, 200}, {0, 100, 150}, {0, 30, 50}, 0},
    {"Peach Brother", 25, {250, 360, 490}, {50, 200, 300}, {90, 110, 130}, 5},
    {"Powerful Peach", 20, {60, 850, 1060}, {100, 400, 600}, {170, 190, 210}, 10}, // 60 as published
    {"Invincible Peach", 20, {1310, 1580, 1870}, {200, 800, 1200}, {250, 270, 290}, 20},
    {"Chestnut Boy", 15, {140, 180, 240}, {0, 120, 180}, {0, 40, 60}, 0},
    {"Chestnut Brother", 25, {300, 420, 560}, {60, 240, 360}, {100, 120, 140}, 6},
    {"Powerful Chestnut", 20, {740, 940, 1160}, {120, 480, 720}, {180, 200, 220}, 12},
    {"Invincible Chestnut", 20, {1420, 1700, 2000}, {240, 960, 1440}, {260, 280, 300}, 24},
};

// One label per type, in the order of kFruits. With the size fixed at 20, a dropped entry would
// still compile and leave a null pointer at the end.
const char* const kSkillLabels[20] = {
    "Normal",
    "Slow down",
    "Slow down",
    "Frozen",
    "Aspiration",
    "Strong aspiration,slow",
    "Strong aspiration,slow",
    "Strong aspiration,frozen",
    "Explosion",
    "Explosion, keep burning",
    "Explosion, keep burning",
    "Destruction, seckilling",
    "Poisoned, keep hurting",
    "Group poisoned, keep hurting",
    "Group poisoned, keep hurting",
    "Hurt, poison object in the straight line",
    "Vertigo",
    "Group vertigo",
    "Group vertigo,critical strike",
    "Run-through,vertigo,critical strike",
};

// The numbers in these texts are typed in, not derived from kSkills, so a changed chance, rate or
// duration has to be edited in both places. Type 1 reads 20%, 20% and 3s here, and its skill row
// holds 20, 0.2f and 3.
const char* const kSkillDescriptions[20] = {
    "Normal",
    "20% Possible to slow \ndown 20% for 3s",
    "20% possibility to \nslow down 50% for 3s",
    "20% possibility to \nfrozen for 3s",
    "Aspiration",
    "Powerful aspiration and \n20% slow down for 3s",
    "Powerful aspiration and \n50% slow down for 3s",
    "Powerful aspiration and \nfrozen for 3s",
    "Explosion",
    "Explosion and burned for \n3s,cause 20% damdage \nevery sec",
    "Explosion and burned for \n3s,cause 50% damdage \nevery sec",
    "Destruction and seckill, \nboss seckill is void and \ncause 300% damage",
    "Poisoned for 3s and cause \n60% damage every sec",
    "Group poisoned for 3s, \ncause 60% damage \nevery sec",
    "Group poisoned for 3s, \ncause 100% damage \nevery sec",
    "Run-through and object \nin the straight line be hurt \nfor 3s and get 100% of \npoison damage",
    "Vertigo for 3s",
    "Group vertigo for 3s",
    "Group vertigo for 3s,\n200% critical strike \ndamage",
    "Run-through,vertigo,\ncritical strike,seckill and \nboss seckill is void,\ncause 300% of damage",
};

// slow %, slow rate, freeze %, seconds, explosion, burn, poison, dizziness, kills,
// slow flight, pierces, blast, wide hit
const FruitSkill kSkills[20] = {
    {0, 0.f, 0, 0, false, 0.f, 0.f, false, false, false, false, false, false},
    {20, 0.2f, 0, 3, false, 0.f, 0.f, false, false, false, false, false, false},
    {20, 0.5f, 0, 3, false, 0.f, 0.f, false, false, false, false, false, false},
    {0, 0.f, 20, 3, false, 0.f, 0.f, false, false, false, false, false, false},
    {0, 0.f, 0, 0, false, 0.f, 0.f, false, false, true, true, false, false},
    {100, 0.2f, 0, 3, false, 0.f, 0.f, false, false, true, true, false, false},
    {100, 0.5f, 0, 3, false, 0.f, 0.f, false, false, true, true, false, false},
    {0, 0.f, 100, 3, false, 0.f, 0.f, false, false, true, true, false, false},
    {0, 0.f, 0, 0, true, 0.f, 0.f, false, false, false, false, true, false},
    {0, 0.f, 0, 0, true, 0.2f, 0.f, false, false, false, false, true, false},
    {0, 0.f, 0, 0, true, 0.5f, 0.f, false, false, false, false, true, false},
    {0, 0.f, 0, 0, true, 0.f, 0.f, false, true, false, false, true, false},
    {0, 0.f, 0, 0, false, 0.f, 0.6f, false, false, false, false, false, false},
    {0, 0.f, 0, 0, false, 0.f, 0.6f, false, false, false, false, true, false},
    {0, 0.f, 0, 0, false, 0.f, 1.0f, false, false, false, false, true, false},
    {0, 0.f, 0, 0, false, 0.f, 1.0f, false, false, true, true, false, true},
    {0, 0.f, 0, 3, false, 0.f, 0.f, true, false, false, false, false, false},
    {0, 0.f, 0, 3, false, 0.f, 0.f, true, false, false, false, true, false},
    {0, 0.f, 0, 3, false, 0.f, 0.f, true, false, false, false, true, false},
    {0, 0.f, 0, 3, false, 0.f, 0.f, true, true, true, true, false, true},
};

const char* const kKindWords[5] = {"cherry", "chestnut", "lily", "mango", "peal"};
} // namespace

// The upper bound is 19, the last valid index of the tables with one entry per type.
int FruitStats::clampType(int type) { return std::clamp(type, 0, kTypes - 1); }
int FruitStats::clampLevel(int level) { return std::clamp(level, 0, 2); }

// A null record is ignored. The clamped type and level are what gets stored, so id and level in
// the record are valid table indices afterwards: type 25 at level 1 is written as id 19 with power
// 1700 and price 960.
void FruitStats::set_f_level_data(f_level* record, int type, int level) {
    if (!record) return;
    int t = clampType(type);
    int l = clampLevel(level);
    const FruitRow& r = kFruits[t];
    record->id = t;
    record->cooldown = r.cooldown;
    record->level = l;
    record->power = r.power[l];
    record->spareLevelValue = r.spareLevel[l];
    record->price = r.price[l];
    record->reserved = 0;
    record->spareTypeValue = r.spareType;
}

int FruitStats::cooldown(int type) { return kFruits[clampType(type)].cooldown; }
// Type and level are clamped separately: power(5, 9) reads level 2 of row 5 and returns 290.
int FruitStats::power(int type, int level) { return kFruits[clampType(type)].power[clampLevel(level)]; }
int FruitStats::price(int type, int level) { return kFruits[clampType(type)].price[clampLevel(level)]; }
int FruitStats::spareLevelValue(int type, int level) {
    return kFruits[clampType(type)].spareLevel[clampLevel(level)];
}
int FruitStats::spareTypeValue(int type) { return kFruits[clampType(type)].spareType; }
// The text is a string literal in static storage, so the caller must not free it, and the pointer
// stays valid for the whole run.
const char* FruitStats::name(int type) { return kFruits[clampType(type)].name; }
const char* FruitStats::skillLabel(int type) { return kSkillLabels[clampType(type)]; }
const char* FruitStats::skillDescription(int type) { return kSkillDescriptions[clampType(type)]; }
// Refers to the table row itself, not a copy, so it stays valid while the program runs.
const FruitSkill& FruitStats::skill(int type) { return kSkills[clampType(type)]; }
const char* FruitStats::kindWord(int type) { return kKindWords[clampType(type) / 4]; }
