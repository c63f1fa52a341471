/*
 * Checks the store's outer frame: its opening and closing animations, the row of tab buttons and
 * its hold on touches. Tests tap at fixed design points and then compare node positions, scales
 * and parents after an exact number of steps, 60 to a second. Tab changes are checked straight
 * after the tap, with no step between, so the buttons have to be in place at once. Closing tests
 * hold their own reference to the frame, because the scene drops it when the animation ends.
 */
#include "StoreFixture.h"

#include "engine/audio/null/NullAudio.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace {
// Positions of buttons and captions while tab 0 is selected. Selecting tab n shifts those numbered
// 1 to n left by 18 and leaves the rest here.
constexpr float kButtonX[4] = {65, 163, 244, 325};
constexpr float kCaptionX[4] = {110, 208, 290, 368};

/// Tab button n (bottom-left anchored) is hit a little inside its corner.
void tapTab(int n) { StoreTest::tap(kButtonX[n] + 10, 590); }

// Claims each touch that reaches it, so a count above zero means the store let one through.
struct Recorder : eng::Layer {
    bool onTouchBegan(eng::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};
} // namespace

TEST_F(StoreTest, OpensOnTheFruitTabGrowingElasticallyToFullSize) {
    // Built by hand because openStore would run the whole opening before the starting scale of 0.2
    // could be read.
    auto veil = eng::LayerColor::create({0, 0, 0, 122});
    scene->addChild(veil, 100, 399);
    auto frame = Store::create();
    ASSERT_TRUE(frame);
    EXPECT_EQ(Store::sharedStatic(), frame.get());
    frame->setPosition(240, 360);
    scene->addChild(frame, 100);
    EXPECT_FLOAT_EQ(frame->getScale(), 0.2f);
    steps(59);
    EXPECT_NE(frame->getNumberOfRunningActions(), 0);
    steps(1);
    EXPECT_EQ(frame->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(frame->getScale(), 1.0f);
    EXPECT_EQ(frame->getCurrentTab(), 0);
    for (int i = 0; i < 4; ++i) {
        auto* caption = frame->getChildByTag<eng::LabelBMFont>(Store::kCaptionTagBase + i);
        ASSERT_NE(caption, nullptr);
        EXPECT_FLOAT_EQ(caption->getPositionX(), kCaptionX[i]);
    }
    EXPECT_EQ(frame->getChildByTag<eng::LabelBMFont>(21)->getString(), "Weapon");
    EXPECT_EQ(frame->getChildByTag<eng::LabelBMFont>(22)->getString(), "Castle");
}

TEST_F(StoreTest, TabButtonsSlideEighteenPointsAndComeBack) {
    ASSERT_TRUE(openStore());
    auto* menu = store->getTabMenu();
    auto buttonX = [&](int n) { return menu->getChildByTag(n)->getPositionX(); };
    auto buttonY = [&](int n) { return menu->getChildByTag(n)->getPositionY(); };
    auto captionX = [&](int n) { return store->getChildByTag(20 + n)->getPositionX(); };

    tapTab(3);
    ASSERT_EQ(store->getCurrentTab(), 3);
    EXPECT_FLOAT_EQ(buttonX(0), 65);
    EXPECT_FLOAT_EQ(captionX(0), 110);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FLOAT_EQ(buttonX(n), kButtonX[n] - 18) << n;
        EXPECT_FLOAT_EQ(captionX(n), kCaptionX[n] - 18) << n;
    }
    // The selected button sits 3 points lower than the others.
    EXPECT_FLOAT_EQ(buttonY(3), 579);
    EXPECT_FLOAT_EQ(buttonY(0), 582);
    EXPECT_FLOAT_EQ(buttonY(1), 582);

    // Tab 0's button did not move, so its first position is still where it is hit.
    tapTab(0);
    ASSERT_EQ(store->getCurrentTab(), 0);
    for (int n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(buttonX(n), kButtonX[n]) << n;
        EXPECT_FLOAT_EQ(captionX(n), kCaptionX[n]) << n;
        EXPECT_FLOAT_EQ(buttonY(n), n == 0 ? 579 : 582) << n;
    }
}

TEST_F(StoreTest, NeighbouringTabMovesOnlyTheButtonBetween) {
    ASSERT_TRUE(openStore());
    auto* menu = store->getTabMenu();
    tapTab(1);
    ASSERT_EQ(store->getCurrentTab(), 1);
    // The selected tab again: only the click sound.
    auto* audio = dynamic_cast<eng::NullAudio*>(eng::AudioEngine::getInstance());
    ASSERT_NE(audio, nullptr);
    const size_t clicks = audio->effectsPlayed().size();
    // Button 1 now starts at 163 - 18 = 145, so the tap at 155 is again 10 points inside it.
    tap(kButtonX[1] - 18 + 10, 590);
    EXPECT_EQ(audio->effectsPlayed().size(), clicks + 1);
    EXPECT_EQ(store->getCurrentTab(), 1);
    EXPECT_FLOAT_EQ(menu->getChildByTag(1)->getPositionX(), kButtonX[1] - 18);
    // Going from tab 1 to tab 2 shifts only button 2, which until this tap is still at its first
    // position.
    tapTab(2);
    ASSERT_EQ(store->getCurrentTab(), 2);
    EXPECT_FLOAT_EQ(menu->getChildByTag(1)->getPositionX(), kButtonX[1] - 18);
    EXPECT_FLOAT_EQ(menu->getChildByTag(2)->getPositionX(), kButtonX[2] - 18);
    EXPECT_FLOAT_EQ(store->getChildByTag(22)->getPositionX(), kCaptionX[2] - 18);
    EXPECT_FLOAT_EQ(menu->getChildByTag(3)->getPositionX(), kButtonX[3]);
    EXPECT_FLOAT_EQ(store->getChildByTag(23)->getPositionX(), kCaptionX[3]);
    EXPECT_FLOAT_EQ(menu->getChildByTag(2)->getPositionY(), 579);
    EXPECT_FLOAT_EQ(menu->getChildByTag(1)->getPositionY(), 582);
}

TEST_F(StoreTest, SwallowsTouchesOutsideItsButtons) {
    auto below = eng::makeRef<Recorder>();
    below->setTouchEnabled(true);
    scene->addChild(below);
    ASSERT_TRUE(openStore());
    // One point in a corner and one high up, both away from the buttons.
    tap(20, 20);
    tap(240, 700);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(store->getCurrentTab(), 0);
}

TEST_F(StoreTest, BackKeyTwiceDuringClosingRemovesTheFrameOnce) {
    ASSERT_TRUE(openStore());
    // Keeps the frame alive once the scene lets go of it, so its parent and registration can still
    // be checked.
    eng::RefPtr<Store> keep(store);
    auto* keys = eng::Director::getInstance()->getKeypadDispatcher();
    keys->dispatchBackClicked();
    steps(5);
    // Lands five steps into a close of nine. If it restarted the shrink, the frame would still
    // have a parent at step nine.
    keys->dispatchBackClicked();
    steps(3);
    EXPECT_EQ(keep->getParent(), scene.get());
    steps(1); // 0.15 s after the first press
    EXPECT_EQ(keep->getParent(), nullptr);
    steps(10);
    EXPECT_EQ(keep->getParent(), nullptr);
    // Over an unknown scene only the frame goes; the opener's veil stays.
    EXPECT_NE(scene->getChildByTag(399), nullptr);
    EXPECT_FALSE(eng::Director::getInstance()->getTouchDispatcher()->isRegistered(keep.get()));
}

TEST_F(StoreTest, CloseButtonShrinksTheFrameAway) {
    ASSERT_TRUE(openStore());
    eng::RefPtr<Store> keep(store);
    tapNode(store->getTabMenu()->getChildByTag(Store::kCloseTag));
    steps(8);
    EXPECT_EQ(keep->getParent(), scene.get());
    EXPECT_LT(keep->getScale(), 0.3f);
    steps(1);
    EXPECT_EQ(keep->getParent(), nullptr);
}
