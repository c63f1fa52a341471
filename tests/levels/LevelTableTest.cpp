// Checks the committed wave tables against the design rules of docs/levels.md: file
// shape, list lengths, the level at which each monster type may first appear, boss levels,
// coordinates, and every monster's walk clear of the HUD buttons' touch areas. The reader
// here is deliberately separate from the game's loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

constexpr int kLevels = 60;
// Must equal the number of enumerators in Column: kBoss is the thirteenth and so has index 12. The
// tests compare every row with this number before they index its lists by Column.
constexpr int kColumns = 13;

// Level index at which each monster type is introduced (its new-monster notice).
constexpr int kFirstLevel[20] = {0, 7, 17, 27, 1, 9, 19, 29, 2, 11, 21, 31, 3, 13, 23, 33, 5, 15, 25, 35};

// The enumerators are plain indexes into Row::fields and Row::lists, so their order has to be the
// order of the columns in the CSV files. Inserting one shifts all those after it and needs
// kColumns raised as well.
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

// The two vectors run in parallel, one entry per column. In the per-monster columns, position i
// means the same monster across lists, so lists[kStopX][i] belongs with lists[kTypes][i].
struct Row {
    std::vector<std::string> fields;
    std::vector<std::vector<int>> lists; // every column read as a "|" list
};

// The opened flag tells a file that could not be read from one that opened but held no rows. The
// first two lines are kept raw in headers and are not parsed.
struct Table {
    bool opened = false;
    std::vector<std::string> headers;
    std::vector<Row> rows;
};

// Returns at least one piece for any input, and empty pieces between delimiters are kept: "3||5"
// gives "3", "" and "5". Code that takes the first element of a parsed list relies on this.
std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, delimiter)) out.push_back(piece);
    // getline reports no final empty piece after a trailing delimiter, so it is added here.
    // Without it a row ending in a comma would come out one column short and "1|2|" would count as
    // two entries.
    if (!text.empty() && text.back() == delimiter) out.emplace_back();
    if (text.empty()) out.emplace_back();
    return out;
}

// Strict integer: the tables are hand-kept, so anything but digits is a fault.
bool toInt(const std::string& text, int& value) {
    // The empty string is refused here because stoi would throw on it. The value argument is
    // written only on success.
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return true;
}

Table readTable(int level) {
    Table table;
    // Binary mode hands the bytes over untranslated. On a CRLF file the carriage return would stay
    // on the last field, fail the digit check and show up as a bad number.
    std::ifstream in(std::string(VORELUND_LEVEL_DIR) + "/csvlevel" + std::to_string(level) + ".csv",
                     std::ios::binary);
    if (!in) return table;
    table.opened = true;
    std::string line;
    while (std::getline(in, line)) {
        // The first two lines are headers whatever they contain. From the third line on, even a
        // blank line becomes a row, with a single empty field, and then fails the column count.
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
                // An unreadable item becomes -99999 instead of being dropped, so list lengths and
                // positions stay true: "12|x" reads as 12, -99999.
                // HasTwoHeadersAndThirteenFieldsPerRow looks for this value, so the two must
                // change together.
                values.push_back(toInt(item, v) ? v : -99999);
            }
            row.lists.push_back(values);
        }
        table.rows.push_back(row);
    }
    return table;
}

// Levels are counted from zero, so the boss levels are 2, 5, 8 and so on up to 59, twenty among
// the sixty.
bool isBossLevel(int level) { return level % 3 == 2; }

// Steps through the five kinds first and then moves to the next variant. Level 2 gives k = 0 and
// type 0, level 5 gives type 4, level 17 gives k = 5 and type 1, and level 59 gives k = 19 and
// type 19. Over the twenty boss levels each type guards once; a level of 60 or more would leave
// the range of types.
int guardType(int level) {
    const int k = level / 3;
    return (k % 5) * 4 + k / 5;
}

// Body heights of the monster sheet: a boss's health bar sits on its doubled body.
constexpr int kBodyHeight[20] = {54, 58, 67, 71, 82, 87, 97, 100, 54, 66,
                                 60, 93, 76, 82, 86, 97, 81, 82,  98, 109};
/// The HUD's top row begins here; a boss's health bar and damage numbers stay under it.
constexpr int kBossCeiling = 650;

// Picks the height by type first and applies the boss cap last, so the cap can only lower it. For
// a type 6 boss the start is 490, the larger of 97 + 5 and 78 is 102, and 650 - 204 = 446 wins.
// For a type 2 boss the cap is 650 - 156 = 494, so 490 stands.
int defaultStopY(int type, bool boss) {
    int y = 187;
    if (type == 2 || type == 6 || type == 10 || type == 14 || type == 18) y = 490;
    if (type == 9 || type == 13 || type == 17) y = 430;
    // The one type whose height depends on the boss flag before the cap: 217 as an ordinary
    // monster, 267 as a boss.
    if (type == 19) y = 187 + (boss ? 80 : 30);
    // A boss's bar (5 over its body) or a damage number (78 over its centre), doubled.
    if (boss) y = std::min(y, kBossCeiling - 2 * std::max(kBodyHeight[type] + 5, 78));
    return y;
}

// GoogleTest builds a new fixture for every test and parameter, so each test reads its level's
// file afresh and cannot disturb another. A failed ASSERT in SetUp keeps the test body from
// running on an empty table.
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
    // The path is part of the marker, so two files missing from different directories still
    // compare unequal instead of passing as identical.
    if (!in) return "<missing " + path + ">";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_P(LevelTable, ShipsByteForByteInTheAssetTree) {
    const std::string name = "/csvlevel" + std::to_string(GetParam()) + ".csv";
    // Compares raw bytes, so a difference in line endings alone is enough to fail. After editing a
    // table, the copy has to be refreshed too.
    EXPECT_EQ(fileBytes(std::string(VORELUND_LEVEL_COPY_DIR) + name),
              fileBytes(std::string(VORELUND_LEVEL_DIR) + name));
}

TEST_P(LevelTable, HasTwoHeadersAndThirteenFieldsPerRow) {
    // An ASSERT, because the next line indexes the first header.
    ASSERT_EQ(table.headers.size(), 2u);
    EXPECT_EQ(split(table.headers[0], ',').size(), static_cast<size_t>(kColumns));
    ASSERT_FALSE(table.rows.empty());
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        ASSERT_EQ(row.fields.size(), static_cast<size_t>(kColumns)) << "row " << r;
        // Rebuilds the length of the line: the field texts plus thirteen, which covers the twelve
        // commas and one character for the line end. Field texts of 1009 characters make 1022 and
        // pass; 1010 fail.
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
        // Compares the whole list, so the wave column must hold exactly one number, equal to the
        // row's position counted from zero.
        EXPECT_EQ(row.lists[kWave], std::vector<int>{static_cast<int>(r)});
        ASSERT_EQ(row.lists[kCount].size(), 1u);
        const int count = row.lists[kCount][0];
        EXPECT_GE(count, 1) << "row " << r;
        // These are the per-monster columns. The remaining ones, kWave, kResA, kResB and kCount,
        // are not held to the count.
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
            // The range checks are ASSERTs because type indexes the twenty entries of kFirstLevel
            // just below.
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

// Counts the flags over the whole table as well as checking each one, so a boss level without its
// boss fails just as a second boss does.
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
            // and it shows up last
            const auto& delays = row.lists[kDelays];
            // Equality with the maximum allows a tie: others may appear at the same tick as the
            // boss, but none later.
            EXPECT_EQ(row.lists[kDelays][i], *std::max_element(delays.begin(), delays.end()));
        }
    }
    EXPECT_EQ(bosses, isBossLevel(level) ? 1 : 0);
}

TEST_P(LevelTable, ShowDelaysStaggerEachWave) {
    for (size_t r = 0; r < table.rows.size(); ++r) {
        ASSERT_EQ(table.rows[r].lists.size(), static_cast<size_t>(kColumns));
        // Maps a delay to the number of monsters that share it. Delays of 0|0|3|3|5 pass, while
        // 0|0|0 fails with three at tick 0.
        std::map<int, int> perTick;
        for (int delay : table.rows[r].lists[kDelays]) ++perTick[delay];
        for (const auto& [tick, count] : perTick)
            EXPECT_LE(count, 2) << "wave " << r << ": " << count << " monsters at tick " << tick;
        // The map is ordered by key, so its first entry is the earliest delay. It cannot be empty
        // here, since split yields at least one item for any field.
        EXPECT_LE(perTick.begin()->first, 1) << "wave " << r << " leaves the field empty too long";
    }
}

TEST_P(LevelTable, StopHeightsOutsideTheTutorialMatchTheType) {
    if (GetParam() == 0) GTEST_SKIP() << "the tutorial uses its own stop heights";
    for (const Row& row : table.rows) {
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        // Heights must match exactly, so a change to kBodyHeight, kBossCeiling or defaultStopY
        // calls for the same change in the tables.
        for (size_t i = 0; i < row.lists[kTypes].size() && i < row.lists[kStopY].size(); ++i)
            EXPECT_EQ(row.lists[kStopY][i], defaultStopY(row.lists[kTypes][i], row.lists[kBoss][i] == 1));
    }
}

// ---- HUD buttons and the monsters' figures -------------------------------------------------

std::string assetPath(const std::string& name) {
    return std::string(VORELUND_ASSET_ROOT) + "/hd_yingyu/cn/" + name;
}

/// Width and height of a PNG from its header; 0 x 0 when unreadable.
std::pair<int, int> pngSize(const std::string& name) {
    const std::string bytes = fileBytes(assetPath(name));
    // The last byte read below is at index 23, so 24 bytes is the shortest usable header.
    if (bytes.size() < 24) return {0, 0};
    // PNG stores its integers with the highest byte first. Going through uint8_t keeps bytes above
    // 127 from being sign-extended where char is signed; the bytes 0, 0, 1, 44 give 300.
    auto be = [&](size_t at) {
        return (int(uint8_t(bytes[at])) << 24) | (int(uint8_t(bytes[at + 1])) << 16) |
               (int(uint8_t(bytes[at + 2])) << 8) | int(uint8_t(bytes[at + 3]));
    };
    // The signature takes 8 bytes and the first chunk's length and type another 8, so the width
    // starts at offset 16 and the height at 20.
    return {be(16), be(20)};
}

struct Box {
    float x0, y0, x1, y1;
};

/// The touch areas of the pause, freeze-all, kill-all and charge buttons at 480 x 720,
/// where the game lays them out. Taller or wider screens move them off the field, never onto it.
std::vector<Box> hudButtons() {
    const auto [pw, ph] = pngSize("game/game_btn_pause_normal.png");
    const auto [fw, fh] = pngSize("game/item1.png");
    const auto [kw, kh] = pngSize("game/item0.png");
    const auto [cw, ch] = pngSize("game/btn_charge.png");
    // Turns a centre and a size into corners. The y axis points up, with 0 at the bottom of the
    // field.
    auto around = [](float x, float y, float w, float h) {
        return Box{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
    };
    // The order matters to whoever reads a failure, because the walk test prints the index: 0
    // pause, 1 freeze-all, 2 kill-all, 3 charge. A pause image of 100 x 40 would be centred at
    // (60, 690) and cover x 10 to 110 and y 670 to 710.
    return {around(10 + pw / 2.0f, 720 - ph / 2.0f - 10, float(pw), float(ph)),
            around(480 - fw / 2.0f - 5, 532, float(fw), float(fh)),
            around(480 - fw / 2.0f - 5, 460, float(kw), float(kh)), around(240, 20, float(cw), float(ch))};
}

/// A monster's figure around its position over its whole walking animation (and its
/// setup pose), from the generated skeleton; doubled for a boss.
Box figureOf(int type, bool boss) {
    static const char* kKinds[5] = {"ball", "boar", "octopus", "bug", "ghost"};
    // Type / 4 picks the kind and type % 4 the variant, so type 11 loads octopus3. The animation
    // names below count variants from one, which makes its walk octopus4_walking.
    const std::string base = std::string("monster/") + kKinds[type / 4] + std::to_string(type % 4);
    eng::skel::Atlas atlas;
    std::string error;
    // A box of zero width stands for a figure that could not be built; the walk test stops on it
    // with "no figure for type".
    if (!atlas.parse(fileBytes(assetPath(base + ".atlas")), &error)) return {0, 0, 0, 0};
    auto data = eng::skel::SkeletonJson::parse(fileBytes(assetPath(base + ".json")), &atlas, 1.0f, &error);
    if (!data) return {0, 0, 0, 0};
    eng::skel::Skeleton skeleton(data);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    // The setup pose gives the hull its starting extent and is the whole result when no animation
    // has the expected name.
    eng::Rect hull = skeleton.bounds();
    const std::string walk = std::string(kKinds[type / 4]) + std::to_string(type % 4 + 1) + "_walking";
    if (const eng::skel::Animation* a = data->findAnimation(walk)) {
        // Samples the walk thirty times a second and joins the bounds, so the hull covers the
        // widest reach found in the samples and not one frame.
        for (float t = 0; t <= a->duration; t += 1.0f / 30) {
            // Starting again from the setup pose keeps anything set at an earlier sample from
            // carrying over into this one.
            skeleton.setToSetupPose();
            a->apply(skeleton, t);
            skeleton.updateWorldTransform();
            hull = hull.unionWith(skeleton.bounds());
        }
    }
    // The bounds are relative to the monster's position, so scaling the corners grows the figure
    // around that point: -20 to 30 becomes -40 to 60.
    const float k = boss ? 2.0f : 1.0f;
    return {hull.minX() * k, hull.minY() * k, hull.maxX() * k, hull.maxY() * k};
}

const Box& cachedFigure(int type, bool boss) {
    // Loading and sampling a skeleton is costly, and many levels use the same types, so results
    // are kept for the life of the process. The key packs both arguments, for example 11 for type
    // 5 as a boss. Inserting into a std::map does not move existing entries, so references already
    // returned stay valid.
    static std::map<int, Box> cache;
    auto it = cache.find(type * 2 + (boss ? 1 : 0));
    if (it == cache.end()) it = cache.emplace(type * 2 + (boss ? 1 : 0), figureOf(type, boss)).first;
    return it->second;
}

/// Whether the segment from a to b crosses the box (slab test).
bool segmentMeetsBox(float ax, float ay, float bx, float by, const Box& box) {
    // The interval t0 to t1 is the part of the segment still inside all slabs checked so far, as
    // fractions of its length. Starting at 0 to 1 keeps it to the walk itself, not the endless
    // line through it.
    float t0 = 0, t1 = 1;
    const float p[2] = {ax, ay}, d[2] = {bx - ax, by - ay}, lo[2] = {box.x0, box.y0},
                hi[2] = {box.x1, box.y1};
    for (int i = 0; i < 2; ++i) {
        // Movement along this axis is practically nil, so dividing by it is avoided. The segment
        // then either lies within the slab throughout or misses the box altogether.
        if (std::fabs(d[i]) < 1e-6f) {
            if (p[i] < lo[i] || p[i] > hi[i]) return false;
            continue;
        }
        // Fractions at which the path reaches the two faces, swapped below when it runs towards
        // lower values. Going from x = 0 to 10 past a box from 4 to 6 gives 0.4 and 0.6.
        float a = (lo[i] - p[i]) / d[i], b = (hi[i] - p[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // The comparison is strict, so a path that just touches an edge or corner counts as
        // meeting the box.
        if (t0 > t1) return false;
    }
    return true;
}

/// Points a figure keeps from every button along its walk.
constexpr float kHudMargin = 4;

TEST_P(LevelTable, EveryWalkStaysClearOfTheHudButtons) {
    const std::vector<Box> buttons = hudButtons();
    for (const Box& b : buttons) ASSERT_GT(b.x1 - b.x0, 0) << "a button image is missing";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        for (size_t i = 0; i < row.lists[kTypes].size() && i < row.lists[kStopY].size(); ++i) {
            const int type = row.lists[kTypes][i];
            // TypesAreUnlockedAndPointsLieOnTheField reports such a type; here it is passed over
            // because figureOf would index its table of kinds with it.
            if (type < 0 || type >= 20) continue;
            const Box& f = cachedFigure(type, row.lists[kBoss][i] == 1);
            ASSERT_GT(f.x1 - f.x0, 0) << "no figure for type " << type;
            for (size_t k = 0; k < buttons.size(); ++k) {
                // The button grown by the figure: the position's path must stay outside it.
                const Box& b = buttons[k];
                // The figure's far side is subtracted on the near edge and its near side on the
                // far edge, which reduces the moving figure to a moving point. With a button from
                // x 10 to 110, a figure from -20 to 30 and the margin of 4, the position must keep
                // out of x -24 to 134.
                const Box grown{b.x0 - f.x1 - kHudMargin, b.y0 - f.y1 - kHudMargin, b.x1 - f.x0 + kHudMargin,
                                b.y1 - f.y0 + kHudMargin};
                EXPECT_FALSE(segmentMeetsBox(float(row.lists[kStartX][i]), float(row.lists[kStartY][i]),
                                             float(row.lists[kStopX][i]), float(row.lists[kStopY][i]), grown))
                    << "wave " << r << " monster " << i << " (type " << type << ") walks over button " << k;
            }
        }
    }
}

TEST_P(LevelTable, ABossStopsWithItsWholeFigureUnderTheHudsTopRow) {
    for (const Row& row : table.rows) {
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        for (size_t i = 0; i < row.lists[kBoss].size() && i < row.lists[kStopY].size(); ++i) {
            if (row.lists[kBoss][i] != 1) continue;
            const int type = row.lists[kTypes][i];
            // Uses the height measured from the skeleton, where defaultStopY relies on
            // kBodyHeight. The figure is already doubled: one reaching 200 above its position may
            // stop no higher than 450.
            EXPECT_LE(row.lists[kStopY][i] + cachedFigure(type, true).y1, kBossCeiling) << "type " << type;
        }
    }
}

// The range excludes its end, so levels 0 to 59 are run. It also covers the LevelTable tests
// defined further down, because GoogleTest expands parameterised tests when the program starts.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTable, ::testing::Range(0, kLevels));

TEST(LevelTutorial, TeachesWithEggsAndUsesItsStopHeights) {
    const Table t = readTable(0);
    ASSERT_TRUE(t.opened);
    // Also makes the indexing of rows 0 and 1 below valid.
    ASSERT_GE(t.rows.size(), 4u) << "the special boss lesson starts at wave 3";
    for (const Row& row : t.rows) {
        ASSERT_EQ(row.lists.size(), static_cast<size_t>(kColumns));
        for (int type : row.lists[kTypes]) EXPECT_EQ(type, 0);
    }
    // wave 0 stops inside the shooting spotlight's reach around (240, 526)
    for (size_t i = 0; i < t.rows[0].lists[kStopX].size(); ++i) {
        // The tolerance is inclusive: x may run from 200 to 280 and, on the next line, y from 486
        // to 566.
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
    // A level whose file did not open has no rows and counts as zero waves and zero monsters.
    s.waves = static_cast<int>(t.rows.size());
    for (const Row& row : t.rows)
        if (row.lists.size() > kCount && !row.lists[kCount].empty()) s.monsters += row.lists[kCount][0];
    return s;
}

TEST(LevelProgression, WavesGrowAndTheLastLevelsHoldMoreMonstersThanTheFirst) {
    // compared over blocks of ten levels
    int lastWaves = 0, first = 0, last = 0;
    for (int block = 0; block < kLevels / 10; ++block) {
        int waves = 0;
        for (int level = block * 10; level < block * 10 + 10; ++level) waves += sizeOf(level).waves;
        // Equal neighbours are allowed and needed: the plan in WaveCountFollowsThePlan adds up to
        // 41, 50, 58, 60, 70 and 70 waves for the six blocks.
        EXPECT_GE(waves, lastWaves) << "block " << block;
        lastWaves = waves;
    }
    for (int level = 0; level < 20; ++level) first += sizeOf(level).monsters;
    for (int level = kLevels - 20; level < kLevels; ++level) last += sizeOf(level).monsters;
    EXPECT_GT(last, first);
}

/// The waves of a level as sets of types.
std::vector<std::set<int>> waveTypes(int level) {
    // Sets drop repeats within a wave, so 0|0|4 becomes 0 and 4, and a pair of types is later
    // counted once per wave.
    std::vector<std::set<int>> out;
    // The loop binds to a member of the temporary Table, which keeps the table alive until the
    // loop ends. Fetching the rows through a function that returns a reference would not give that
    // guarantee before C++23.
    for (const Row& row : readTable(level).rows)
        if (row.lists.size() > kTypes) out.emplace_back(row.lists[kTypes].begin(), row.lists[kTypes].end());
    return out;
}

// One past 35, the highest entry of kFirstLevel: from here on no new type is left to introduce,
// and new pairs take over.
constexpr int kMixesFrom = 36;

bool isChief(int type) { return type % 4 == 3; }

TEST(LevelProgression, ANewTypeIsFeaturedInTwoWavesOfItsNoticeLevelAChiefInOne) {
    for (int type = 0; type < 20; ++type) {
        const int level = kFirstLevel[type];
        if (level == 0) continue; // the tutorial teaches with eggs alone
        const Table t = readTable(level);
        int waves = 0, alone = 0;
        for (const Row& row : t.rows) {
            ASSERT_GT(row.lists.size(), size_t(kTypes));
            const auto n = std::count(row.lists[kTypes].begin(), row.lists[kTypes].end(), type);
            waves += n > 0 ? 1 : 0;
            // Counts waves holding exactly one monster of this type; other types may stand beside
            // it.
            alone += n == 1 ? 1 : 0;
        }
        EXPECT_EQ(waves, isChief(type) ? 1 : 2) << "type " << type << " in level index " << level;
        EXPECT_GE(alone, 1) << "type " << type << " shows once among others in one of its waves";
    }
}

TEST(LevelProgression, AChiefAloneInItsNoticeWaveCrossesTheField) {
    for (int type = 3; type < 20; type += 4) {
        const Table t = readTable(kFirstLevel[type]);
        for (const Row& row : t.rows) {
            // kStopX is the highest column used here, so this check covers kStartX and kTypes too.
            ASSERT_GT(row.lists.size(), size_t(kStopX));
            const auto& types = row.lists[kTypes];
            if (std::find(types.begin(), types.end(), type) == types.end()) continue;
            // Being the sole entry puts the chief at index 0, which the two checks below rely on.
            // Together they demand a sideways walk of at least 190 points.
            ASSERT_EQ(types.size(), 1u) << "type " << type << " is not alone in its wave";
            EXPECT_GE(row.lists[kStartX][0], 330) << "type " << type;
            EXPECT_LE(row.lists[kStopX][0], 140) << "type " << type;
        }
    }
}

TEST(LevelProgression, FromLevelIndex36EachLevelFeaturesAMixNeverSeenBefore) {
    std::set<std::pair<int, int>> seen; // pairs of types that shared a wave before
    for (int level = 0; level < kLevels; ++level) {
        const auto waves = waveTypes(level);
        // Number of this level's waves in which a pair meets, stored with the smaller type first.
        // Waves of {0, 4} and {0, 4, 9} give 2 for (0, 4) and 1 for (0, 9) and (4, 9).
        std::map<std::pair<int, int>, int> together;
        for (const auto& w : waves)
            for (int a : w)
                for (int b : w)
                    if (a < b) ++together[{a, b}];
        if (level >= kMixesFrom) {
            bool mix = false;
            for (const auto& [pair, count] : together) mix = mix || (count >= 2 && !seen.count(pair));
            EXPECT_TRUE(mix) << "level index " << level
                             << ": no two types share two of its waves for the first time";
        }
        // Runs after the check, so a level's own pairs do not count against it, and also below
        // level 36, so early pairs are known. A single shared wave is enough to make a pair old.
        for (const auto& [pair, count] : together) seen.insert(pair);
    }
}

TEST(LevelProgression, NoStretchOfMoreThanSixLevelsWithoutANewTypeOrMix) {
    int last = 0;
    for (int level = 1; level < kLevels; ++level) {
        // Levels from 36 on count as fresh without opening their files, because the preceding test
        // requires a new mix in each of them.
        bool fresh = level >= kMixesFrom;
        for (int type = 0; type < 20; ++type) fresh = fresh || kFirstLevel[type] == level;
        if (fresh) last = level;
        EXPECT_LE(level - last, 6) << "level index " << level;
    }
}

TEST_P(LevelTable, TheChiefsNoBasicFruitStopsInTimeShowOnlyAtTheirNoticeLevel) {
    // The octopus chief's rage run, the worm chief's dives and the wizard king's rebirth
    // outlast what the drops buy: they are met in their notice wave and not again.
    const int level = GetParam();
    // These types may still return as guards: guardType gives 11 at level 53, 15 at level 56 and
    // 19 at level 59. That is why the condition below looks at the boss flag.
    for (int type : {11, 15, 19}) {
        if (level == kFirstLevel[type]) continue;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const auto& types = table.rows[r].lists[kTypes];
            const auto& boss = table.rows[r].lists[kBoss];
            for (size_t i = 0; i < types.size(); ++i)
                EXPECT_FALSE(types[i] == type && (i >= boss.size() || boss[i] == 0))
                    << "type " << type << " in wave " << r << " away from its notice level";
        }
    }
}

TEST_P(LevelTable, AGuardHasNeitherASummonerNorARangedAttackerBesideIt) {
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& types = table.rows[r].lists[kTypes];
        const auto& boss = table.rows[r].lists[kBoss];
        if (std::find(boss.begin(), boss.end(), 1) == boss.end()) continue;
        for (size_t i = 0; i < types.size() && i < boss.size(); ++i) {
            // The guard itself is exempt, since guardType may well pick a summoner, as with type 2
            // at level 32.
            if (boss[i] == 1) continue;
            const int type = types[i];
            // The same two groups have raised stop heights in defaultStopY: 490 for the types with
            // remainder 2, and 430 for 9, 13 and 17.
            EXPECT_FALSE(type % 4 == 2 || type == 9 || type == 13 || type == 17)
                << "type " << type << " beside the guard in wave " << r;
        }
    }
}

TEST_P(LevelTable, WavesKeepAFewSummonersAndRangedAttackers) {
    const int level = GetParam();
    for (size_t r = 0; r < table.rows.size(); ++r) {
        int summoners = 0, ranged = 0;
        for (int type : table.rows[r].lists[kTypes]) {
            summoners += (type % 4 == 2) ? 1 : 0;
            ranged += (type == 9 || type == 13 || type == 17) ? 1 : 0;
        }
        EXPECT_LE(summoners, level < 40 ? 1 : 2) << "wave " << r;
        // Integer division raises the limit in steps: 2 up to level 19, 3 up to level 39 and 4
        // from level 40.
        EXPECT_LE(ranged, 2 + level / 20) << "wave " << r;
    }
}

TEST_P(LevelTable, WaveCountFollowsThePlan) {
    const int level = GetParam();
    // The conditions are tried in order, so level 0 has to come first or it would get the four
    // waves of levels 1 to 9. Levels 10 to 21 have five, 22 to 39 six and the rest seven.
    const size_t waves = level == 0 ? 5 : level < 10 ? 4 : level < 22 ? 5 : level < 40 ? 6 : 7;
    EXPECT_EQ(table.rows.size(), waves);
}

} // namespace
