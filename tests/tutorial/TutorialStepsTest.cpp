// The level-0 tutorial's steps: texts, spotlights, hands, holds and the taps each step
// takes, driven directly on a battle over fixture wave tables.
#include "BattleFixture.h"
#include "app/Helper.h"
#include "app/MyClipnode.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"
#include "store/Store.h"

namespace {
eng::TouchDispatcher* touches() { return eng::Director::getInstance()->getTouchDispatcher(); }

void tap(float x, float y) {
    touches()->touchBegan(0, {x, y});
    touches()->touchEnded(0, {x, y});
}

class TutorialSteps : public BattleTest {
protected:
    /// Level 0 with two monsters per wave standing in the middle of the field.
    GameScene* startTutorial() {
        std::vector<FixtureMonster> wave = {FixtureMonster{0, 0, 200, 700, 200, 500},
                                            FixtureMonster{0, 0, 280, 700, 280, 500}};
        // Five equal waves, so tests can move the wave index to 3 and still have a table behind
        // it.
        writeLevel(0, {wave, wave, wave, wave, wave});
        GameScene* battle = startBattle(0);
        steps(1);
        return battle;
    }
    // Gives an empty string for a missing label as well as for a hidden one, so an expected ""
    // means only that no text is on show.
    std::string labelText(GameScene* b) const {
        auto* label = b->getChildByTag<eng::LabelBMFont>(GameScene::kTutorialLabelTag);
        return label && label->isVisible() ? label->getString() : "";
    }
    eng::Node* hand(GameScene* b) const { return b->getChildByTag(GameScene::kHandTag); }
    // The opening of the spotlight as a rectangle, which the taps and position checks are measured
    // against.
    eng::Rect hole(GameScene* b) const { return b->hud().clipNode->getMask()->getTouchRect(); }
    // Searches the whole list of requests made so far, so a true result does not say when the
    // request came or that it was the last.
    bool requested(int item) const {
        for (const auto& r : bridge.requests) {
            if (r.item == item) return true;
        }
        return false;
    }
};

// Compares the centre, worked out from the corner plus half the side, since the spotlights are
// placed by their centres.
void expectSquare(const eng::Rect& r, float cx, float cy, float side) {
    EXPECT_FLOAT_EQ(r.size.width, side);
    EXPECT_FLOAT_EQ(r.size.height, side);
    EXPECT_FLOAT_EQ(r.origin.x + side / 2, cx);
    EXPECT_FLOAT_EQ(r.origin.y + side / 2, cy);
}
} // namespace

TEST_F(TutorialSteps, StepZeroOpensAfterOneSecondAndTheHandWaitsForTheSpotlight) {
    GameScene* battle = startTutorial();
    ASSERT_TRUE(battle->run().isTutorialLevel);
    // The level starts as the scene enters, before the first step: 1 s is step 60.
    steps(58);
    EXPECT_FALSE(battle->hud().clipNode->isVisible());
    // Step 60 counting the one in startTutorial(): 1 + 58 + 1.
    steps(1);
    ASSERT_TRUE(battle->hud().clipNode->isVisible());
    EXPECT_EQ(labelText(battle), "Tap the screen to shoot fruit, defeat \nmonster and protect fruit land!");
    expectSquare(hole(battle), 240, 526, 80);
    EXPECT_EQ(battle->hud().clipNode->maskPriority(), MyClipnode::kMaskPriority);
    ASSERT_TRUE(hand(battle));
    // The hand exists from the start of the step but stays hidden until the circle has closed in.
    EXPECT_FALSE(hand(battle)->isVisible());
    // The circle closes in over 0.6 s (36 steps); the hand shows on the last one. (A
    // wave-0 monster showing up has called for the hand before.)
    battle->arrangeRun([&](BattleRun& run) { run.tutorialWaiting = false; });
    steps(35);
    EXPECT_FALSE(hand(battle)->isVisible());
    EXPECT_FALSE(battle->run().tutorialWaiting);
    steps(1);
    EXPECT_TRUE(hand(battle)->isVisible());
    EXPECT_TRUE(battle->run().tutorialWaiting);
}

TEST_F(TutorialSteps, StepZeroShootsOnlyThroughTheSpotlight) {
    GameScene* battle = startTutorial();
    // 60 steps cover the wait and 36 the closing circle. The taps are tried only once the tutorial
    // is waiting for them.
    steps(60 + 36);
    ASSERT_TRUE(battle->run().tutorialWaiting);
    // The hole is 80 wide around x 240, so it reaches from 200 to 280: a tap at 281 is swallowed
    // and one at 279 shoots.
    tap(240 + 41, 526);
    tap(60, 300);
    EXPECT_EQ(battle->run().shotCount, 0);
    tap(240 + 39, 526);
    EXPECT_EQ(battle->run().shotCount, 1);
}

// Sets each prop step directly instead of playing up to it, so both can be checked in one battle.
TEST_F(TutorialSteps, PropStepsPointAtTheirButtonsWithTheMirroredHand) {
    GameScene* battle = startTutorial();
    steps(60);
    struct Case {
        int step;
        eng::MenuItem* button;
        float dx;
        const char* text;
    } cases[] = {{1, battle->hud().frozenButton, -1, "Tap to try frozen prop."},
                 {2, battle->hud().killallButton, 0, "Tap to try meteorite prop."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(c.button);
        // The waiting flag starts as true so that finding it false after playTutorial() shows that
        // the step cleared it.
        battle->arrangeRun([&](BattleRun& run) {
            run.tutorialStep = c.step;
            run.tutorialWaiting = true;
        });
        battle->playTutorial();
        EXPECT_EQ(labelText(battle), c.text);
        EXPECT_FALSE(battle->run().tutorialWaiting);
        const eng::Vec2 b = c.button->getPosition();
        // The hole is shifted slightly from the button, by 2 upwards and for the first one also by
        // 1 to the left, while the hand is placed exactly on the button.
        expectSquare(hole(battle), b.x + c.dx, b.y + 2, 80);
        EXPECT_EQ(hand(battle)->getPosition(), b);
        EXPECT_FLOAT_EQ(hand(battle)->getRotationY(), 180);
        EXPECT_FALSE(hand(battle)->isVisible());
        steps(36);
        EXPECT_TRUE(hand(battle)->isVisible());
        EXPECT_TRUE(battle->run().tutorialWaiting);
    }
}

// The two text steps have nothing to point at on the field: they hold the waves, darken the whole
// screen and go on at a tap anywhere.
TEST_F(TutorialSteps, CoinStepsHoldTheWavesAndAnyTapMovesOnTwice) {
    GameScene* battle = startTutorial();
    steps(60);
    battle->setTutorialStep(3);
    battle->playTutorial();
    EXPECT_TRUE(battle->run().waveHold);
    EXPECT_EQ(labelText(battle), "Chance to get lots of coin and \ndiamond after defeating monster.");
    // No opening at all, so no tap can reach the field.
    EXPECT_FLOAT_EQ(hole(battle).size.width, 0);
    auto* hint = battle->getChildByTag<eng::LabelBMFont>(GameScene::kHintTag);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->getString(), "Tap to continue");
    EXPECT_EQ(hint->getPosition(), eng::Vec2(240, 256 - 60));
    // One step is enough for the hand here, where the steps with a spotlight need 36.
    steps(1);
    EXPECT_TRUE(hand(battle)->isVisible());
    EXPECT_FLOAT_EQ(hand(battle)->getRotationY(), 0);
    // The hand points at the hint's end, over none of the words, wherever its motion is.
    for (int i = 0; i < 60; ++i, steps(1)) {
        const eng::Rect palm = hand(battle)->getBoundingBox();
        ASSERT_FALSE(palm.intersectsRect(hint->getBoundingBox())) << "the hand covers the hint, step " << i;
        ASSERT_FALSE(
            palm.intersectsRect(battle->getChildByTag(GameScene::kTutorialLabelTag)->getBoundingBox()));
    }
    EXPECT_NEAR(hand(battle)->getPositionX(), hint->getBoundingBox().maxX(), 30);

    // The darkened screen swallows the tap: no shot, the next text.
    const int shots = battle->run().shotCount;
    // The same point shoots in step 7, so an unchanged shot count shows that the mask took the
    // tap.
    tap(240, 500);
    EXPECT_EQ(battle->run().tutorialStep, 4);
    EXPECT_EQ(labelText(battle), "Coin and diamond can be used \nto buy props\xEF\xBC\x8Cstrengthen fruit "
                                 "\nand upgrade weapon and city wall.");
    EXPECT_TRUE(battle->run().waveHold);
    EXPECT_TRUE(battle->getChildByTag(GameScene::kHintTag));

    tap(30, 30);
    // Goes from 4 straight to 7; steps 5 and 6 belong to the store lesson, which starts elsewhere.
    EXPECT_EQ(battle->run().tutorialStep, 7);
    EXPECT_EQ(battle->run().shotCount, shots);
    EXPECT_FALSE(battle->run().waveHold);
    EXPECT_EQ(labelText(battle), "");
    EXPECT_FALSE(battle->getChildByTag(GameScene::kHintTag));
    EXPECT_FALSE(battle->hud().clipNode->isVisible());
    // Hiding the spotlight must also drop its priority and its place in the dispatcher. An
    // invisible mask that stayed registered could go on swallowing taps.
    EXPECT_EQ(battle->hud().clipNode->maskPriority(), 0);
    EXPECT_FALSE(hand(battle)->isVisible());
    EXPECT_FALSE(touches()->isRegistered(battle->hud().clipNode->getMask()));
}

TEST_F(TutorialSteps, BackToTheFightOffersTheStarterPackAfterOneAndAHalfSeconds) {
    GameScene* battle = startTutorial();
    steps(60);
    battle->setTutorialStep(7);
    battle->playTutorial();
    // One and a half seconds are 90 steps, so at 89 nothing may have been requested.
    steps(89);
    EXPECT_FALSE(requested(';'));
    steps(1);
    EXPECT_TRUE(requested(';'));
    EXPECT_FALSE(requested(':'));
    // The game stands still while the offer is open and goes on only after the answer below, which
    // declines it.
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    // Step 7 takes every field tap.
    answer(false, ';');
    steps(1);
    steps(15);
    const int shots = battle->run().shotCount;
    // Far from any spotlight, yet it shoots: step 7 no longer limits where the player may tap.
    tap(240, 500);
    EXPECT_EQ(battle->run().shotCount, shots + 1);
}

TEST_F(TutorialSteps, WaveThreeStartsTheLaserLessonOnlyTheFirstTime) {
    GameScene* battle = startTutorial();
    steps(60);
    // Puts the battle at the state the lesson starts from. The hold is set on purpose, to see that
    // the lesson releases it.
    battle->arrangeRun([&](BattleRun& run) {
        run.tutorialStep = 7;
        run.waveHold = true;
        run.waveIndex = 3;
    });
    battle->updateProgress(3);
    EXPECT_EQ(battle->run().tutorialStep, 8);
    EXPECT_FALSE(battle->run().waveHold);
    EXPECT_TRUE(battle->getChildByTag(GameScene::kSpecialBossTag));
    // The spotlight and the hand are checked against the button's real position, not fixed
    // numbers.
    const eng::Vec2 charge = battle->hud().chargeButton->getPosition();
    expectSquare(hole(battle), charge.x, charge.y, 80);
    EXPECT_EQ(hand(battle)->getPosition(), charge);
    steps(36);
    EXPECT_TRUE(hand(battle)->isVisible());
    // The charge button sits at the bottom edge: the hand points down at it from above.
    for (int i = 0; i < 60; ++i, steps(1)) {
        const eng::Rect palm = hand(battle)->getBoundingBox();
        ASSERT_GE(palm.minY(), 0) << "the hand hangs below the screen, step " << i;
        ASSERT_LE(palm.maxY(), battle->winSize().height);
    }

    // Restarting puts the step back to 0, so step 7 and wave 3 are arranged again. The lesson must
    // still not return, which means that the record of it outlives the restart.
    battle->startGame(0);
    steps(60);
    battle->arrangeRun([&](BattleRun& run) {
        run.tutorialStep = 7;
        run.waveIndex = 3;
    });
    battle->updateProgress(3);
    EXPECT_EQ(battle->run().tutorialStep, 7);
}

// The lesson is due for "0|0" and for an empty entry. Another value on either side of the bar
// skips it, and so does a lesson marked as done, whatever the entry says.
TEST_F(TutorialSteps, StoreLessonIsSkippedOnceTheBasicFruitWasUpgraded) {
    GameScene* battle = startTutorial();
    struct Case {
        const char* basic;
        bool lesson;
    } cases[] = {{"0|0", true}, {"0|1", false}, {"1|0", false}, {"", true}, {"0|0", false}};
    auto* store = eng::SettingsStore::getInstance();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        store->setString("98721", c.basic);
        // The last case has the lesson done already.
        store->setBool("TOTURIALSTOREOVER", i + 1 == std::size(cases));
        // Clears what the case before left, or a spotlight still open from its lesson would be
        // taken for one of this case.
        battle->hideTutorialSpotlight();
        battle->setTutorialStep(7);
        battle->checkStoreTutorial();
        EXPECT_EQ(battle->run().tutorialStep, c.lesson ? 5 : 7);
        EXPECT_EQ(battle->hud().clipNode->isVisible(), c.lesson);
        // Skipping the lesson marks it as done, while starting it at step 5 does not yet. The last
        // case is left out because its mark was set beforehand.
        if (i + 1 < std::size(cases)) { EXPECT_EQ(store->getBool("TOTURIALSTOREOVER", false), !c.lesson); }
    }
}

TEST_F(TutorialSteps, StoreLessonPointsAtTheStoreButtonThenAtTheUpgradeOverTheStore) {
    GameScene* battle = startTutorial();
    steps(60);
    // The lesson belongs to the end of a battle, so the run is put into its finished state first.
    battle->arrangeRun([&](BattleRun& run) {
        run.gameEnded = true;
        run.inGaming = false;
    });
    battle->showDalibao();
    // This offer is item ':', not the ';' that step 7 makes during play.
    EXPECT_TRUE(requested(':'));
    EXPECT_FALSE(requested(';'));
    ASSERT_EQ(battle->run().tutorialStep, 5);
    EXPECT_EQ(labelText(battle), "Fruit, weapon and city wall \ncan be upgraded in the shop");
    EXPECT_EQ(battle->getChildByTag(GameScene::kTutorialLabelTag)->getPosition(), eng::Vec2(240, 100));
    expectSquare(hole(battle), 283, 180, 80);
    steps(36);
    EXPECT_TRUE(hand(battle)->isVisible());
    // The hand points at the button over none of the words below it, wherever its motion is.
    auto clearOfTheWords = [&] {
        const eng::Rect words = battle->getChildByTag(GameScene::kTutorialLabelTag)->getBoundingBox();
        for (int i = 0; i < 60; ++i, steps(1)) {
            const eng::Rect palm = hand(battle)->getBoundingBox();
            ASSERT_FALSE(palm.intersectsRect(words)) << "the hand covers the lesson's text, step " << i;
            ASSERT_GE(palm.minY(), 0);
            ASSERT_LE(palm.maxY(), battle->winSize().height);
        }
    };
    clearOfTheWords();

    // The result's store button hides the spotlight; the fruit tab shows the last step.
    battle->hideTutorialSpotlight();
    auto store = Store::create();
    ASSERT_TRUE(store);
    // Adding the store puts its fruit tab on show, and that alone moves the lesson to step 6.
    battle->addChild(store, 58);
    steps(1);
    ASSERT_EQ(battle->run().tutorialStep, 6);
    EXPECT_EQ(labelText(battle), "Fruit can upgrade and \nascend stars to get super power!");
    expectSquare(hole(battle), 290, 180, 80);
    // Over the store the mask is given a priority of its own.
    EXPECT_EQ(battle->hud().clipNode->maskPriority(), GameScene::kStoreLessonPriority);
    // The lesson counts as done as soon as step 6 opens, not when it is finished.
    EXPECT_TRUE(eng::SettingsStore::getInstance()->getBool("TOTURIALSTOREOVER", false));
    EXPECT_FALSE(battle->run().tutorialWaiting);

    // The upgrade button ends the step only once its hand is on show.
    battle->endStoreLesson();
    EXPECT_TRUE(battle->hud().clipNode->isVisible());
    steps(36);
    ASSERT_TRUE(battle->run().tutorialWaiting);
    clearOfTheWords();
    // The same call now ends the lesson and clears away the spotlight, the hand and the text.
    battle->endStoreLesson();
    EXPECT_FALSE(battle->hud().clipNode->isVisible());
    EXPECT_FALSE(hand(battle));
    EXPECT_FALSE(battle->getChildByTag(GameScene::kTutorialLabelTag));

    // Opening the fruit tab again does not start it again.
    battle->storeLessonOnFruitTab();
    EXPECT_FALSE(battle->hud().clipNode->isVisible());
}

// Restarts in the middle of a text step, when the hint, the wave hold and the touch mask are all
// active, and checks that none of them reaches the new run.
TEST_F(TutorialSteps, RestartDropsTheHintAndStartsAgainAtStepZero) {
    GameScene* battle = startTutorial();
    steps(60);
    battle->setTutorialStep(3);
    battle->playTutorial();
    battle->startGame(0);
    EXPECT_EQ(battle->run().tutorialStep, 0);
    EXPECT_FALSE(battle->getChildByTag(GameScene::kHintTag));
    EXPECT_FALSE(battle->run().waveHold);
    // Step 0 opens its spotlight only after a second, so right after the restart there must be
    // none.
    EXPECT_FALSE(battle->hud().clipNode->isVisible());
    EXPECT_FALSE(touches()->isRegistered(battle->hud().clipNode->getMask()));
}
