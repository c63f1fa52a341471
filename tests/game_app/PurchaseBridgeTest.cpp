/*
 * Follows a purchase from Helper::payWithItemID through the recording host and back into
 * PurchaseBridge, which credits the profile and tells the receiver registered for the current
 * scene. A posted answer takes effect only at the next step(), so each test asks, posts, steps and
 * then checks. Crediting depends on a matching pending request, which is why the tests ask for an
 * item before they answer for it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFixture.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "app/PurchaseBridge.h"
#include "engine/scene/Director.h"

namespace {
struct Holdings {
    int coins, gems, frozen, killall, lives;
};
// Reads the lives through lifedesc with a change of 0, which leaves the stock as it is.
Holdings holdings() {
    return {Helper::getCoinNum(), Helper::getGemNum(), Helper::getFrozenNum(), Helper::getKillallNum(),
            Helper::lifedesc(0)};
}

struct CreditCase {
    int item;
    Holdings gain;
};
} // namespace

class PurchaseCredit : public AppFixture, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(PurchaseCredit, SuccessfulAnswerAddsExactlyTheItemsGoods) {
    const auto& c = GetParam();
    // Compares differences, since the first-run profile already holds some goods, such as one
    // frozen prop.
    Holdings before = holdings();
    Helper::payWithItemID(nullptr, c.item, 0, 0, false);
    host.postAnswer(1, c.item);
    step();
    Holdings after = holdings();
    EXPECT_EQ(after.coins - before.coins, c.gain.coins);
    EXPECT_EQ(after.gems - before.gems, c.gain.gems);
    EXPECT_EQ(after.frozen - before.frozen, c.gain.frozen);
    EXPECT_EQ(after.killall - before.killall, c.gain.killall);
    EXPECT_EQ(after.lives - before.lives, c.gain.lives);
}

// Item codes are character values, so the plain number 8 is an unknown code while '8' is a pack of
// three frozen and three killall props. Each case lists the gain in the order coins, gems, frozen,
// killall, lives.
INSTANTIATE_TEST_SUITE_P(
    Items, PurchaseCredit,
    ::testing::Values(CreditCase{'4', {0, 0, 0, 0, 5}}, CreditCase{'5', {800, 0, 0, 0, 0}},
                      CreditCase{'6', {0, 80, 0, 0, 0}}, CreditCase{'7', {0, 0, 6, 6, 0}},
                      CreditCase{'8', {0, 0, 3, 3, 0}}, CreditCase{'9', {600, 60, 3, 3, 5}},
                      CreditCase{':', {500, 50, 0, 0, 5}}, CreditCase{';', {300, 30, 2, 2, 5}},
                      CreditCase{'Z', {20, 2, 1, 1, 1}},
                      // notices and unknown codes never credit, even on success
                      CreditCase{'P', {0, 0, 0, 0, 0}}, CreditCase{'Q', {0, 0, 0, 0, 0}},
                      CreditCase{8, {0, 0, 0, 0, 0}}, CreditCase{0, {0, 0, 0, 0, 0}},
                      CreditCase{255, {0, 0, 0, 0, 0}}, CreditCase{-3, {0, 0, 0, 0, 0}}));

// The failed answer closes the one request for '5', so the later success finds nothing pending.
// The receiver is therefore called once, with success 0, and the coins stay as they were.
TEST_F(AppFixture, FailedAnswerCreditsNothingButReachesTheReceiver) {
    currentScene = 3;
    int calls = 0, seenSuccess = -1;
    PurchaseBridge::getInstance().setReceiver(3, [&](int success, int) {
        ++calls;
        seenSuccess = success;
    });
    int coins = Helper::getCoinNum();
    Helper::payWithItemID(nullptr, '5', 0, 0, false);
    host.postAnswer(0, '5');
    host.postAnswer(1, '5'); // the request was answered already
    step();
    EXPECT_EQ(Helper::getCoinNum(), coins);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenSuccess, 0);
}

TEST_F(AppFixture, AnswersGoToTheScreenOnTopOnly) {
    int battle = 0, map = 0;
    PurchaseBridge::getInstance().setReceiver(2, [&](int, int) { ++battle; });
    PurchaseBridge::getInstance().setReceiver(3, [&](int, int) { ++map; });
    currentScene = 1; // main menu: credited, nobody told
    // Asks twice because each answer uses up one request: the first is answered in scene 1, where
    // no receiver is registered, and the second in scene 2. The first alone brings the gems to 80.
    Helper::payWithItemID(nullptr, '6', 0, 0, false);
    Helper::payWithItemID(nullptr, '6', 0, 0, false);
    host.postAnswer(1, '6');
    step();
    EXPECT_EQ(Helper::getGemNum(), 80);
    EXPECT_EQ(battle + map, 0);
    currentScene = 2;
    host.postAnswer(1, '6');
    step();
    EXPECT_EQ(battle, 1);
    EXPECT_EQ(map, 0);
}

TEST_F(AppFixture, RequestReachesTheHostAndPausesOnlyWhenAsked) {
    Helper::payWithItemID(nullptr, 'P', 7, 0, false);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    Helper::payWithItemID(nullptr, '8', 0, 0, true);
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(host.requests[0].item, 'P');
    EXPECT_EQ(host.requests[0].a, 7);
    EXPECT_EQ(host.requests[1].item, '8');
}

// Two pausing requests are open. The 'P' answer closes neither and the failed '6' still leaves '7'
// open, so both give false; the answer for '7' closes the last one and gives true. The repeated
// '7' adds no entry.
TEST_F(AppFixture, OnlyTheAnswerClosingTheLastPausingRequestMayResume) {
    currentScene = 2;
    std::vector<bool> mayResume;
    PurchaseBridge::getInstance().setReceiver(
        2, [&](int, int) { mayResume.push_back(PurchaseBridge::getInstance().answerMayResume()); });
    Helper::payWithItemID(nullptr, '6', 0, 0, true);
    Helper::payWithItemID(nullptr, '7', 0, 0, true);
    host.postAnswer(1, 'P'); // an echoed notice closes nothing
    host.postAnswer(0, '6');
    host.postAnswer(1, '7');
    host.postAnswer(1, '7'); // a duplicate late answer reaches nobody
    step();
    EXPECT_EQ(mayResume, (std::vector<bool>{false, false, true}));
}

// The host refuses the request, yet the failure must not reach the receiver from inside
// payWithItemID: answers is still empty until step() runs. That step also has to work while the
// director is paused, or the game could never resume.
TEST_F(AppFixture, UndeliverableRequestIsAnsweredWithAFailureOnTheNextStep) {
    host.deliverable = false;
    currentScene = 2;
    std::vector<std::pair<int, int>> answers;
    PurchaseBridge::getInstance().setReceiver(2, [&](int s, int item) {
        answers.emplace_back(s, item);
        if (PurchaseBridge::getInstance().answerMayResume()) eng::Director::getInstance()->resume();
    });
    Helper::payWithItemID(nullptr, '8', 0, 0, true);
    EXPECT_TRUE(answers.empty());
    step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(0, int('8')));
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
}

TEST_F(AppFixture, OnlyAPendingRequestIsCreditedAndEachOnce) {
    currentScene = 3;
    int told = 0;
    PurchaseBridge::getInstance().setReceiver(3, [&](int, int) { ++told; });
    const int coins = Helper::getCoinNum();
    host.postAnswer(1, '9'); // never asked
    step();
    EXPECT_EQ(Helper::getCoinNum(), coins);
    EXPECT_EQ(told, 0);
    Helper::payWithItemID(nullptr, '9', 0, 0, false);
    Helper::payWithItemID(nullptr, '5', 0, 0, false);
    EXPECT_EQ(PurchaseBridge::pendingRequests('9'), 1);
    host.postAnswer(1, '9');
    host.postAnswer(1, '9'); // a store library replaying its callback
    host.postAnswer(1, '6'); // another item than the one asked
    step();
    EXPECT_EQ(Helper::getCoinNum(), coins + 600);
    EXPECT_EQ(Helper::getGemNum(), 60);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(PurchaseBridge::pendingRequests('9'), 0);
    EXPECT_EQ(PurchaseBridge::pendingRequests('5'), 1);
    // The three lines come from the '9' that was never asked for, the replayed '9' and the '6'.
    // The request for '5' is untouched by them and stays pending.
    EXPECT_EQ(
        std::count_if(logLines.begin(), logLines.end(),
                      [](const std::string& l) { return l.find("no request pending") != std::string::npos; }),
        3);
}

TEST_F(AppFixture, APendingRequestOutlivesARestartAndIsCreditedOnce) {
    Helper::payWithItemID(nullptr, '5', 0, 0, false);
    // Resetting the bridge must not forget the open request. The first answer then credits 800
    // coins and the second finds nothing left to close.
    PurchaseBridge::getInstance().reset(); // the game killed and started again
    const int coins = Helper::getCoinNum();
    host.postAnswer(1, '5');
    host.postAnswer(1, '5');
    step();
    EXPECT_EQ(Helper::getCoinNum(), coins + 800);
}
