// Energy per level, the bar and its flashing frame, the charge button and the laser
// fort coming in and going back.
#include "FightFixture.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
std::string chargeImage(const GameScene* b) {
    const auto* button = dynamic_cast<const eng::MenuItemSprite*>(b->hud().chargeButton);
    const auto* normal = button ? dynamic_cast<const eng::Sprite*>(button->getNormalImage()) : nullptr;
    return normal ? normal->textureFileName() : std::string();
}
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}

struct FillCase {
    int level, fortLevel, hitsToFill;
};

class EnergyFill : public FightTest, public ::testing::WithParamInterface<FillCase> {};

// The level start adds one increment; the bar is full after exactly `hitsToFill` more.
TEST_P(EnergyFill, BarFillsAfterTheCountedHits) {
    const FillCase c = GetParam();
    eng::SettingsStore::getInstance()->setInt("WEPN", c.fortLevel);
    GameScene* b = battleAt(c.level);
    const float inc = 50.0f / static_cast<float>((c.level + 19) * 2);
    EXPECT_FLOAT_EQ(b->energyIncrement(), inc);
    EXPECT_FLOAT_EQ(b->run().energy, inc);
    Fort* f = fortOf(b);
    for (int i = 0; i < c.hitsToFill - 1; ++i) b->updateEnergyProgress();
    EXPECT_LT(f->charge, f->chargeMax);
    EXPECT_FALSE(b->energyFrameFlashing());
    EXPECT_TRUE(endsWith(chargeImage(b), "game/btn_charge.png")) << chargeImage(b);
    b->updateEnergyProgress();
    EXPECT_EQ(f->charge, f->chargeMax);
    EXPECT_GE(b->run().energy, static_cast<float>(f->chargeMax));
    EXPECT_LT(b->run().energy, static_cast<float>(f->chargeMax) + inc);
    EXPECT_TRUE(b->energyFrameFlashing());
    EXPECT_TRUE(endsWith(chargeImage(b), "game/btn_charge_over.png")) << chargeImage(b);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnergyFill,
                         ::testing::Values(FillCase{0, 0, 379}, FillCase{0, 3, 227}, FillCase{59, 0, 1559},
                                           FillCase{59, 3, 935}, FillCase{1, 1, 335}));

TEST_F(FightTest, EnergyComesFromTheProfileAndTheBarAnimates) {
    storeEnergy(100);
    GameScene* b = battleAt(1); // increment 1.25, fort 0 holds 500
    EXPECT_FLOAT_EQ(b->run().energy, 101.25f);
    auto* bar = b->getChildByTag<eng::ProgressTimer>(GameScene::kEnergyBarTag);
    ASSERT_TRUE(bar);
    steps(11);
    EXPECT_LT(bar->getPercentage(), 20.0f);
    steps(1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20.2f); // 101 of 500 after 0.2 s
}

// Full frame: the two frame images alternate every 0.1 s, forever.
TEST_F(FightTest, FullBarFlashesItsFrame) {
    storeEnergy(1000);
    GameScene* b = battleAt(1);
    auto* frame = b->getChildByTag<eng::Sprite>(GameScene::kEnergyFrameTag);
    ASSERT_TRUE(frame && b->energyFlash());
    const auto& frames = b->energyFlash()->getFrames();
    ASSERT_EQ(frames.size(), 2u);
    for (int period = 0; period < 3; ++period) {
        steps(5);
        EXPECT_TRUE(frame->isFrameDisplayed(frames[0].frame.get())) << period;
        steps(1);
        EXPECT_TRUE(frame->isFrameDisplayed(frames[1].frame.get())) << period;
        steps(5);
        EXPECT_TRUE(frame->isFrameDisplayed(frames[1].frame.get())) << period;
        steps(1);
        EXPECT_TRUE(frame->isFrameDisplayed(frames[0].frame.get())) << period;
    }
}

struct ChargeCase {
    const char* name;
    bool fullBar;
    int gems;
    bool laser; ///< the laser fort comes
    int gemsAfter;
    bool asksForGems; ///< item '6' with the director paused
};

class ChargePath : public FightTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(ChargePath, ChargeButton) {
    const ChargeCase c = GetParam();
    storeEnergy(c.fullBar ? 600.0f : 0.0f);
    setGems(c.gems);
    GameScene* b = battleAt(1);
    Fort* f = fortOf(b);
    b->chargeAll(nullptr);
    EXPECT_EQ(Helper::getGemNum(), c.gemsAfter);
    EXPECT_EQ(requestsOf('6'), c.asksForGems ? 1 : 0);
    EXPECT_EQ(paused(), c.asksForGems);
    EXPECT_EQ(b->hud().chargeButton->isVisible(), !c.laser);
    EXPECT_EQ(b->run().normalFortReady, !c.laser);
    if (!c.fullBar && c.laser) {
        EXPECT_EQ(f->charge, static_cast<int>(static_cast<float>(f->chargeMax) + b->energyIncrement()));
        EXPECT_FLOAT_EQ(storedEnergy(), static_cast<float>(f->chargeMax));
    }
    steps(23);
    EXPECT_FALSE(b->run().jiguangReady);
    steps(1);
    EXPECT_EQ(b->run().jiguangReady, c.laser);
    EXPECT_EQ(b->getChildByTag(GameScene::kLaserFortTag) != nullptr, c.laser);
}

INSTANTIATE_TEST_SUITE_P(Paths, ChargePath,
                         ::testing::Values(ChargeCase{"FullBar", true, 0, true, 0, false},
                                           ChargeCase{"TenGems", false, 10, true, 0, false},
                                           ChargeCase{"NineGems", false, 9, false, 9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Short of gems: the bought gems arrive, the game resumes and the next press charges.
TEST_F(FightTest, BoughtGemsChargeOnTheNextPress) {
    setGems(3);
    GameScene* b = battleAt(1);
    b->chargeAll(nullptr);
    ASSERT_TRUE(paused());
    answer(true, '6');
    steps(1);
    EXPECT_FALSE(paused());
    EXPECT_EQ(b->run().gemCount, 83);
    b->chargeAll(nullptr);
    EXPECT_EQ(Helper::getGemNum(), 73);
    EXPECT_FALSE(b->run().normalFortReady);
}

// A press while the laser fort is in place or the normal fort is still coming back does
// nothing, so a charge is never spent twice.
TEST_F(FightTest, ChargeIsRefusedUntilTheNormalFortIsBack) {
    setGems(50);
    GameScene* b = battleAt(1);
    bringLaser(b);
    b->chargeAll(nullptr);
    EXPECT_EQ(Helper::getGemNum(), 50);
    b->shoutJiguang(0);
    steps(58); // the beam ends: charge button back, normal fort coming
    ASSERT_TRUE(b->hud().chargeButton->isVisible());
    EXPECT_FALSE(b->run().normalFortReady);
    b->chargeAll(nullptr);
    EXPECT_EQ(Helper::getGemNum(), 50);
    steps(18);
    EXPECT_TRUE(b->run().normalFortReady);
    b->chargeAll(nullptr);
    EXPECT_EQ(Helper::getGemNum(), 40);
}

// One charge, one shot: the beam lasts 0.96 s, the normal fort is back 0.3 s later.
TEST_F(FightTest, LaserFortFiresOnceAndTheNormalFortReturns) {
    storeEnergy(600);
    GameScene* b = battleAt(1);
    EXPECT_TRUE(b->energyFrameFlashing());
    bringLaser(b);
    for (int tag : {GameScene::kFortBaseTag, GameScene::kFortTag, GameScene::kFortTopTag})
        EXPECT_FALSE(b->getChildByTag(tag)->isVisible()) << tag;
    eng::Vec2 aim(300, 500);
    b->controlfort(aim);
    eng::Node* laser = b->getChildByTag(GameScene::kLaserFortTag);
    ASSERT_TRUE(laser && laser->getChildByTag(GameScene::kBeamTag));
    EXPECT_FALSE(b->run().jiguangShoutOver);
    EXPECT_NEAR(laser->getRotation(), std::atan(60.0f / 370.0f) * 57.29578f, 1e-3);
    EXPECT_FLOAT_EQ(storedEnergy(), 0.0f);
    EXPECT_FLOAT_EQ(b->run().energy, b->energyIncrement()); // one increment back after the shot
    EXPECT_FALSE(b->energyFrameFlashing());
    eng::Vec2 again(100, 500);
    b->controlfort(again); // no second beam
    EXPECT_NEAR(laser->getRotation(), std::atan(60.0f / 370.0f) * 57.29578f, 1e-3);
    steps(57);
    EXPECT_TRUE(b->getChildByTag(GameScene::kLaserFortTag));
    steps(1);
    EXPECT_FALSE(b->getChildByTag(GameScene::kLaserFortTag));
    EXPECT_TRUE(b->run().jiguangShoutOver);
    EXPECT_FALSE(b->run().jiguangReady);
    EXPECT_TRUE(endsWith(chargeImage(b), "game/btn_charge.png"));
    EXPECT_TRUE(b->getChildByTag(GameScene::kFortTag)->isVisible());
    steps(17);
    EXPECT_FALSE(b->run().normalFortReady);
    steps(1);
    EXPECT_TRUE(b->run().normalFortReady);
    EXPECT_FLOAT_EQ(b->getChildByTag(GameScene::kFortTag)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(b->getChildByTag(GameScene::kLoadedFruitTag)->getScale(), 0.5f);
}

// Level 0 charges only in the laser lesson (step 8 with the special boss), and then free.
TEST_F(FightTest, TutorialLevelChargesOnlyInTheLaserLesson) {
    setGems(20);
    GameScene* b = battleAt(0);
    b->setTutorialStep(8);
    b->chargeAll(nullptr); // no special boss yet
    EXPECT_TRUE(b->run().normalFortReady);
    b->createSpecialBoss(-1);
    b->setTutorialStep(7);
    b->chargeAll(nullptr);
    EXPECT_TRUE(b->run().normalFortReady);
    b->setTutorialStep(8);
    setGems(0);
    b->hud().clipNode->setVisible(true);
    b->getChildByTag(GameScene::kHandTag)->setVisible(true);
    b->chargeAll(nullptr);
    EXPECT_FALSE(b->run().normalFortReady);
    EXPECT_EQ(Helper::getGemNum(), 0);
    EXPECT_EQ(requestsOf('6'), 0);
    EXPECT_FALSE(b->hud().clipNode->isVisible());
    EXPECT_FALSE(b->getChildByTag(GameScene::kHandTag)->isVisible());
}

// A restart with the laser fort in place brings the normal fort, the charge button and a
// resting bar frame back; the energy is the stored one.
TEST_F(FightTest, RestartWithTheLaserFortInPlace) {
    setGems(10);
    GameScene* b = battleAt(1);
    b->chargeAll(nullptr);
    steps(24);
    ASSERT_TRUE(b->run().jiguangReady);
    storeEnergy(0);
    b->startGame(1);
    EXPECT_FALSE(b->getChildByTag(GameScene::kLaserFortTag));
    EXPECT_FALSE(b->run().jiguangReady);
    EXPECT_TRUE(b->run().normalFortReady);
    EXPECT_TRUE(b->hud().chargeButton->isVisible());
    EXPECT_TRUE(endsWith(chargeImage(b), "game/btn_charge.png"));
    EXPECT_FALSE(b->energyFrameFlashing());
    EXPECT_FLOAT_EQ(b->run().energy, b->energyIncrement());
    EXPECT_TRUE(b->getChildByTag(GameScene::kFortTag)->isVisible());
}
