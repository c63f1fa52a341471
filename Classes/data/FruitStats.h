#pragma once
// The fruit tables: stats by type and level, names, skill labels and descriptions, and
// the skill sheet. Types outside 0-19 and levels outside 0-2 are clamped. Texts are
// display data ("%" in them is literal; never use one as a format).
#include "data/f_level.h"

/// What a hit of one fruit type does besides damage.
struct FruitSkill {
    int slowChance;     ///< percent; 100 = always, 0 = no slow
    float slowRate;     ///< fraction of the walk speed removed
    int freezeChance;   ///< percent; 100 = always, 0 = no freeze
    int effectSeconds;  ///< duration of slow, freeze or dizziness
    bool explosion;     ///< explosion effect
    float burnFactor;   ///< burn tick = factor x power, 3 ticks; 0 = none
    float poisonFactor; ///< poison tick = factor x power, 3 ticks; 0 = none
    bool dizziness;
    bool killsOutright; ///< an ordinary monster dies; a boss takes 3 x power
    // how it flies and what it reaches
    bool slowFlight; ///< flies at 1250 points/s instead of 2000
    bool pierces;    ///< flies on through the monsters it hits
    bool blast;      ///< its first contact strikes every monster within 100 points
    bool wideHit;    ///< hits within 80 points of its centre, whatever its picture
};

class FruitStats {
public:
    static constexpr int kTypes = 20;

    /// Fills every field of `record` for (type, level).
    static void set_f_level_data(f_level* record, int type, int level);

    static int cooldown(int type);
    static int power(int type, int level);
    static int price(int type, int level);
    static int spareLevelValue(int type, int level);
    static int spareTypeValue(int type);
    static const char* name(int type);
    static const char* skillLabel(int type);
    static const char* skillDescription(int type);
    static const FruitSkill& skill(int type);
    /// Skeleton word of the kind (cherry, chestnut, lily, mango, peal).
    static const char* kindWord(int type);

    static int clampType(int type);
    static int clampLevel(int level);
};
