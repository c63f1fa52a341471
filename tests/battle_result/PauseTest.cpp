// The pause layer: when it opens, what opening saves, its buttons and the back key.
#include <string>

#include "ResultFixture.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemToggle.h"

namespace {
eng::Director* director() { return eng::Director::getInstance(); }
// Sends the key straight to the dispatcher, so whichever handlers are registered at that moment
// get it, in the dispatcher's own order.
void back() { director()->getKeypadDispatcher()->dispatchBackClicked(); }
} // namespace

// Calls the callback directly and looks at four traces of the pause: the layer, the stopped
// director, the run's flag and the count of open layers. They must change together or not at all;
// a refused pause that still raised the count would block the back key later.
TEST_F(ResultTest, PauseButtonOpensOnlyWhileTheRunGoesOn) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*prepare)(GameScene&);
        bool opens;
    };
    const Case cases[] = {
        {"running", [](GameScene&) {}, true},
        {"before the banners end",
         [](GameScene& b) { b.arrangeRun([](BattleRun& run) { run.inGaming = false; }); }, false},
        {"after the last wave",
         [](GameScene& b) { b.arrangeRun([](BattleRun& run) { run.gameEnded = true; }); }, false},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp once and will call TearDown once at the end, so
        // each round tears down first to keep the pairs balanced. Without the new fixture, the
        // pause of one case would leak into the next.
        TearDown();
        SetUp();
        GameScene* battle = runningBattle(4);
        c.prepare(*battle);
        battle->pauseCallback();
        EXPECT_EQ(pauseLayer() != nullptr, c.opens) << c.name;
        EXPECT_EQ(director()->isPaused(), c.opens) << c.name;
        EXPECT_EQ(battle->run().paused, c.opens) << c.name;
        EXPECT_EQ(battle->run().openLayerCount, c.opens ? 1 : 0) << c.name;
    }
}

// The kill counters are emptied as they are added to the tasks, so opening the pause twice in a
// run cannot count the same kill twice.
TEST_F(ResultTest, OpeningThePauseSavesEnergyAndFlushesKills) {
    GameScene* battle = runningBattle(4);
    battle->arrangeRun([&](BattleRun& run) {
        run.energy = 33.0f;
        run.monsterKills = 5;
        run.bossKills = 1;
    });
    battle->pauseCallback();
    // The fallback is 0, so reading 33 proves that the value was really written to the store.
    EXPECT_FLOAT_EQ(eng::SettingsStore::getInstance()->getFloat("68132", 0), 33.0f);
    EXPECT_EQ(Helper::getTaskData("T8"), 5);
    EXPECT_EQ(Helper::getTaskData("T6"), 1);
    EXPECT_EQ(battle->run().monsterKills + battle->run().bossKills, 0);
    ASSERT_TRUE(pauseLayer());
    EXPECT_EQ(pauseLayer()->getLocalZOrder(), 57);
}

// The last case raises only the counter and adds no layer, which shows that the count alone is
// enough to hold the key back.
TEST_F(ResultTest, BackKeyPausesOnlyWhenNothingElseHoldsIt) {
    struct Case {
        const char* name;
        void (*prepare)(GameScene&);
        bool opens;
    };
    const Case cases[] = {
        {"running", [](GameScene&) {}, true},
        {"tutorial level",
         [](GameScene& b) { b.arrangeRun([](BattleRun& run) { run.isTutorialLevel = true; }); }, false},
        {"last wave cleared",
         [](GameScene& b) { b.arrangeRun([](BattleRun& run) { run.gameEnded = true; }); }, false},
        {"new fruit pending",
         [](GameScene& b) { b.arrangeRun([](BattleRun& run) { run.fruitTutorialPending = true; }); }, false},
        {"a layer open", [](GameScene& b) { b.arrangeRun([](BattleRun& run) { run.openLayerCount = 1; }); },
         false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        GameScene* battle = runningBattle(4);
        c.prepare(*battle);
        back();
        EXPECT_EQ(pauseLayer() != nullptr, c.opens) << c.name;
        // The log line must appear exactly when the pause opens, so a refused key press leaves no
        // trace of a click.
        EXPECT_EQ(logged("gamepause click"), c.opens) << c.name;
    }
}

// The battle hears the key first and ignores it; the layer continues the game.
TEST_F(ResultTest, BackKeyOnThePauseLayerContinues) {
    GameScene* battle = runningBattle(4);
    back();
    ASSERT_TRUE(pauseLayer());
    // The count has to fall back to 0 here, or the battle would refuse the next back key as if a
    // layer were still open.
    back();
    EXPECT_FALSE(pauseLayer());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_FALSE(battle->run().paused);
    EXPECT_EQ(battle->run().openLayerCount, 0);
}

TEST_F(ResultTest, ContinueResumesTheBattle) {
    GameScene* battle = runningBattle(4);
    battle->pauseCallback();
    // The tap works although the director is paused, and its effect is checked without a step:
    // resuming happens inside the touch call.
    tapNode(pauseLayer()->getMenu()->getChildByTag(GamePause::kContinueTag));
    EXPECT_FALSE(pauseLayer());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_FALSE(battle->run().paused);
    EXPECT_EQ(battle->run().openLayerCount, 0);
}

// With 2 lives the restart costs one and begins a new run. With 0 it only asks the host for item
// '4', and the pause stays as it was.
TEST_F(ResultTest, RestartFromThePauseWithAndWithoutALife) {
    for (int livesBefore : {2, 0}) {
        TearDown();
        SetUp();
        GameScene* battle = runningBattle(4);
        // One step brings the first monster onto the field; otherwise the empty field checked
        // after the restart would prove nothing.
        steps(1);
        ASSERT_FALSE(battle->field().monsters.empty());
        setLives(livesBefore);
        battle->pauseCallback();
        // Drops what was sent up to now, so the exact number and order of requests below belong to
        // the tap alone.
        bridge.requests.clear();
        tapNode(pauseLayer()->getMenu()->getChildByTag(GamePause::kRestartTag));
        if (livesBefore == 0) {
            ASSERT_EQ(bridge.requests.size(), 1u);
            EXPECT_EQ(bridge.requests[0].item, '4');
            EXPECT_TRUE(pauseLayer());
            EXPECT_TRUE(director()->isPaused());
            EXPECT_TRUE(battle->run().paused);
            continue;
        }
        EXPECT_EQ(lives(), 1);
        EXPECT_FALSE(pauseLayer());
        EXPECT_FALSE(director()->isPaused());
        EXPECT_FALSE(battle->run().paused);
        EXPECT_TRUE(battle->field().monsters.empty());
        // The index stands before the first wave again, since wave 0 is the first one.
        EXPECT_EQ(battle->run().waveIndex, -1);
        // Order matters here: the request with b = 0 goes out before the one that names level 4
        // with b = 3.
        ASSERT_EQ(bridge.requests.size(), 2u);
        EXPECT_EQ(bridge.requests[0].item, 'P');
        EXPECT_EQ(bridge.requests[0].b, 0);
        EXPECT_EQ(bridge.requests[1].item, 'P');
        EXPECT_EQ(bridge.requests[1].a, 4);
        EXPECT_EQ(bridge.requests[1].b, 3);
    }
}

TEST_F(ResultTest, MainFromThePauseLeavesForTheMap) {
    GameScene* battle = runningBattle(4);
    battle->arrangeRun([&](BattleRun& run) { run.energy = 20.0f; });
    battle->pauseCallback();
    tapNode(pauseLayer()->getMenu()->getChildByTag(GamePause::kMainTag));
    EXPECT_EQ(bridge.requests.back().item, 'P');
    EXPECT_EQ(bridge.requests.back().b, 3);
    EXPECT_FALSE(director()->isPaused());
    // The target is noted at once, but the running scene changes only with the next step, so the
    // scene is compared after it.
    EXPECT_EQ(whichScene, 3);
    steps(1);
    EXPECT_NE(director()->getRunningScene(), scene.get());
    EXPECT_FLOAT_EQ(eng::SettingsStore::getInstance()->getFloat("68132", 0), 20.0f);
}

TEST_F(ResultTest, SwitchesFlipAndPersistTheSound) {
    GameScene* battle = runningBattle(4);
    // Music has to be playing first, or the check that the switch stops it would pass without the
    // switch doing anything.
    Helper::playMusic(music_bg, true);
    battle->pauseCallback();
    auto* music = pauseLayer()->getMenu()->getChildByTag<eng::MenuItemToggle>(GamePause::kMusicTag);
    auto* sound = pauseLayer()->getMenu()->getChildByTag<eng::MenuItemToggle>(GamePause::kSoundTag);
    ASSERT_TRUE(music && sound);
    EXPECT_EQ(music->getSelectedIndex(), 0u);
    tapNode(music);
    EXPECT_FALSE(musicon);
    // The fallback is true, so false can only come from a stored value. Index 0 of the toggle is
    // the on state and index 1 the off state.
    EXPECT_FALSE(eng::SettingsStore::getInstance()->getBool("MUSICON", true));
    EXPECT_EQ(music->getSelectedIndex(), 1u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    tapNode(music);
    EXPECT_TRUE(musicon);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    tapNode(sound);
    EXPECT_FALSE(soundon);
    EXPECT_FALSE(eng::SettingsStore::getInstance()->getBool("SOUNDON", true));
    EXPECT_EQ(sound->getSelectedIndex(), 1u);
    // Flipping the switches must not close the layer.
    EXPECT_TRUE(pauseLayer());
}
