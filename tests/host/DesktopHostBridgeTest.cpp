/*
 * Checks how purchase requests travel through the desktop bridge. A request goes in with send()
 * and is settled either by the policy at once or by answerOldest() later, and its result reaches
 * the answer handler only when drainAnswers() is called. Notices are recorded in the JSON history
 * but are never answered. The Answers helper collects what the handler receives, in order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hosts/desktop/DesktopHostBridge.h"

namespace host {
namespace {

struct Answers {
    std::vector<std::pair<int, int>> got;
    // The handler keeps a pointer to this object, so it must still exist whenever the bridge is
    // drained.
    void attach(DesktopHostBridge& b) {
        b.setAnswerHandler([this](int success, int item) { got.emplace_back(success, item); });
    }
};

TEST(DesktopHostBridgeTest, ManualRequestsWaitAndAnswerOldestFirst) {
    DesktopHostBridge bridge(PurchasePolicy::Manual);
    Answers a;
    a.attach(bridge);
    EXPECT_TRUE(bridge.send({'6', 0, 0}));
    EXPECT_TRUE(bridge.send({'P', 3, 0})); // a notice: never pending
    EXPECT_TRUE(bridge.send({'9', 1, 12}));
    bridge.drainAnswers();
    EXPECT_TRUE(a.got.empty());
    ASSERT_TRUE(bridge.hasPending());
    EXPECT_EQ(bridge.oldestPending().item, '6');
    EXPECT_TRUE(bridge.answerOldest(false));
    EXPECT_TRUE(bridge.answerOldest(true));
    // Both sellable requests are settled by now and the notice does not count, so there is nothing
    // left to answer.
    EXPECT_FALSE(bridge.answerOldest(true));
    EXPECT_TRUE(a.got.empty()); // answers arrive on the next drain, as from the Android export
    bridge.drainAnswers();
    EXPECT_EQ(a.got, (std::vector<std::pair<int, int>>{{0, '6'}, {1, '9'}}));
    nlohmann::json j = bridge.toJson();
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[0]["state"], "declined");
    EXPECT_EQ(j[1]["state"], "notice");
    EXPECT_EQ(j[2]["state"], "accepted");
    EXPECT_EQ(j[2]["b"], 12);
}

TEST(DesktopHostBridgeTest, PoliciesAnswerSellablesButNotNotices) {
    for (auto [policy, success] : {std::pair{PurchasePolicy::Accept, 1}, {PurchasePolicy::Decline, 0}}) {
        DesktopHostBridge bridge(policy);
        Answers a;
        a.attach(bridge);
        bridge.send({'8', 0, 0});
        bridge.send({'Q', 2, 1});
        // This is the number 8, not the character '8' (56). It is not a sellable code, so no
        // answer may come for it.
        bridge.send({8, 0, 0});
        bridge.drainAnswers();
        EXPECT_EQ(a.got, (std::vector<std::pair<int, int>>{{success, '8'}}));
        EXPECT_FALSE(bridge.hasPending());
    }
}

TEST(DesktopHostBridgeTest, DescribesSellableItems) {
    EXPECT_NE(DesktopHostBridge::describe('5').find("800 coins"), std::string::npos);
    EXPECT_NE(DesktopHostBridge::describe('9').find("+5 lives"), std::string::npos);
}

} // namespace
} // namespace host
