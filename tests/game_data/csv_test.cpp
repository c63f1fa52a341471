/*
 * Tests the level table reader from its string helpers up to whole files. The helper tests fix how
 * text is split and turned into integers, and the CsvTest cases write real files into a temporary
 * resource tree and read them back through swCsvMgr. There the checks cover line splitting,
 * padding of broken rows, duplicate keys and the log lines. The returned table should be inspected
 * before the next load, since loading another file empties the previous table.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CsvManager/StringHelpers.h"
#include "CsvManager/swCsvMgr.h"
#include "ProfileFixture.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;
using Pieces = std::vector<std::string>;
using Ints = std::vector<int>;

// Empty pieces at the start or in the middle are kept, but one after the last delimiter is
// dropped: "1|2|" gives two pieces and "" gives none. SplitString differs on both points.
TEST(tokenizeStr, PiecesBetweenDelimiters) {
    struct Case {
        std::string text, delim;
        Pieces want;
    } cases[] = {
        {"0|0", "|", {"0", "0"}},
        {"", "|", {}},
        {"1||2", "|", {"1", "", "2"}},
        {"1|2|", "|", {"1", "2"}},
        {"|1", "|", {"", "1"}},
        {"5", "|", {"5"}},
        {"4|0, 8|0, 12|0, 16|0", ",", {"4|0", " 8|0", " 12|0", " 16|0"}},
        {"a::b::", "::", {"a", "b"}},
        {"a:b", "", {"a:b"}}, // an empty delimiter must not loop
        {"", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swCsvMgr::tokenizeStr(c.text, c.delim), c.want) << '"' << c.text << '"';
}

TEST(SplitString, KeepsEmptyPiecesEvenAtTheEnd) {
    struct Case {
        std::string text;
        Pieces want;
    } cases[] = {
        {"", {""}}, {"3|4|", {"3", "4", ""}}, {"|", {"", ""}}, {"1||2", {"1", "", "2"}}, {"7", {"7"}},
    };
    // Starts with an old element to prove that each call replaces the output and doesn't append to
    // it.
    Pieces out{"stale"};
    for (const auto& c : cases) {
        SplitString(c.text, '|', out);
        EXPECT_EQ(out, c.want) << '"' << c.text << '"';
    }
}

// Leading blanks and one sign are accepted, then digits are read up to the first other character,
// so "12ab3" gives 12. A sign must be followed directly by a digit, which makes "- 3" zero. Values
// out of range stop at the type's limit and don't wrap.
TEST(StringToInt, LenientRule) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {
        {"42", 42},
        {"  17", 17},
        {"\t-5x", -5},
        {"+8", 8},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"12ab3", 12},
        {" 8|0", 8},
        {"- 3", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"007", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(StringToInt(c.text), c.want) << '"' << c.text << '"';
    EXPECT_EQ(StringToLongLong("-1"), -1);
    EXPECT_EQ(StringToLongLong("1798761570"), 1798761570LL);
    EXPECT_EQ(StringToLongLong("-99999999999999999999999"), LLONG_MIN);
    EXPECT_EQ(StringToLongLong("99999999999999999999999"), LLONG_MAX);
}

// One integer per piece keeps positions aligned: the empty piece after the last delimiter in
// "3|4|" and the unreadable "x" both become 0. Empty text still counts as one piece.
TEST(StringToIntVec, ReplacesTheOutputWithOneIntegerPerPiece) {
    Ints out{9, 9, 9, 9};
    StringToIntVec("3|4|", '|', out);
    EXPECT_EQ(out, (Ints{3, 4, 0}));
    StringToIntVec("", '|', out);
    EXPECT_EQ(out, (Ints{0}));
    StringToIntVec("1| 2|x|-3", '|', out);
    EXPECT_EQ(out, (Ints{1, 2, 0, -3}));
}

namespace {
// The reader skips two lines before the data, so both headers are needed or the first wave would
// be lost.
const char* kHeader = "wave,a,b,types,r,count,delays,sx,sy,ex,ey,rc,boss\nheader two\n";

class CsvTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        root = fs::temp_directory_path() / ("vorelund-csv-" + std::to_string(getpid()));
        fs::create_directories(root / "hd_yingyu/cn/csv");
        eng::FileUtils::getInstance()->setResourceRoot(root.string());
        eng::FileUtils::getInstance()->setSearchPaths({"hd_yingyu/cn"});
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->reset();
        fs::remove_all(root);
        ProfileFixture::TearDown();
    }
    CsvLevel* load(const std::string& name, const std::string& bytes) {
        // Binary mode keeps CR and NUL bytes exactly as given. The temporary stream closes at the
        // end of this statement, so the file is complete before getCsv opens it.
        std::ofstream(root / "hd_yingyu/cn/csv" / (name + ".csv"), std::ios::binary) << bytes;
        // Clearing here means a test counts only the lines logged by this load.
        logLines.clear();
        return swCsvMgr::getInst()->getCsv(name, 0);
    }
    fs::path root;
};
} // namespace

TEST_F(CsvTest, ParsesEveryColumnOfARow) {
    CsvLevel* t = load("csvlevel0", std::string(kHeader) +
                                        "0,7,8,1|4,9|9,2,0|3,100|200,900|910,120|300,250|250,5|5,0|1\n");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetAll().size(), 1u);
    const csvlevel_s* r = t->GetByID(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->reserved_a, 7);
    EXPECT_EQ(r->reserved_b, 8);
    EXPECT_EQ(r->monster_types, (Ints{1, 4}));
    EXPECT_EQ(r->reserved_list, (Ints{9, 9}));
    EXPECT_EQ(r->monster_count, 2);
    EXPECT_EQ(r->show_delays, (Ints{0, 3}));
    EXPECT_EQ(r->start_x, (Ints{100, 200}));
    EXPECT_EQ(r->start_y, (Ints{900, 910}));
    EXPECT_EQ(r->stop_x, (Ints{120, 300}));
    EXPECT_EQ(r->stop_y, (Ints{250, 250}));
    EXPECT_EQ(r->reserved_c, (Ints{5, 5}));
    EXPECT_EQ(r->boss_flags, (Ints{0, 1}));
    EXPECT_EQ(t->GetByID(1), nullptr);
    EXPECT_FALSE(t->fileMissing());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(CsvTest, LineEndingsAndTerminators) {
    const std::string row0 = "0,0,0,1,0,1,0,1,1,1,1,0,0";
    const std::string row1 = "1,0,0,2,0,1,0,1,1,1,1,0,0";
    const std::string h = kHeader;
    struct Case {
        const char* what;
        std::string bytes;
        size_t waves;
    } cases[] = {
        {"plain", h + row0 + "\n" + row1 + "\n", 2},
        {"CRLF", "h1\r\nh2\r\n" + row0 + "\r\n" + row1 + "\r\n", 2},
        {"no final newline", h + row0 + "\n" + row1, 2},
        {"blank and CR-only lines", h + "\n" + row0 + "\n   \n\r\n" + row1 + "\n\n", 2},
        {"NUL stops reading", h + row0 + "\n" + std::string(1, '\0') + row1 + "\n", 1},
        {"NUL inside a line", h + row0 + "\n1,0,0,2" + std::string(1, '\0') + ",0,1\n", 2},
    };
    for (const auto& c : cases) {
        CsvLevel* t = load("lines", c.bytes);
        ASSERT_EQ(t->GetAll().size(), c.waves) << c.what;
        ASSERT_NE(t->GetByID(0), nullptr) << c.what;
        EXPECT_EQ(t->GetByID(0)->monster_types, (Ints{1})) << c.what;
        if (c.waves > 1) { EXPECT_EQ(t->GetByID(1)->monster_types, (Ints{2})) << c.what; }
    }
}

// A file with headers but no rows is valid and silent, unlike a missing or zero-byte one, which
// sets fileMissing and logs.
TEST_F(CsvTest, HeadersOnlyGivesNoWavesAndNoLog) {
    CsvLevel* t = load("empty_rows", kHeader);
    EXPECT_TRUE(t->GetAll().empty());
    EXPECT_FALSE(t->fileMissing());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(CsvTest, LongLinesSplitAt1023BytesWithoutAPhantomRow) {
    // A line of exactly 1023 bytes whose "\n" must not produce an all-zero row with key 0,
    // which would displace the real wave 0 that comes later.
    std::string row5 = "5,0,0,3,0,1,0,1,1,1,1,0,0,";
    // The fill lands in a fourteenth field, behind the 13 that are used, so wave 5 still parses
    // normally.
    row5 += std::string(1023 - row5.size(), '9');
    ASSERT_EQ(row5.size(), 1023u);
    std::string row0 = "0,0,0,4,0,1,0,1,1,1,1,0,0";
    CsvLevel* t = load("long", kHeader + row5 + "\n" + row0 + "\n");
    ASSERT_EQ(t->GetAll().size(), 2u);
    EXPECT_EQ(t->GetByID(0)->monster_types, (Ints{4}));
    EXPECT_EQ(t->GetByID(5)->monster_types, (Ints{3}));

    // A longer line still splits: the remainder is read as a line of its own.
    std::string row7 = "7,0,0,1,0,1,0,1,1,1,1,0,0," + std::string(1023, '1');
    row7 += ",x\n"; // piece two starts with the remaining '1's and parses as its own row
    t = load("longer", kHeader + row7 + row0 + "\n");
    EXPECT_NE(t->GetByID(7), nullptr);
    EXPECT_NE(t->GetByID(0), nullptr);
    EXPECT_EQ(t->GetAll().size(), 3u);
}

// The second row for wave 2 is dropped with one log line, so the types stay {8} and not {9}. Waves
// are found by key, whatever their order in the file.
TEST_F(CsvTest, DuplicatesKeepTheFirstRowAndRowsMayComeInAnyOrder) {
    CsvLevel* t = load("dups", std::string(kHeader) + "2,0,0,8,0,1,0,1,1,1,1,0,0\n" +
                                   "0,0,0,5,0,1,0,1,1,1,1,0,0\n" + "2,0,0,9,0,1,0,1,1,1,1,0,0\n");
    ASSERT_EQ(t->GetAll().size(), 2u);
    EXPECT_EQ(t->GetByID(2)->monster_types, (Ints{8}));
    EXPECT_EQ(t->GetByID(0)->monster_types, (Ints{5}));
    EXPECT_EQ(logLines.size(), 1u);
}

// The count is lowered to the shortest list that is indexed by monster. Row 1 asks for 5, but its
// stop_x "1|2" has two entries, so 2 remain; reserved_c has just one and doesn't limit it. A
// negative count becomes 0.
TEST_F(CsvTest, BrokenRowsArePaddedAndCountsLoweredWithOneLogLine) {
    CsvLevel* t =
        load("broken", std::string(kHeader) + "0,0,0,1|2|3,0,3\n" +                  // 6 fields only
                           "1,0,0,1|2|3,0,5,0|0|0,1|2|3,1|2|3,1|2,1|2|3,0,0|0|0\n" + // lists too short
                           "2,0,0,1,0,-4,0,1,1,1,1,0,0\n");                          // negative count
    ASSERT_EQ(t->GetAll().size(), 3u);
    const csvlevel_s* r0 = t->GetByID(0);
    EXPECT_EQ(r0->monster_count, 1); // padded lists hold one 0 each
    EXPECT_EQ(r0->boss_flags, (Ints{0}));
    EXPECT_EQ(r0->stop_y, (Ints{0}));
    EXPECT_EQ(t->GetByID(1)->monster_count, 2);
    EXPECT_EQ(t->GetByID(2)->monster_count, 0);
    // This is the rule that code walking a wave relies on: an index below monster_count exists in
    // each of these seven lists.
    for (const auto& [id, row] : t->GetAll()) {
        size_t n = static_cast<size_t>(row->monster_count);
        for (const auto* list : {&row->monster_types, &row->show_delays, &row->start_x, &row->start_y,
                                 &row->stop_x, &row->stop_y, &row->boss_flags})
            EXPECT_GE(list->size(), n) << "wave " << id;
    }
    // Three bad rows still give a single line, which names the file.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("csv/broken.csv"), std::string::npos);
}

TEST_F(CsvTest, MissingOrEmptyFileLogsTheFailureLine) {
    // Loads a good file first, so an empty result below proves that its rows were cleared and not
    // left over.
    load("csvlevel3", std::string(kHeader) + "0,0,0,1,0,1,0,1,1,1,1,0,0\n");
    struct Case {
        const char* name;
        bool create;
    } cases[] = {{"csvlevel98", false}, {"csvlevel99", true}};
    for (const auto& c : cases) {
        logLines.clear();
        // Calling getCsv directly leaves the file uncreated, while load with "" creates one of
        // zero bytes. Both must end in the same log line.
        CsvLevel* t = c.create ? load(c.name, "") : swCsvMgr::getInst()->getCsv(c.name, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->GetAll().empty()) << c.name; // the previous table was emptied
        EXPECT_TRUE(t->fileMissing());
        ASSERT_EQ(logLines.size(), 1u) << c.name;
        EXPECT_EQ(logLines[0], std::string("swCsvMgr::LoadCsv open file failed : csv/") + c.name + ".csv");
    }
}
