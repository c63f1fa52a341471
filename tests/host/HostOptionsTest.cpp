/*
 * Checks that command-line arguments turn into HostOptions. HostOptions::parse() fills the options
 * and returns true, or returns false with a message in the error string. The arguments are passed
 * without the program name.
 */
#include <gtest/gtest.h>

#include "hosts/desktop/HostOptions.h"

namespace host {
namespace {

// A failed parse is reported with its message, but the options are still returned so that the
// caller's checks go on.
HostOptions parseOk(std::vector<std::string> args) {
    HostOptions o;
    std::string error;
    EXPECT_TRUE(HostOptions::parse(args, o, error)) << error;
    return o;
}

TEST(HostOptionsTest, DefaultsAndEveryOption) {
    HostOptions d = parseOk({});
    EXPECT_EQ(d.width, 480);
    EXPECT_EQ(d.height, 720);
    EXPECT_FALSE(d.headless);
    EXPECT_EQ(d.purchases, PurchasePolicy::Manual);

    HostOptions o = parseOk({"--size", "1080x1920", "--data", "/tmp/d", "--assets", "/a", "--seed", "42",
                             "--time", "1700000000", "--level", "12", "--purchases", "accept", "--headless",
                             "--script", "s.txt", "--demo"});
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetDir, "/a");
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.time, 1700000000);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.purchases, PurchasePolicy::Accept);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_TRUE(o.demo);
}

// The headless flag is not passed here, so it must follow from --no-render.
TEST(HostOptionsTest, NoRenderImpliesHeadless) {
    HostOptions o = parseOk({"--no-render", "--script", "x"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.noRender);
}

TEST(HostOptionsTest, BadArgumentsAreRejected) {
    // Covers missing values, malformed or out-of-range numbers and an unknown option. "0x10" reads
    // as a width of 0. A lone --headless is refused, though the tests above accept it together
    // with a script.
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "480"}, {"--size", "0x10"},       {"--size", "axb"}, {"--seed"},     {"--seed", "x"},
        {"--level", "-1"}, {"--purchases", "maybe"}, {"--frobnicate"},  {"--headless"},
    };
    for (const auto& args : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(HostOptions::parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace host
