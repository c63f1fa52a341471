#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string runCampaign(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + VORELUND_AUTOPLAY_EXE + " " + args + " 2>/dev/null";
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

std::string stateHash(const std::string& table) {
    const size_t at = table.find("state hash ");
    return at == std::string::npos ? std::string() : table.substr(at + 11, 16);
}

// The final state hashes of fixed campaigns: earned upgrades, none (the basic fruit's
// long fights) and every upgrade (every fruit skill, most monster abilities). A change of
// the game's behaviour, the bot's or these levels' tables changes them: when the change is
// meant, put the new values here in the same commit (CONTRIBUTING.md, "The golden hash").
struct Golden {
    const char* args;
    const char* hash;
};
constexpr Golden kGolden[] = {
    {"--levels 2-3 --seed 11", "34004eb8f3f0b247"},
    {"--levels 1-10 --tries 3 --upgrades none --seed 1", "5b6baf63b5a25300"},
    {"--levels 25-27 --upgrades full --seed 3", "f91fdf0e7e8924d9"},
};

TEST(CampaignDeterminism, FixedCampaignsGiveTheGoldenStateHashes) {
    for (const Golden& g : kGolden) {
        const std::string table = runCampaign(g.args);
        EXPECT_EQ(stateHash(table), g.hash) << "vorelund_autoplay " << g.args << "\n" << table;
    }
}

// Nodes from the pool (AddressSanitizer builds use the global heap unless asked) play the
// same campaign.
TEST(CampaignDeterminism, PooledNodesGiveTheSameGoldenStateHash) {
    const Golden& g = kGolden[0];
    const std::string table = runCampaign(g.args, "VORELUND_NODE_POOL=1 ");
    EXPECT_EQ(stateHash(table), g.hash) << "VORELUND_NODE_POOL=1 vorelund_autoplay " << g.args << "\n"
                                        << table;
}

TEST(CampaignDeterminism, TheSameSeedGivesTheSameTableAndFinalStateHash) {
    const std::string a = runCampaign("--levels 2-3 --seed 11");
    const std::string b = runCampaign("--levels 2-3 --seed 11");
    ASSERT_NE(a.find("state hash "), std::string::npos) << a;
    EXPECT_EQ(withoutTimes(a), withoutTimes(b));
    EXPECT_EQ(a.substr(a.find("state hash ")), b.substr(b.find("state hash ")));
}

} // namespace
