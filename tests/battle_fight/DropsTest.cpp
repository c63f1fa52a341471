// Coin and gem drops flying to the counters, drops cut short by leaving, the revive
// answers and the kill counters of the daily tasks.
#include <algorithm>
#include <cstring>

#include "FightFixture.h"
#include "app/Globals.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/nodes/LabelAtlas.h"
#include "units/Defence.h"

namespace {
struct DropCase {
    bool gem;
    int amount;
    float pulseHalf; ///< seconds of each half of the counter's pulse
};
}

class DropFlight : public FightTest, public ::testing::WithParamInterface<DropCase> {};

// Counted at once, credited when it reaches the counter 1.5 s later, then the pulse.
TEST_P(DropFlight, CreditedOnArrival) {
    const DropCase c = GetParam();
    GameScene* b = battleAt(5);
    auto sink = std::make_unique<eng::NullAudio>();
    eng::NullAudio* audio = sink.get();
    eng::AudioEngine::setInstance(std::move(sink));
    soundon = true;
    effect_coin = "audio/sound/coin.ogg"; // the fixture fills no sound names
    effect_gem = "audio/sound/gem.ogg";
    const std::string chime = c.gem ? effect_gem : effect_coin;
    auto chimes = [&] {
        const auto played = audio->effectsPlayed();
        return std::count(played.begin(), played.end(), chime);
    };
    const int before = c.gem ? Helper::getGemNum() : Helper::getCoinNum();
    c.gem ? b->createGems(c.amount, 100, 300) : b->createCoins(c.amount, 100, 300);
    EXPECT_EQ(c.gem ? b->run().gemsCollected : b->run().coinsCollected, c.amount);
    ASSERT_EQ(b->field().dropsInFlight.size(), 1u);
    // Held: the drop removes itself from the scene when it lands.
    eng::RefPtr<eng::Node> drop(b->field().dropsInFlight.front().node);
    const eng::Vec2 target(b->winSize().width - 90, b->winSize().height - (c.gem ? 60 : 30));
    auto* counter =
        b->getChildByTag<eng::LabelAtlas>(c.gem ? GameScene::kGemCountTag : GameScene::kCoinCountTag);
    ASSERT_TRUE(counter);
    steps(60);
    EXPECT_FLOAT_EQ(drop->getPositionX(), 100);
    steps(15);
    EXPECT_NEAR(drop->getPositionX(), (100 + target.x) / 2, 0.5f);
    steps(14);
    EXPECT_EQ(c.gem ? Helper::getGemNum() : Helper::getCoinNum(), before);
    EXPECT_EQ(chimes(), 0);
    steps(1);
    EXPECT_EQ(c.gem ? Helper::getGemNum() : Helper::getCoinNum(), before + c.amount);
    EXPECT_EQ(chimes(), 1); // the pick-up is heard as it lands
    EXPECT_EQ(counter->getString(), std::to_string(before + c.amount));
    EXPECT_FALSE(drop->getParent());
    EXPECT_TRUE(b->field().dropsInFlight.empty());
    const int half = static_cast<int>(c.pulseHalf * 60 + 0.5f);
    steps(half);
    EXPECT_FLOAT_EQ(counter->getScale(), 1.5f);
    steps(half);
    EXPECT_FLOAT_EQ(counter->getScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DropFlight,
                         ::testing::Values(DropCase{false, 5, 0.1f}, DropCase{true, 3, 0.5f}));

// Restarting or leaving the battle mid-flight credits what was dropped, once.
class DropCutShort : public FightTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DropCutShort, CreditedWhenTheFlightIsCut) {
    const bool leave = GetParam();
    GameScene* b = battleAt(5);
    const int coins = Helper::getCoinNum(), gems = Helper::getGemNum();
    b->createCoins(7, 200, 300);
    b->createGems(2, 200, 300);
    b->createCoins(0, 220, 300);
    steps(80);
    if (leave) {
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        scene.reset();
        steps(1);
        EXPECT_EQ(GameScene::getinstance(), nullptr);
    } else {
        b->startGame(5);
        EXPECT_TRUE(b->field().dropsInFlight.empty());
        EXPECT_FALSE(b->getChildByTag(GameScene::kDropTag));
        EXPECT_EQ(b->run().coinCount, coins + 7);
    }
    EXPECT_EQ(Helper::getCoinNum(), coins + 7);
    EXPECT_EQ(Helper::getGemNum(), gems + 2);
    steps(30);
    EXPECT_EQ(Helper::getCoinNum(), coins + 7);
    EXPECT_EQ(Helper::getGemNum(), gems + 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, DropCutShort, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Leave" : "Restart"); });

// The revive answer: bought, the wall is back and invincible and the field struck (by
// meteors, or directly when none is left); declined, the defeat; the director resumes
// unless the pause layer is open.
struct ReviveCase {
    const char* name;
    bool success;
    bool meteorsLeft;
    bool pauseLayerOpen;
};

class Revive : public FightTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(Revive, Answer) {
    const ReviveCase c = GetParam();
    GameScene* b = battleAt(5);
    stepUntilRunning();
    eng::RefPtr<Monster> m = placeMonster(0, 240, 187);
    if (!c.meteorsLeft) m->arrangeStatus([&](MonsterStatus& s) { s.meteorTargets = 0; });
    b->defenceBeAttacting(100000, m);
    ASSERT_TRUE(b->run().reviveOpen);
    ASSERT_TRUE(paused());
    b->arrangeRun([&](BattleRun& run) { run.paused = c.pauseLayerOpen; });
    answer(c.success, '8');
    steps(1);
    EXPECT_FALSE(b->run().reviveOpen);
    EXPECT_EQ(paused(), c.pauseLayerOpen);
    Defence* wall = b->getChildByTag<Defence>(GameScene::kWallTag);
    if (!c.success) {
        EXPECT_EQ(b->run().resultShown, 0);
        EXPECT_TRUE(b->run().gameEnded);
        return;
    }
    EXPECT_FALSE(b->run().gameEnded);
    EXPECT_TRUE(b->run().inGaming);
    EXPECT_EQ(wall->hp, wall->maxHp);
    EXPECT_TRUE(wall->invincible);
    EXPECT_EQ(b->run().resultShown, -1);
    if (c.pauseLayerOpen) return;
    EXPECT_EQ(m->status().dead, !c.meteorsLeft);
    steps(18);
    EXPECT_TRUE(m->status().dead);
    wall->hp = 10;
    answer(true, '8'); // a second answer is not a second revive
    steps(1);
    EXPECT_EQ(wall->hp, 10);
}

INSTANTIATE_TEST_SUITE_P(Answers, Revive,
                         ::testing::Values(ReviveCase{"BoughtMeteors", true, true, false},
                                           ReviveCase{"BoughtNoMeteorLeft", true, false, false},
                                           ReviveCase{"BoughtUnderThePauseLayer", true, true, true},
                                           ReviveCase{"Declined", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Kills by any weapon count until the flush adds them to "T8" (monsters) and "T6"
// (bosses) and starts again from 0.
TEST_F(FightTest, KillCountersFlushToTheTasks) {
    GameScene* b = battleAt(5);
    for (bool boss : {false, false, true, false})
        placeMonster(0, 240, 400, boss)->beAttack(21, 9999999, 1.0f);
    EXPECT_EQ(b->run().monsterKills, 3);
    EXPECT_EQ(b->run().bossKills, 1);
    b->flushKillCounters();
    EXPECT_EQ(Helper::getTaskData("T8"), 3);
    EXPECT_EQ(Helper::getTaskData("T6"), 1);
    EXPECT_EQ(b->run().monsterKills, 0);
    EXPECT_EQ(b->run().bossKills, 0);
    b->addShotMonNum();
    b->flushKillCounters();
    b->flushKillCounters();
    EXPECT_EQ(Helper::getTaskData("T8"), 4);
    EXPECT_EQ(Helper::getTaskData("T6"), 1);
}

// Seven-digit coins and gems shrink to stay between their icons and the screen's edge.
TEST_F(FightTest, LongCountsStayBetweenTheirIconsAndTheEdge) {
    GameScene* b = battleAt(5);
    Helper::coinNumDesc(9999999);
    Helper::gemNumDesc(1234567);
    b->updateCoin(nullptr, 0);
    b->updateGem(nullptr, 0);
    for (auto [tag, icon] :
         {std::pair{GameScene::kCoinCountTag, "coin.png"}, std::pair{GameScene::kGemCountTag, "gem.png"}}) {
        SCOPED_TRACE(icon);
        auto* count = b->getChildByTag<eng::LabelAtlas>(tag);
        ASSERT_TRUE(count);
        const eng::Rect box = count->getBoundingBox();
        EXPECT_LE(box.maxX(), b->winSize().width);
        for (const auto& child : b->getChildren()) {
            const auto* sprite = dynamic_cast<const eng::Sprite*>(child.get());
            const std::string file = sprite ? sprite->textureFileName() : "";
            if (file.size() < 8 ||
                file.compare(file.size() - std::strlen(icon), std::strlen(icon), icon) != 0)
                continue;
            if (std::abs(sprite->getPositionY() - count->getPositionY()) > 1) continue;
            EXPECT_GE(box.minX(), sprite->getBoundingBox().maxX()) << "the count covers its icon";
        }
    }
}
