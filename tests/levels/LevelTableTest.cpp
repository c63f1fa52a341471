// Checks the committed wave tables against the design rules: file shape, list lengths,
// the level at which each monster type may first appear, boss levels and coordinates.
// The reader here is deliberately separate from the game's loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 60;
constexpr int kColumns = 13;

// Level index at which each monster type is introduced (its new-monster notice).
constexpr int kFirstLevel[20] = {0, 7, 17, 27, 1, 9, 19, 29, 2, 11, 21, 31, 3, 13, 23, 33, 5, 15, 25, 35};

enum Column {
    kWave,
    kResA,
    kResB,
    kTypes,
    kResList,
    kCount,
    kDelays,
    kStartX,
    kStartY,
    kStopX,
    kStopY,
    kResC,
    kBoss
};

struct Row {
    std::vector<std::string> fields;
    std::vector<std::vector<int>> lists; // every column read as a "|" list
};

struct Table {
    bool opened = false;
    std::vector<std::string> headers;
    std::vector<Row> rows;
};

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, delimiter)) out.push_back(piece);
    if (!text.empty() && text.back() == delimiter) out.emplace_back();
    if (text.empty()) out.emplace_back();
    return out;
}

// Strict integer: the tables are hand-kept, so anything but digits is a fault.
bool toInt(const std::string& text, int& value) {
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return true;
}

Table readTable(int level) {
    Table table;
    std::ifstream in(std::string(VORELUND_LEVEL_DIR) + "/csvlevel" + std::to_string(level) + ".csv",
                     std::ios::binary);
    if (!in) return table;
    table.opened = true;
    std::string line;
    while (std::getline(in, line)) {
        if (table.headers.size() < 2) {
            table.headers.push_back(line);
            continue;
        }
        Row row;
        row.fields = split(line, ',');
        for (const auto& field : row.fields) {
            std::vector<int> values;
            for (const auto& item : split(field, '|')) {
                int v = 0;
                values.push_back(toInt(item, v) ? v : -99999);
            }
            row.lists.push_back(values);
        }
        table.rows.push_back(row);
    }
    return table;
}

bool isBossLevel(int level) { return level % 3 == 2; }

int guardType(int level) {
    const int k = level / 3;
    return (k % 5) * 4 + k / 5;
}

int defaultStopY(int type, bool boss) {
    if (type == 2 || type == 6 || type == 10 || type == 14 || type == 18) return 490;
    if (type == 9 || type == 13 || type == 17) return 430;
    return type == 19 ? 187 + (boss ? 80 : 30) : 187;
}

class LevelTable : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        table = readTable(GetParam());
        ASSERT_TRUE(table.opened) << "csvlevel" << GetParam() << ".csv";
    }
    Table table;
};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing " + path + ">";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_P(LevelTable, ShipsByteForByteInTheAssetTree) {
    const std::string name = "/csvlevel" + std::to_string(GetParam()) + ".csv";
    EXPECT_EQ(fileBytes(std::string(VORELUND_LEVEL_COPY_DIR) + name),
              fileBytes(std::string(VORELUND_LEVEL_DIR) + name));
}

TEST_P(LevelTable, HasTwoHeadersAndThirteenFieldsPerRow) {
    ASSERT_EQ(table.headers.size(), 2u);
    EXPECT_EQ(split(table.headers[0], ',').size(), static_cast<size_t>(kColumns));
    ASSERT_FALSE(table.rows.empty());
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        ASSERT_EQ(row.fields.size(), static_cast<size_t>(kColumns)) << "row " << r;
        EXPECT_LT(row.fields.size() +
                      std::accumulate(row.fields.begin(), row.fields.end(), size_t{0},
                                      [](size_t n, const std::string& f) { return n + f.size(); }),
                  1023u)
            << "row " << r << " would be split by the line reader";
        for (const auto& list : row.lists)
            for (int v : list) EXPECT_NE(v, -99999) << "row " << r << ": a field that is not a number";
    }
}

TEST_P(LevelTable, WaveIdsRunFromZeroAndListsMatchTheCount) {
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        EXPECT_EQ(row.lists[kWave], std::vector<int>{static_cast<int>(r)});
        ASSERT_EQ(row.lists[kCount].size(), 1u);
        const int count = row.lists[kCount][0];
        EXPECT_GE(count, 1) << "row " << r;
        for (int c : {kTypes, kResList, kDelays, kStartX, kStartY, kStopX, kStopY, kResC, kBoss})
            EXPECT_EQ(row.lists[c].size(), static_cast<size_t>(count)) << "row " << r << " column " << c;
    }
}

TEST_P(LevelTable, TypesAreUnlockedAndPointsLieOnTheField) {
    const int level = GetParam();
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        for (size_t i = 0; i < row.lists[kTypes].size(); ++i) {
            const int type = row.lists[kTypes][i];
            ASSERT_GE(type, 0);
            ASSERT_LT(type, 20);
            EXPECT_LE(kFirstLevel[type], level)
                << "type " << type << " in wave " << r << " before its notice";
            if (i >= row.lists[kStopY].size()) continue;
            EXPECT_GE(row.lists[kDelays][i], 0);
            EXPECT_LE(row.lists[kDelays][i], 40);
            EXPECT_GE(row.lists[kStartX][i], 40);
            EXPECT_LE(row.lists[kStartX][i], 440);
            EXPECT_GE(row.lists[kStartY][i], 740) << "monsters walk in from above the screen";
            EXPECT_LE(row.lists[kStartY][i], 780);
            EXPECT_GE(row.lists[kStopX][i], 40);
            EXPECT_LE(row.lists[kStopX][i], 440);
            EXPECT_GE(row.lists[kStopY][i], 150);
            EXPECT_LE(row.lists[kStopY][i], 600);
        }
    }
}

TEST_P(LevelTable, BossesGuardOnlyTheLastWaveOfBossLevels) {
    const int level = GetParam();
    int bosses = 0;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        for (size_t i = 0; i < row.lists[kBoss].size() && i < row.lists[kTypes].size(); ++i) {
            const int flag = row.lists[kBoss][i];
            EXPECT_TRUE(flag == 0 || flag == 1);
            if (flag != 1) continue;
            ++bosses;
            EXPECT_TRUE(isBossLevel(level)) << "boss in a level that is not a boss level";
            EXPECT_EQ(r + 1, table.rows.size()) << "boss outside the last wave";
            EXPECT_EQ(row.lists[kTypes][i], guardType(level));
            // a double-size boss needs room on both sides
            EXPECT_GE(row.lists[kStopX][i], 100);
            EXPECT_LE(row.lists[kStopX][i], 380);
        }
    }
    EXPECT_EQ(bosses, isBossLevel(level) ? 1 : 0);
}

TEST_P(LevelTable, ShowDelaysStaggerEachWave) {
    for (size_t r = 0; r < table.rows.size(); ++r) {
        ASSERT_EQ(table.rows[r].lists.size(), static_cast<size_t>(kColumns));
        std::map<int, int> perTick;
        for (int delay : table.rows[r].lists[kDelays]) ++perTick[delay];
        for (const auto& [tick, count] : perTick)
            EXPECT_LE(count, 2) << "wave " << r << ": " << count << " monsters at tick " << tick;
        EXPECT_LE(perTick.begin()->first, 1) << "wave " << r << " leaves the field empty too long";
    }
}

TEST_P(LevelTable, StopHeightsOutsideTheTutorialMatchTheType) {
    if (GetParam() == 0) GTEST_SKIP() << "the tutorial uses its own stop heights";
    for (const Row& row : table.rows) {
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        for (size_t i = 0; i < row.lists[kTypes].size() && i < row.lists[kStopY].size(); ++i)
            EXPECT_EQ(row.lists[kStopY][i], defaultStopY(row.lists[kTypes][i], row.lists[kBoss][i] == 1));
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTable, ::testing::Range(0, kLevels));

TEST(LevelTutorial, TeachesWithEggsAndUsesItsStopHeights) {
    const Table t = readTable(0);
    ASSERT_TRUE(t.opened);
    ASSERT_GE(t.rows.size(), 4u) << "the special boss lesson starts at wave 3";
    for (const Row& row : t.rows) {
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        for (int type : row.lists[kTypes]) EXPECT_EQ(type, 0);
    }
    // wave 0 stops inside the shooting spotlight's reach around (240, 526)
    for (size_t i = 0; i < t.rows[0].lists[kStopX].size(); ++i) {
        EXPECT_NEAR(t.rows[0].lists[kStopX][i], 240, 40);
        EXPECT_NEAR(t.rows[0].lists[kStopY][i], 526, 40);
    }
    // wave 1 stands in the middle of the field for the prop lesson, away from the wall
    for (int y : t.rows[1].lists[kStopY]) {
        EXPECT_GT(y, 300);
        EXPECT_LT(y, 600);
    }
}

struct LevelSize {
    int waves = 0;
    int monsters = 0;
};

LevelSize sizeOf(int level) {
    const Table t = readTable(level);
    LevelSize s;
    s.waves = static_cast<int>(t.rows.size());
    for (const Row& row : t.rows)
        if (row.lists.size() > kCount && !row.lists[kCount].empty()) s.monsters += row.lists[kCount][0];
    return s;
}

TEST(LevelProgression, WavesAndMonstersGrowAcrossTheGame) {
    // compared over blocks of ten levels, so single hand-tuned levels may dip
    int lastWaves = 0, lastMonsters = 0;
    for (int block = 0; block < kLevels / 10; ++block) {
        int waves = 0, monsters = 0;
        for (int level = block * 10; level < block * 10 + 10; ++level) {
            const LevelSize s = sizeOf(level);
            waves += s.waves;
            monsters += s.monsters;
        }
        EXPECT_GE(waves, lastWaves) << "block " << block;
        EXPECT_GT(monsters, lastMonsters) << "block " << block;
        lastWaves = waves;
        lastMonsters = monsters;
    }
}

TEST(LevelProgression, EveryMonsterTypeIsShownInItsNoticeLevel) {
    for (int type = 0; type < 20; ++type) {
        const Table t = readTable(kFirstLevel[type]);
        int seen = 0;
        for (const Row& row : t.rows)
            if (row.lists.size() > kTypes)
                seen +=
                    static_cast<int>(std::count(row.lists[kTypes].begin(), row.lists[kTypes].end(), type));
        EXPECT_GE(seen, 2) << "type " << type << " in level " << kFirstLevel[type];
    }
}

} // namespace
