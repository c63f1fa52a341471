#pragma once
// The monster tables: tier thresholds, stats by type and tier, the type sheet, names
// and skill labels. Types outside 0-19 and tiers outside 0-2 are clamped.
#include "data/mo_level.h"

enum class WallBehaviour { Blow, Projectile, Summon };
enum class DivingKind { None, Cycle, UntilFirstSummon };

/// One row of the monster type sheet.
struct MonsterSheet {
    const char* name;
    const char* skillLabel; ///< display text; "\n" is a line break
    float reduction;        ///< fraction removed from every incoming damage
    int block;              ///< one-shot block charges
    int dodge;              ///< percent chance per hit
    int eat;                ///< one-shot engulf charges
    WallBehaviour atWall;
    int attackInterval;    ///< seconds between blows, projectiles or summons
    bool rageSpeed;        ///< rage raises the walk speed to 74
    bool rageDoubleAttack; ///< rage doubles the attack
    DivingKind diving;
    int rebornAtPercent; ///< reborn once at this percent of hp; 0 = never
    int meteors;         ///< kill-all meteors it can receive
    int bodyWidth;       ///< design units
    int bodyHeight;
};

class MonsterStats {
public:
    static constexpr int kTypes = 20;

    /// Level number (1-based) in column col 0-2 of the tier threshold table.
    static int threshold(int type, int col);
    /// Tier for a monster of `type` in the level with 0-based index levelIndex.
    static int chooseTier(int type, int levelIndex);
    /// Fills every field of `record` for (type, levelIndex); a boss starts at bossHp.
    static void set_mo_level_data(mo_level* record, int type, int levelIndex, bool boss);

    static int hp(int type, int tier);
    static int attack(int type, int tier);
    static const MonsterSheet& sheet(int type);
    static const char* name(int type) { return sheet(type).name; }
    static const char* skillLabel(int type) { return sheet(type).skillLabel; }
    /// Asset word of the kind (ball, boar, octopus, bug, ghost).
    static const char* kindWord(int type);

    static int clampType(int type);
};
