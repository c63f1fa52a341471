// New-item notices and the new-fruit pointer on levels above 0.
#include "BattleFixture.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "app/MyClipnode.h"
#include "atlas/FruitDetails.h"
#include "atlas/MonsterDetails.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"

namespace {
// Collects the cards among the battle's direct children into a list of its own. Callers can
// therefore remove cards while they loop over the result without disturbing the child list.
std::vector<DetailCard*> cards(GameScene* b) {
    std::vector<DetailCard*> out;
    for (const auto& c : b->getChildren()) {
        if (auto* card = dynamic_cast<DetailCard*>(c.get())) out.push_back(card);
    }
    return out;
}

// A press and release at one point with the same touch id, sent through the dispatcher so that
// masks and priorities take part.
void tap(float x, float y) {
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(0, {x, y});
    touches->touchEnded(0, {x, y});
}

class NewItems : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The card positions expected below are worked out for this width, such as 480 + 240 for
        // the second of two cards.
        com_w = 480;
    }
    /// A battle at `level` with one wave of one monster walking down the middle.
    GameScene* start(int level, int unlocked) {
        // Levels from 1 up to the given one are unlocked before the battle is built; 0 unlocks
        // none.
        for (int i = 1; i <= unlocked; ++i) Helper::unlockLevel(i);
        writeLevel(level, {{FixtureMonster{0, 0, 240, 700, 240, 187}}});
        GameScene* battle = startBattle(level);
        // This step counts towards the times measured later, which is why some tests expect one
        // step less than the full duration.
        steps(1);
        return battle;
    }
};
} // namespace

// Walks through levels with a fruit, a monster, both or neither. The number in a fruit's key is
// its card type divided by 4, so type 12 goes with F3UNLOCK, while a monster's key uses the type
// itself.
TEST_F(NewItems, EachLevelShowsItsOwnCardsOnce) {
    struct Case {
        int level;
        int fruit, monster; ///< card types, -1 none
        const char* fruitKey;
        const char* monsterKey;
    } cases[] = {
        {0, -1, -1, nullptr, nullptr},       {1, 4, 4, "F1UNLOCK", "M4UNLOCK"},
        {2, -1, 8, nullptr, "M8UNLOCK"},     {3, 8, 12, "F2UNLOCK", "M12UNLOCK"},
        {4, -1, -1, nullptr, nullptr},       {7, 12, 1, "F3UNLOCK", "M1UNLOCK"},
        {11, 16, 9, "F4UNLOCK", "M9UNLOCK"}, {35, -1, 19, nullptr, "M19UNLOCK"},
        {36, -1, -1, nullptr, nullptr},
    };
    // Level 4 announces nothing, so the battle starts without cards and without having set a key
    // that a case needs.
    GameScene* battle = start(4, 0);
    ASSERT_TRUE(cards(battle).empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        for (auto* card : cards(battle)) card->removeFromParent();
        // Only the run's level number changes. The battle itself is not restarted, so no wave
        // table is needed for the levels in the list.
        battle->arrangeRun([&](BattleRun& run) {
            run.currentLevel = c.level;
            run.fruitTutorialPending = false;
        });
        EXPECT_EQ(battle->showNewItems(), c.fruit >= 0 || c.monster >= 0);
        int fruitType = -1, monsterType = -1;
        for (auto* card : cards(battle)) {
            if (dynamic_cast<FruitDetails*>(card)) fruitType = card->cardType;
            if (dynamic_cast<MonsterDetails*>(card)) monsterType = card->cardType;
            EXPECT_FALSE(card->closeOnTouch);
            EXPECT_EQ(card->getLocalZOrder(), GameScene::kNoticeZ);
        }
        EXPECT_EQ(fruitType, c.fruit);
        EXPECT_EQ(monsterType, c.monster);
        // Only a new fruit calls for the pointer lesson; a monster card alone must leave it off.
        EXPECT_EQ(battle->run().fruitTutorialPending, c.fruit >= 0);
        auto* store = eng::SettingsStore::getInstance();
        if (c.fruitKey) { EXPECT_TRUE(store->getBool(c.fruitKey, false)); }
        if (c.monsterKey) { EXPECT_TRUE(store->getBool(c.monsterKey, false)); }
        // The keys are set: the same level shows nothing the next time.
        for (auto* card : cards(battle)) card->removeFromParent();
        // Cleared again so that the check after the second call shows that the call did not set
        // it.
        battle->arrangeRun([&](BattleRun& run) { run.fruitTutorialPending = false; });
        EXPECT_FALSE(battle->showNewItems());
        EXPECT_TRUE(cards(battle).empty());
        EXPECT_FALSE(battle->run().fruitTutorialPending);
    }
    // Level 0 never announces, so its keys stay unset.
    EXPECT_FALSE(eng::SettingsStore::getInstance()->getBool("F0UNLOCK", false));
    EXPECT_FALSE(eng::SettingsStore::getInstance()->getBool("M0UNLOCK", false));
}

// Follows the two cards through 150 steps: 30 to slide in, 90 at rest and 30 to leave.
TEST_F(NewItems, BothCardsSlideInTogetherRestAndLeaveBeforeTheBanners) {
    GameScene* battle = start(1, 1);
    // The level start has shown them already; frame-exact from a fresh start.
    for (auto* card : cards(battle)) card->removeFromParent();
    auto* store = eng::SettingsStore::getInstance();
    // With the keys still set from the first start, the second one would show no cards.
    store->setBool("F1UNLOCK", false);
    store->setBool("M4UNLOCK", false);
    battle->startGame(1);
    auto all = cards(battle);
    ASSERT_EQ(all.size(), 2u);
    // Either card may come first among the children, so the type decides which is which.
    DetailCard* fruit = dynamic_cast<FruitDetails*>(all[0]) ? all[0] : all[1];
    DetailCard* monster = fruit == all[0] ? all[1] : all[0];
    // Read before a single step: the cards start beyond the right edge, 240 apart, and keep that
    // distance on their way to -120 and 120.
    EXPECT_EQ(fruit->getPosition(), eng::Vec2(480, 0));
    EXPECT_EQ(monster->getPosition(), eng::Vec2(480 + 240, 0));
    steps(30);
    EXPECT_EQ(fruit->getPosition(), eng::Vec2(-120, 0));
    EXPECT_EQ(monster->getPosition(), eng::Vec2(120, 0));
    steps(90);
    EXPECT_EQ(fruit->getPosition(), eng::Vec2(-120, 0));
    EXPECT_FALSE(battle->getChildByTag(GameScene::kBannerTag));
    // Step 149 of 150, the last one with the cards still present; the next removes them and brings
    // up the banner.
    steps(29);
    EXPECT_EQ(cards(battle).size(), 2u);
    steps(1);
    EXPECT_TRUE(cards(battle).empty());
    // The "ready" banner starts as the cards leave.
    EXPECT_TRUE(battle->getChildByTag(GameScene::kBannerTag));
    EXPECT_FALSE(battle->run().inGaming);
}

TEST_F(NewItems, AMonsterAloneCrossesTheWholeScreen) {
    GameScene* battle = start(2, 2);
    auto all = cards(battle);
    ASSERT_EQ(all.size(), 1u);
    // Keeps the card alive past its removal, so its last position and missing parent can be read.
    eng::RefPtr<DetailCard> card(all[0]);
    // One of the 30 sliding steps was already made in start(), so 29 complete it. The full 90 and
    // 30 follow.
    steps(29);
    EXPECT_EQ(card->getPosition(), eng::Vec2(0, 0));
    steps(90);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kBannerTag));
    steps(30);
    EXPECT_EQ(card->getPosition(), eng::Vec2(-480, 0));
    EXPECT_FALSE(card->getParent());
    EXPECT_TRUE(battle->getChildByTag(GameScene::kBannerTag));
    EXPECT_FALSE(battle->run().fruitTutorialPending);
}

// The pointer holds the battle until the new fruit is tapped, and that same tap also loads the
// fruit.
TEST_F(NewItems, TheNewFruitIsPointedAtThreeSecondsAfterGoUntilItIsTapped) {
    GameScene* battle = start(3, 3);
    ASSERT_TRUE(battle->run().fruitTutorialPending);
    ASSERT_EQ(battle->field().rightFruits.size(), 2u);
    const int toRunning = stepUntilRunning();
    // 150 steps for the cards and 180 more until play begins, less the one made in start().
    EXPECT_EQ(toRunning, 150 + 180 - 1);
    // Three seconds are 180 steps; at 179 the battle still runs and there is no caption.
    steps(179);
    ASSERT_TRUE(battle->run().inGaming);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kFruitCaptionTag));
    steps(1);
    EXPECT_FALSE(battle->run().inGaming);
    auto* caption = battle->getChildByTag<eng::LabelBMFont>(GameScene::kFruitCaptionTag);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getString(), "Lily is capable of explosion");
    EXPECT_EQ(caption->getPosition(), eng::Vec2(240, 200));
    EXPECT_EQ(caption->getLocalZOrder(), 61);
    const eng::Rect hole = battle->hud().clipNode->getMask()->getTouchRect();
    EXPECT_FLOAT_EQ(hole.size.width, 60);
    // The hole is 60 wide and centred on the fruit at (384, 129), so its corner is at (354, 99).
    EXPECT_EQ(hole.origin, eng::Vec2(384 - 30, 129 - 30));
    auto* hand = battle->getChildByTag(GameScene::kHandTag);
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), eng::Vec2(384, 129));

    // Monsters hold still; taps off the fruit change nothing.
    ASSERT_FALSE(battle->field().monsters.empty());
    Monster* m = battle->field().monsters.front();
    const eng::Vec2 at = m->getPosition();
    steps(120);
    tap(240, 500);
    // This is the place of the other fruit on the right, which must not react either while the
    // pointer is up.
    tap(325, 95);
    EXPECT_EQ(m->getPosition(), at);
    EXPECT_TRUE(battle->run().fruitTutorialPending);
    EXPECT_EQ(battle->run().shotCount, 0);

    tap(384, 129);
    EXPECT_FALSE(battle->run().fruitTutorialPending);
    EXPECT_TRUE(battle->run().inGaming);
    EXPECT_FALSE(battle->hud().clipNode->isVisible());
    EXPECT_FALSE(battle->getChildByTag(GameScene::kFruitCaptionTag));
    EXPECT_FALSE(battle->getChildByTag(GameScene::kHandTag));
    auto* loaded = battle->getChildByTag<Fruit>(GameScene::kLoadedFruitTag);
    ASSERT_TRUE(loaded);
    // The tap was passed on to the fruit and not just used up by the lesson: type 8 is now loaded.
    EXPECT_EQ(loaded->type, 8);
    steps(30);
    // The monster that stood still for 120 steps walks again, so the hold has really been lifted.
    EXPECT_NE(m->getPosition(), at);
}

// The tap comes 60 steps into the wait of 180. The 180 steps after it go well past the moment when
// the pointer would have appeared.
TEST_F(NewItems, TappingTheNewFruitBeforeThePointerCancelsIt) {
    GameScene* battle = start(1, 1);
    stepUntilRunning();
    steps(60);
    tap(325, 95);
    EXPECT_FALSE(battle->run().fruitTutorialPending);
    steps(180);
    EXPECT_TRUE(battle->run().inGaming);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kFruitCaptionTag));
}

TEST_F(NewItems, TheNewFruitEndsThePointerEvenWithTheLaserFortInPlace) {
    GameScene* battle = start(1, 1);
    stepUntilRunning();
    steps(180);
    ASSERT_TRUE(battle->getChildByTag(GameScene::kFruitCaptionTag));
    // In this state a tap on the fruit does not load it, so the lesson's end cannot depend on a
    // fruit being loaded.
    battle->arrangeRun([&](BattleRun& run) { run.jiguangReady = true; });
    // Read before the tap, to show afterwards that the loaded fruit has stayed the same.
    const int loadedType = battle->getChildByTag<Fruit>(GameScene::kLoadedFruitTag)->type;
    tap(325, 95);
    EXPECT_FALSE(battle->run().fruitTutorialPending);
    EXPECT_TRUE(battle->run().inGaming);
    EXPECT_EQ(battle->getChildByTag<Fruit>(GameScene::kLoadedFruitTag)->type, loadedType);
}
