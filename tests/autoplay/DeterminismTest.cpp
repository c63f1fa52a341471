#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string runCampaign(const std::string& args) {
    const std::string cmd = std::string(VORELUND_AUTOPLAY_EXE) + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

/// Every line without the wall-clock and memory columns (wall_ms, rss_kb, peak_kb).
std::string withoutTimes(const std::string& table) {
    std::istringstream lines(table);
    std::string line, out;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string w;
        for (int col = 0; words >> w; ++col) {
            if (col < 11 || col > 13) out += w + " ";
        }
        out += "\n";
    }
    return out;
}

TEST(CampaignDeterminism, TheSameSeedGivesTheSameTableAndFinalStateHash) {
    const std::string a = runCampaign("--levels 2-3 --seed 11");
    const std::string b = runCampaign("--levels 2-3 --seed 11");
    ASSERT_NE(a.find("state hash "), std::string::npos) << a;
    EXPECT_EQ(withoutTimes(a), withoutTimes(b));
    EXPECT_EQ(a.substr(a.find("state hash ")), b.substr(b.find("state hash ")));
}

} // namespace
