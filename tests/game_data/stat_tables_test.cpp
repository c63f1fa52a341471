/*
 * Pins the fixed numbers and texts of monsters, fruits, fort and wall as the game reads them. Some
 * tests fill a record from a type and a level and compare its fields, while others read the sheets
 * and level rows directly. The tests share no state and need no profile, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/FortStats.h"
#include "data/FruitStats.h"
#include "data/MonsterStats.h"
#include "data/WallStats.h"

// The level number is the index plus one, and the tier is the highest one whose threshold that
// number has reached. Type 8 has thresholds 3, 5 and 7: index 3 is level 4 and stays in tier 0,
// index 4 reaches 5, and index 6 reaches 7. A level below the first threshold still gives tier 0.
TEST(MonsterStats, TierFollowsTheLevelNumberThresholds) {
    struct Case {
        int type, levelIndex, tier;
    } cases[] = {
        {0, 0, 0},   {0, 1, 1},   {0, 2, 2},   {0, 59, 2}, // type 0: 1 / 2 / 3
        {4, 0, 0},   {4, 1, 1},   {4, 2, 2},               // type 4: 2 / 2 / 3, straight to tier 1
        {8, 3, 0},   {8, 4, 1},   {8, 5, 1},   {8, 6, 2},  // type 8: 3 / 5 / 7
        {19, 38, 0}, {19, 39, 1}, {19, 42, 1}, {19, 43, 2},
        {1, 0, 0},   {1, 2, 0},   {5, 2, 0}, // summoned with the summoner's tier 0-2
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonsterStats::chooseTier(c.type, c.levelIndex), c.tier)
            << "type " << c.type << " index " << c.levelIndex;
}

TEST(MonsterStats, FillsTheRecordFromTheTierRow) {
    mo_level m;
    // The arguments after the record are the type, the level index and whether it is a boss. Index
    // 1 is level 2, which puts type 0 in tier 1.
    MonsterStats::set_mo_level_data(&m, 0, 1, false);
    EXPECT_EQ(m.id, 0);
    EXPECT_EQ(m.tier, 1);
    EXPECT_EQ(m.hp, 30);
    EXPECT_EQ(m.attack, 60);
    EXPECT_EQ(m.tierLevel, 2);
    EXPECT_EQ(m.coinChance, 10);
    EXPECT_EQ(m.coinRange[0], 1);
    EXPECT_EQ(m.coinRange[1], 1);

    MonsterStats::set_mo_level_data(&m, 11, 59, false);
    EXPECT_EQ(m.tier, 2);
    EXPECT_EQ(m.hp, 1720);
    EXPECT_EQ(m.attack, 1720);
    EXPECT_EQ(m.coinChance, 12);
    EXPECT_EQ(m.spareValue, 54);
    EXPECT_EQ(m.bossHp, 8600);
    EXPECT_EQ(m.bossCoinRange[1], 72);
    EXPECT_EQ(m.bossGemRange[0], 4);
    EXPECT_EQ(m.bossGemRange[1], 18);
}

TEST(MonsterStats, ABossStartsAtBossHpButKeepsItsTierAttack) {
    mo_level m;
    // The boss flag changes the starting health. The level still picks the tier, so the attack
    // goes from 1420 to 2000 while both records start at 10000.
    MonsterStats::set_mo_level_data(&m, 19, 0, true);
    EXPECT_EQ(m.hp, 10000);
    EXPECT_EQ(m.tier, 0);
    EXPECT_EQ(m.attack, 1420);
    MonsterStats::set_mo_level_data(&m, 19, 50, true);
    EXPECT_EQ(m.hp, 10000);
    EXPECT_EQ(m.attack, 2000);
}

TEST(MonsterStats, SheetTextsAreVerbatim) {
    EXPECT_STREQ(MonsterStats::name(5), "Shield Piggir");
    // The two blanks, like the line breaks in the labels, belong to the expected text.
    EXPECT_STREQ(MonsterStats::name(8), "Naughty  Octopus");
    EXPECT_STREQ(MonsterStats::name(14), "Worm summoner");
    EXPECT_STREQ(MonsterStats::skillLabel(7), "Engulfment,Block,\nDecrease damage");
    EXPECT_STREQ(MonsterStats::skillLabel(19), "Reborn,Decrease \ndamage");
    const MonsterSheet& s = MonsterStats::sheet(17);
    EXPECT_EQ(s.atWall, WallBehaviour::Projectile);
    EXPECT_EQ(s.attackInterval, 2);
    EXPECT_EQ(s.rebornAtPercent, 80);
    EXPECT_EQ(s.meteors, 2);
    EXPECT_EQ(s.bodyWidth, 68);
    EXPECT_EQ(s.bodyHeight, 82);
    EXPECT_TRUE(MonsterStats::sheet(9).rageDoubleAttack);
    EXPECT_FALSE(MonsterStats::sheet(9).rageSpeed);
    EXPECT_FLOAT_EQ(MonsterStats::sheet(15).reduction, 0.3f);
    EXPECT_EQ(MonsterStats::sheet(14).diving, DivingKind::UntilFirstSummon);
    EXPECT_STREQ(MonsterStats::kindWord(13), "bug");
}

TEST(MonsterStats, OutOfRangeTypesAreClampedNotRead) {
    mo_level m;
    MonsterStats::set_mo_level_data(&m, 25, 0, false);
    EXPECT_EQ(m.id, 19);
    MonsterStats::set_mo_level_data(&m, -3, 0, false);
    EXPECT_EQ(m.id, 0);
    // A null record is accepted; the check is that the call returns.
    MonsterStats::set_mo_level_data(nullptr, 0, 0, false);
}

TEST(FruitStats, FillsTheRecordForTypeAndLevel) {
    struct Case {
        int type, level, power, price, cooldown, spareLevel, spareType;
    } cases[] = {
        {0, 0, 10, 0, 0, 0, 0},        {0, 2, 30, 80, 0, 20, 0},       {7, 1, 1070, 640, 20, 195, 12},
        {14, 0, 60, 100, 20, 170, 10}, {14, 1, 850, 400, 20, 190, 10}, {19, 2, 2000, 1440, 20, 300, 24},
    };
    for (const auto& c : cases) {
        f_level f;
        // A value other than 0 beforehand shows that the call really clears the field.
        f.reserved = 99;
        FruitStats::set_f_level_data(&f, c.type, c.level);
        EXPECT_EQ(f.id, c.type);
        EXPECT_EQ(f.level, c.level);
        EXPECT_EQ(f.power, c.power) << c.type << "/" << c.level;
        EXPECT_EQ(f.price, c.price) << c.type << "/" << c.level;
        // Cooldown and spareTypeValue go by type alone, as both rows for type 14 show, whereas
        // power, price and spareLevelValue change with the level.
        EXPECT_EQ(f.cooldown, c.cooldown) << c.type;
        EXPECT_EQ(f.spareLevelValue, c.spareLevel) << c.type;
        EXPECT_EQ(f.spareTypeValue, c.spareType) << c.type;
        EXPECT_EQ(f.reserved, 0);
    }
}

TEST(FruitStats, NamesAndSkillTextsAreVerbatim) {
    EXPECT_STREQ(FruitStats::name(4), "Lily Boy");
    EXPECT_STREQ(FruitStats::name(11), "Invicible Mango");
    EXPECT_STREQ(FruitStats::name(16), "Chestnut Boy");
    EXPECT_STREQ(FruitStats::skillLabel(11), "Destruction, seckilling");
    EXPECT_STREQ(FruitStats::skillDescription(9),
                 "Explosion and burned for \n3s,cause 20% damdage \nevery sec");
    EXPECT_STREQ(FruitStats::skillDescription(12), "Poisoned for 3s and cause \n60% damage every sec");
    EXPECT_STREQ(FruitStats::kindWord(17), "peal");
    // Types 0 to 3 belong to the first fruit kind, which has no cooldown.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(FruitStats::cooldown(t), 0) << t;
    const FruitSkill& s = FruitStats::skill(10);
    EXPECT_TRUE(s.explosion);
    EXPECT_FLOAT_EQ(s.burnFactor, 0.5f);
    EXPECT_EQ(FruitStats::skill(1).slowChance, 20);
    EXPECT_FLOAT_EQ(FruitStats::skill(6).slowRate, 0.5f);
    EXPECT_TRUE(FruitStats::skill(19).killsOutright);
}

TEST(FortAndWall, LevelTables) {
    EXPECT_EQ(FortStats::level(0).chargeNeeded, 500);
    EXPECT_EQ(FortStats::level(2).critChance, 20);
    EXPECT_FLOAT_EQ(FortStats::level(3).critMultiplier, 3.0f);
    EXPECT_EQ(FortStats::level(7).chargeNeeded, 300); // clamped to level 3
    EXPECT_EQ(WallStats::level(1).hp, 800);
    EXPECT_FLOAT_EQ(WallStats::level(2).returnFactor, 0.2f);
    EXPECT_TRUE(WallStats::level(3).repairOnce);
    EXPECT_FALSE(WallStats::level(2).repairOnce);
    // Below the table the first row is used, just as level 7 above uses the last.
    EXPECT_EQ(WallStats::level(-1).hp, 100);
}
