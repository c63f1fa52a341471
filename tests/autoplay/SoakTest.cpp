#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole campaign in this build (the sanitizer build under scripts/test): no
// sanitizer report, and memory that stays flat from level to level. Only in the long
// form (VORELUND_LONG=1): it takes minutes.
//
// Between levels (the last battle gone) the bytes in use must not grow: anything kept
// from one level to the next shows there. Resident memory is a coarser check: it also
// holds what the allocator keeps and the pictures of the level just played, which grow
// with the later levels' monsters.
TEST(CampaignSoak, SixtyLevelsWithoutReportsAndWithFlatMemory) {
    const char* longRun = std::getenv("VORELUND_LONG");
    if (!longRun || std::string(longRun) != "1") GTEST_SKIP() << "long form only (scripts/test --long)";
    const std::string cmd = std::string(VORELUND_AUTOPLAY_EXE) + " --levels 1-60 --tries 3 --memory 2>&1";
    std::string out;
    int status = -1;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[1024];
        while (std::fgets(buf, sizeof buf, p)) {
            out += buf;
            std::fputs(buf, stdout); // the table with RSS per level goes to the log
        }
        status = pclose(p);
    }
    ASSERT_NE(status, -1);
    EXPECT_EQ(out.find("AddressSanitizer"), std::string::npos);
    EXPECT_EQ(out.find("LeakSanitizer"), std::string::npos);
    EXPECT_EQ(out.find("runtime error"), std::string::npos);
    ASSERT_NE(out.find("state hash "), std::string::npos) << "the run did not finish";
    std::vector<long> rss;
    std::map<int, long> heapBetween; // level -> KiB in use before its first try
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.size() > 13 && std::isdigit(static_cast<unsigned char>(w[0][0])))
            rss.push_back(std::atol(w[12].c_str()));
        if (w.size() > 6 && w[0] == "#" && w[1] == "between" && w[5] == "heap_kb")
            heapBetween.emplace(std::atoi(w[2].c_str()), std::atol(w[6].c_str()));
    }
    ASSERT_EQ(rss.size(), 60u);
    ASSERT_EQ(heapBetween.size(), 60u);
    // From level 10 on (the bounded records are full by then) within 2 MB.
    for (int level = 11; level <= 60; ++level)
        EXPECT_LE(heapBetween[level], heapBetween[10] + 2 * 1024) << "before level " << level;
    // Resident memory after level 60 within 20 % (and 16 MB) of the level 10 figure.
    EXPECT_LE(rss[59], rss[9] + std::max(rss[9] / 5, 16L * 1024)) << "level 10: " << rss[9] << " KiB";
}

} // namespace
