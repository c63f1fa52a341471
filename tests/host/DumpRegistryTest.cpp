/*
 * Checks a static registry of callbacks that together build one JSON dump. A callback is added
 * under a section name and runs when collect() is called, so the dump shows the state of that
 * moment. The handle returned by add() takes the callback out again.
 */
#include <gtest/gtest.h>

#include "engine/platform/DumpRegistry.h"

namespace eng {
namespace {

// The registry is shared by the whole process, so it is emptied on both sides of a test.
struct DumpRegistryTest : ::testing::Test {
    void SetUp() override { DumpRegistry::clear(); }
    void TearDown() override { DumpRegistry::clear(); }
};

TEST_F(DumpRegistryTest, SectionsAreEvaluatedAtCollectTime) {
    int value = 1;
    DumpRegistry::add("battle", [&] { return nlohmann::json{{"wave", value}}; });
    value = 3;
    nlohmann::json out = DumpRegistry::collect();
    EXPECT_EQ(out["battle"]["wave"], 3);
}

TEST_F(DumpRegistryTest, ContributorsToOneSectionMergeInOrder) {
    DumpRegistry::add("globals", [] {
        return nlohmann::json{{"designSize", {480, 720}}, {"whichScene", 0}};
    });
    // Object results merge by key: the later whichScene replaces the first one, while designSize
    // stays.
    DumpRegistry::add("globals", [] { return nlohmann::json{{"whichScene", 3}, {"firstIn", true}}; });
    DumpRegistry::add("log", [] { return nlohmann::json::array({"a", "b"}); });
    nlohmann::json out = DumpRegistry::collect();
    EXPECT_EQ(out["globals"]["whichScene"], 3);
    EXPECT_EQ(out["globals"]["firstIn"], true);
    EXPECT_EQ(out["globals"]["designSize"][1], 720);
    EXPECT_EQ(out["log"].size(), 2u);
}

TEST_F(DumpRegistryTest, RemovedContributorIsGone) {
    int h = DumpRegistry::add("battle", [] { return nlohmann::json{{"x", 1}}; });
    DumpRegistry::add("scene", [] { return nlohmann::json::object(); });
    DumpRegistry::remove(h);
    nlohmann::json out = DumpRegistry::collect();
    EXPECT_FALSE(out.contains("battle"));
    EXPECT_TRUE(out.contains("scene"));
}

TEST_F(DumpRegistryTest, ProviderMayRemoveItselfWhileCollecting) {
    int h = 0;
    // The lambda captures h by reference because the handle is known only after add() returns. By
    // the time it is collected, h holds the real value.
    h = DumpRegistry::add("once", [&] {
        DumpRegistry::remove(h);
        return nlohmann::json(1);
    });
    EXPECT_EQ(DumpRegistry::collect()["once"], 1);
    EXPECT_FALSE(DumpRegistry::collect().contains("once"));
}

} // namespace
} // namespace eng
