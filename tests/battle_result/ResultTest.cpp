// The battle's result: stars, what showGameOver records, the result layer's presentation,
// its buttons and the lives refresh.
#include <string>

#include "ResultFixture.h"
#include "app/Helper.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "store/Store.h"
#include "app/Globals.h"
#include "units/Defence.h"

namespace {
struct StarCase {
    bool won;
    float accuracy, durability;
    int stars;
};

// Searches the node and everything below it for a part of a label's text. Visibility is ignored,
// so a false answer means that the text is not in the tree at all, not just hidden.
bool hasText(eng::Node* node, const std::string& needle) {
    if (!node) return false;
    if (auto* label = dynamic_cast<eng::LabelBMFont*>(node)) {
        if (label->getString().find(needle) != std::string::npos) return true;
    }
    for (const auto& child : node->getChildren()) {
        if (hasText(child.get(), needle)) return true;
    }
    return false;
}

int childCount(eng::Node* node) { return node ? static_cast<int>(node->getChildren().size()) : 0; }
} // namespace

TEST(GameOverStars, FromAccuracyAndDurability) {
    const StarCase cases[] = {{true, 0.85f, 0.7f, 2}, {true, 0.9f, 0.9f, 3},  {true, 0.95f, 0.5f, 1},
                              {true, 0.0f, 1.0f, 1},  {true, 0.8f, 0.8f, 3},  {true, 0.6f, 0.6f, 2},
                              {true, 0.79f, 0.8f, 2}, {true, 0.59f, 1.0f, 1}, {false, 1.0f, 1.0f, 0}};
    for (const StarCase& c : cases) {
        EXPECT_EQ(GameOver::countStars(c.won, c.accuracy, c.durability), c.stars)
            << c.won << " " << c.accuracy << " " << c.durability;
    }
}

// Accuracy and durability come from the battle's counters and the wall; the stars of the
// played level keep the best and the next level opens.
TEST_F(ResultTest, VictoryRecordsStarsUnlockLifeAndTasks) {
    struct Case {
        int shots, hits, wallHp, before, stored;
    };
    // Worked through: 9 of 10 hits with a full wall gives 0.9 and 1.0, so 3 stars; 17 of 20 with
    // the wall at 70 gives 0.85 and 0.7, so 2. No shots at all still gives 1 star. In the last row
    // 1 of 10 earns a single star, and the 3 stored before must stay.
    const Case cases[] = {
        {10, 9, 100, 0, 3}, {20, 17, 70, 0, 2}, {0, 0, 100, 0, 1}, {10, 10, 100, 2, 3}, {10, 1, 100, 3, 3}};
    for (const Case& c : cases) {
        // A fresh fixture for each row matters because the tasks add up: T7 would read 2 in the
        // second round if the profile were kept.
        TearDown();
        SetUp();
        GameScene* battle = runningBattle(4);
        Defence* wall = battle->getChildByTag<Defence>(GameScene::kWallTag);
        ASSERT_TRUE(wall);
        wall->hp = wall->maxHp * c.wallHp / 100;
        battle->arrangeRun([&](BattleRun& run) {
            run.shotCount = c.shots;
            run.hitCount = c.hits;
            run.monsterKills = 7;
            run.bossKills = 2;
            run.energy = 12.5f;
        });
        Helper::setStarByLevel(4, c.before);
        setLives(3);
        battle->showGameOver(true);
        EXPECT_EQ(Helper::getStarByLevel(4), c.stored) << c.shots << "/" << c.hits;
        // The fixture unlocked levels up to 4, so 5 can only come from this victory.
        EXPECT_EQ(Helper::getUnlockLevel(), 5);
        EXPECT_EQ(lives(), 4);
        EXPECT_EQ(Helper::getTaskData("T7"), 1);
        EXPECT_EQ(Helper::getTaskData("T8"), 7);
        EXPECT_EQ(Helper::getTaskData("T6"), 2);
        // The kills have moved into the tasks, so the counters are empty and a later flush adds
        // nothing.
        EXPECT_EQ(battle->run().monsterKills + battle->run().bossKills, 0);
        EXPECT_FLOAT_EQ(eng::SettingsStore::getInstance()->getFloat("68132", 0), 12.5f);
        ASSERT_TRUE(result());
        EXPECT_TRUE(result()->isVictory);
        ASSERT_FALSE(bridge.requests.empty());
        EXPECT_EQ(bridge.requests.back().item, 'P');
        EXPECT_EQ(bridge.requests.back().a, 4);
        EXPECT_EQ(bridge.requests.back().b, 1);
    }
}

// Kills count towards the task even in a lost battle, while stars, the unlocked level, the lives
// and T7 stay untouched.
TEST_F(ResultTest, DefeatRecordsNothingButTheKills) {
    GameScene* battle = runningBattle(4);
    battle->arrangeRun([&](BattleRun& run) { run.monsterKills = 3; });
    setLives(2);
    battle->showGameOver(false);
    EXPECT_EQ(Helper::getStarByLevel(4), 0);
    EXPECT_EQ(Helper::getUnlockLevel(), 4);
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(Helper::getTaskData("T7"), 0);
    EXPECT_EQ(Helper::getTaskData("T8"), 3);
    ASSERT_TRUE(result());
    EXPECT_EQ(bridge.requests.back().item, 'P');
    EXPECT_EQ(bridge.requests.back().b, 2);
    EXPECT_TRUE(hasText(result(), "Go to shop"));
    // The accuracy text must be missing from the tree, since the search would find a hidden label
    // too.
    EXPECT_FALSE(hasText(result(), "Accuracy"));
    EXPECT_FALSE(result()->getMenu()->getChildByTag(GameOver::kNextTag)->isVisible());
    EXPECT_EQ(stepUntilMenu(), 132); // title 1.7 s, star layer 0.5 s, no stars
    EXPECT_TRUE(result()->getChildByTag(GameOver::kStoreHandTag));
}

// Any later call, whatever it asks for, leaves the first result alone.
TEST_F(ResultTest, OnlyTheFirstResultCounts) {
    GameScene* battle = runningBattle(4);
    setLives(3);
    battle->showGameOver(true);
    // The requests are counted after the first result, so any further message from the two later
    // calls would show.
    const size_t sent = bridge.requests.size();
    battle->showGameOver(true);
    battle->showGameOver(false);
    EXPECT_EQ(bridge.requests.size(), sent);
    EXPECT_EQ(lives(), 4);
    EXPECT_EQ(Helper::getTaskData("T7"), 1);
    EXPECT_TRUE(result()->isVictory);
    // Counts the children by hand because a lookup by tag returns a single node and would not
    // reveal a second layer.
    int layers = 0;
    for (const auto& child : battle->getChildren())
        layers += child->getTag() == GameScene::kResultTag ? 1 : 0;
    EXPECT_EQ(layers, 1);
}

TEST_F(ResultTest, ClearedLastWaveShowsTheResultLayer) {
    GameScene* battle = runningBattle(4);
    // The monster enters the field with the first step.
    steps(1);
    ASSERT_EQ(battle->field().monsters.size(), 1u);
    // The reference keeps the monster alive after the field lets go of it, as the kill below
    // removes it from the battle.
    eng::RefPtr<Monster> m = battle->field().monsters[0];
    // Brings the monster out of hiding by hand, so the blow does not depend on how far its
    // entrance has got.
    m->arrangeStatus([&](MonsterStatus& s) { s.hidden = false; });
    m->beAttack(21, 9999999, 1.0f);
    // The result comes on the 49th step after the kill, not at once; both sides of that border are
    // checked.
    steps(48);
    EXPECT_FALSE(result());
    steps(1);
    ASSERT_TRUE(result());
    EXPECT_TRUE(result()->isVictory);
    // The blow was dealt directly and no shot was counted, so the victory is worth a single star.
    EXPECT_EQ(Helper::getStarByLevel(4), 1);
    EXPECT_EQ(Helper::getUnlockLevel(), 5);
}

// Level 59 is the last one, so even a victory offers no way on.
TEST_F(ResultTest, LastLevelHidesNext) {
    GameScene* battle = runningBattle(59);
    battle->showGameOver(true);
    EXPECT_EQ(Helper::getStarByLevel(59), 1);
    EXPECT_FALSE(result()->getMenu()->getChildByTag(GameOver::kNextTag)->isVisible());
}

TEST_F(ResultTest, MissingWaveTableIsADefeat) {
    GameScene* battle = runningBattle(4);
    // The table is swapped after the battle is running, so only the result has to cope with the
    // missing one. A reported victory then turns into a defeat and unlocks nothing.
    battle->setWaves(61); // there is no such table
    battle->showGameOver(true);
    ASSERT_TRUE(result());
    EXPECT_FALSE(result()->isVictory);
    EXPECT_EQ(Helper::getUnlockLevel(), 4);
}

TEST_F(ResultTest, FirstVictoryOfTheFirstLevelPaysOnce) {
    GameScene* battle = runningBattle(0);
    const int coins = Helper::getCoinNum(), gems = Helper::getGemNum();
    battle->arrangeRun([&](BattleRun& run) { run.coinsCollected = 4; });
    battle->showGameOver(true);
    // The balance grows by the 50 of the reward alone, while the layer shows 54: the reward plus
    // the 4 coins collected in the run.
    EXPECT_EQ(Helper::getCoinNum(), coins + 50);
    EXPECT_EQ(Helper::getGemNum(), gems + 5);
    EXPECT_EQ(result()->coinsShown, 54);
    EXPECT_EQ(result()->gemsShown, 5);
    EXPECT_TRUE(hasText(result(), "x54"));
    // The old layer is taken away by hand, so that the lookup by tag finds the second result and
    // not the first.
    battle->removeChildByTag(GameScene::kResultTag);
    battle->startGame(0);
    battle->showGameOver(true);
    EXPECT_EQ(Helper::getCoinNum(), coins + 50);
    // The new run has collected nothing and the reward is not paid again, so nothing is left to
    // show.
    EXPECT_EQ(result()->coinsShown, 0);
}

// Frame-exact chain: title 1.7 s (102 steps), star layer 0.5 s (30), each star 0.2 s (12).
TEST_F(ResultTest, StarsAppearOneByOneThenTheMenuAndTheLife) {
    GameScene* battle = runningBattle(4);
    // Five hits of five shots and an untouched wall give accuracy and durability of 1.0, so all
    // three stars.
    battle->arrangeRun([&](BattleRun& run) { run.shotCount = run.hitCount = 5; });
    setLives(2);
    battle->showGameOver(true);
    GameOver* over = result();
    ASSERT_TRUE(over);
    EXPECT_FALSE(over->starLayer->isVisible());
    // The layer has children before any star appears, so stars are counted as what comes on top of
    // them.
    const int slots = childCount(over->starLayer.get());
    steps(102);
    EXPECT_TRUE(over->starLayer->isVisible());
    EXPECT_EQ(childCount(over->starLayer.get()), slots);
    steps(30);
    EXPECT_EQ(childCount(over->starLayer.get()), slots + 1);
    // The first star's node is already there, but it counts as shown only when its own 12 steps
    // are over.
    EXPECT_EQ(over->starShown, 0);
    // Three stars of 12 steps each, so the menu opens 168 steps after the result: 102 + 30 + 36.
    EXPECT_EQ(stepUntilMenu(), 36);
    EXPECT_EQ(over->starShown, 3);
    EXPECT_TRUE(over->statsLayer->isVisible());
    EXPECT_TRUE(hasText(over, "Accuracy: 100.00%"));
    int starSounds = 0;
    for (const auto& e : audio->effectsPlayed()) starSounds += e == effect_star ? 1 : 0;
    EXPECT_EQ(starSounds, 3);
    // addLife 0.2 s, then 0.5 s, then the gift-pack offer with the level index.
    steps(41);
    EXPECT_EQ(requestsOf(':'), 0);
    steps(1);
    ASSERT_EQ(requestsOf(':'), 1);
    EXPECT_EQ(bridge.requests.back().a, 4);
    EXPECT_EQ(over->livesLabel->getString(), "3");
}

// One life takes 540 s, shown as 09:00. The clock stands still unless the test advances it, and
// the label is refreshed only every 60 steps, so a life that is due shows on the 60th step and not
// on the 59th.
TEST_F(ResultTest, LivesRefreshEverySecondUntilFull) {
    GameScene* battle = runningBattle(4);
    setLives(3);
    battle->showGameOver(false);
    GameOver* over = result();
    EXPECT_EQ(over->livesLabel->getString(), "3");
    EXPECT_EQ(over->restTimeLabel->getString(), "09:00");
    eng::Clock::advance(540);
    steps(59);
    EXPECT_EQ(over->livesLabel->getString(), "3");
    steps(1);
    EXPECT_EQ(over->livesLabel->getString(), "4");
    eng::Clock::advance(540);
    steps(60);
    EXPECT_EQ(over->livesLabel->getString(), "5");
    // Five lives are full and the refresh has stopped, so this change in the store must no longer
    // reach the label.
    setLives(1);
    steps(120);
    EXPECT_EQ(over->livesLabel->getString(), "5");
}

TEST_F(ResultTest, RestartAndNextSpendALifeAndStartALevel) {
    struct Case {
        int tag, level;
    };
    for (const Case c : {Case{GameOver::kRestartTag, 4}, Case{GameOver::kNextTag, 5}}) {
        TearDown();
        SetUp();
        GameScene* battle = runningBattle(4);
        setLives(3);
        battle->showGameOver(true);
        stepUntilMenu();
        // Lets the life animation and the gift-pack offer pass, which need 42 steps after the menu
        // opens, so that they do not mix with the tap.
        steps(60);
        const int before = lives();
        tapNode(result()->getMenu()->getChildByTag(c.tag));
        EXPECT_EQ(lives(), before - 1);
        // The life is spent at once but the level starts later, so the menu must be off in between
        // or a second tap would cost another life.
        EXPECT_FALSE(result()->getMenu()->isEnabled());
        // The layer stays for 47 steps and is gone on the 48th, 0.8 s after the tap.
        steps(47);
        ASSERT_TRUE(result());
        steps(1);
        EXPECT_FALSE(result());
        EXPECT_EQ(battle->run().currentLevel, c.level);
        EXPECT_EQ(Helper::getCurrentLevel(), c.tag == GameOver::kNextTag ? 5 : 4);
        // Both values must be reset, since a result already marked as shown would keep the new run
        // from ending.
        EXPECT_FALSE(battle->run().gameEnded);
        EXPECT_EQ(battle->run().resultShown, -1);
    }
}

TEST_F(ResultTest, RestartWithoutALifeAsksForLivesAndStays) {
    GameScene* battle = runningBattle(4);
    battle->showGameOver(false);
    stepUntilMenu();
    // The lives are taken away only once the menu is ready, so the tap is what meets the empty
    // count.
    setLives(0);
    tapNode(result()->getMenu()->getChildByTag(GameOver::kRestartTag));
    ASSERT_EQ(bridge.requests.back().item, '4');
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    ASSERT_TRUE(result());
    // The menu stays enabled, so the player can tap again once lives have arrived.
    EXPECT_TRUE(result()->getMenu()->isEnabled());
    EXPECT_EQ(lives(), 0);
}

TEST_F(ResultTest, StoreOpensOverTheResultOnAVeil) {
    GameScene* battle = runningBattle(4);
    battle->showGameOver(true);
    stepUntilMenu();
    tapNode(result()->getMenu()->getChildByTag(GameOver::kStoreTag));
    eng::Node* veil = battle->getChildByTag(399);
    ASSERT_TRUE(veil);
    EXPECT_EQ(veil->getLocalZOrder(), 58);
    ASSERT_TRUE(Store::sharedStatic());
    // The store hangs on the battle itself, beside the result, so it does not depend on the result
    // layer staying there.
    EXPECT_EQ(Store::sharedStatic()->getParent(), battle);
    EXPECT_TRUE(result());
}

TEST_F(ResultTest, MainGoesToTheMapThroughTheLoadingScene) {
    GameScene* battle = runningBattle(4);
    battle->showGameOver(true);
    stepUntilMenu();
    tapNode(result()->getMenu()->getChildByTag(GameOver::kMainTag));
    EXPECT_EQ(whichScene, 3);
    // As from the pause layer, the scene changes with the next step and not inside the tap.
    steps(1);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), scene.get());
}

// The veil's black at 122 must neither tint nor fade the pictures shown on it.
TEST_F(ResultTest, VeilsDoNotDarkenTheirContents) {
    GameScene* battle = runningBattle(4);
    battle->pauseCallback();
    ASSERT_TRUE(pauseLayer());
    // The reference keeps the button alive after its layer is removed, since it is examined only
    // at the end.
    eng::RefPtr<eng::Node> continueButton = pauseLayer()->getMenu()->getChildByTag(GamePause::kContinueTag);
    // Removing the layer by tag bypasses its continue button, so the battle is resumed by hand
    // first.
    battle->gameResume();
    battle->removeChildByTag(GameScene::kPauseLayerTag);
    battle->showGameOver(true);
    eng::Node* title = result()->getChildByTag(GameOver::kTitleTag);
    for (eng::Node* node : {continueButton.get(), title}) {
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getDisplayedOpacity(), 255);
        EXPECT_EQ(node->getDisplayedColor().r, 255);
    }
}

TEST_F(ResultTest, BoughtGiftPackShowsItsLivesOnTheResult) {
    GameScene* battle = runningBattle(4);
    setLives(2);
    battle->showGameOver(false);
    EXPECT_EQ(result()->livesLabel->getString(), "2");
    Helper::payWithItemID(battle, ':', 0, 0, false);
    answer(true, ':');
    // A single step is far less than the 60 of the regular refresh, so the purchase itself must
    // update the label. The pack adds 5 to the 2 lives, and the total of 7 may go beyond the 5 at
    // which lives stop growing back.
    steps(1);
    EXPECT_EQ(result()->livesLabel->getString(), "7");
}
