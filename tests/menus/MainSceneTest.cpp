/*
 * Exercises the main menu and its loading screen: scene ids, music and sound switches, the exit by
 * back key, the way to the level map, and the timed animations. Most tests run the menu for one
 * frame through the fixture, then act and advance by exact numbers of steps, 60 to the second.
 * That first frame already moves the animations on, so step counts in the timing tests include it.
 * Saved settings and recorded audio calls show the effect of a tap beyond the globals.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "MenuFixture.h"
#include "app/Globals.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItemToggle.h"
#include "menus/GameLoading.h"

namespace {
// Matches part of a line, so the text may stand anywhere within a longer log entry.
bool logged(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
} // namespace

TEST_F(MenuTest, BuildingSetsSceneIdsAndStartsTheMenuMusic) {
    // The fixture leaves firstIn false and whichScene at 1, the very values expected below.
    // Changing both first proves that building the menu sets them.
    firstIn = true;
    whichScene = 0;
    eng::Director::getInstance()->runWithScene(MainScene::scene());
    steps(1);
    EXPECT_EQ(whichScene, 1);
    EXPECT_EQ(currentScene, 1);
    EXPECT_FALSE(firstIn);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), music_bg);
    ASSERT_NE(MainScene::getInstance(), nullptr);
    EXPECT_NE(MainScene::getInstance()->getChildByTag(MainScene::kHeroTag), nullptr);
    EXPECT_NE(MainScene::getInstance()->getChildByTag(MainScene::kStarTag), nullptr);
    EXPECT_NE(MainScene::getInstance()->getChildByTag(MainScene::kShineTag), nullptr);
}

TEST_F(MenuTest, MusicSwitchOffStopsAndOnRestartsThePersistedMusic) {
    runMainMenu();
    ASSERT_NE(toggle(0), nullptr);
    // Index 0 is the picture for on and 1 the one for off, for both switches.
    EXPECT_EQ(toggle(0)->getSelectedIndex(), 0u);

    tap(kMusic);
    EXPECT_FALSE(musicon);
    // storedBool falls back to true, so false can only come from a value that was really written.
    EXPECT_FALSE(storedBool("MUSICON"));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(toggle(0)->getSelectedIndex(), 1u);

    tap(kMusic);
    EXPECT_TRUE(musicon);
    EXPECT_TRUE(storedBool("MUSICON"));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), music_bg);
    EXPECT_EQ(toggle(0)->getSelectedIndex(), 0u);
    // Each of the two taps clicks once, whichever way the switch goes.
    EXPECT_EQ(clicks(), 2);
}

TEST_F(MenuTest, SwitchesShowTheClosedPictureWhenOffAtStart) {
    // Changed before the menu is built, because its first pictures and the start of the music
    // follow these globals.
    musicon = false;
    soundon = false;
    runMainMenu();
    EXPECT_EQ(toggle(0)->getSelectedIndex(), 1u);
    EXPECT_EQ(toggle(1)->getSelectedIndex(), 1u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(MenuTest, SoundSwitchClicksOnceEachWayAndPersists) {
    runMainMenu();
    tap(kSound);
    EXPECT_FALSE(soundon);
    EXPECT_FALSE(storedBool("SOUNDON"));
    EXPECT_EQ(toggle(1)->getSelectedIndex(), 1u);
    // The click is heard even though this tap turns the sound off.
    EXPECT_EQ(clicks(), 1);

    tap(kSound);
    EXPECT_TRUE(soundon);
    EXPECT_TRUE(storedBool("SOUNDON"));
    EXPECT_EQ(toggle(1)->getSelectedIndex(), 0u);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(MenuTest, BackKeyRequestsItemEightAndEndsHalfASecondLater) {
    runMainMenu();
    backKey();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].item, 8);
    EXPECT_EQ(host.requests[0].a, 0);
    EXPECT_EQ(host.requests[0].b, 0);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());

    // The end comes with step 30, half a second after the key: 29 steps must leave the director
    // running and the closing line unlogged.
    steps(29);
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    EXPECT_FALSE(logged(logLines, "==== GAME END===="));
    steps(1);
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
    EXPECT_TRUE(logged(logLines, "\n ==== GAME END====\n"));
}

TEST_F(MenuTest, StartGoesToTheLevelMapThroughTheLoadingScreen) {
    runMainMenu();
    tap({240, 220});
    // The target id is set at once, while the loading screen is the only child of the scene that
    // runs after the next step.
    EXPECT_EQ(whichScene, 3);
    EXPECT_EQ(clicks(), 1);
    steps(1);
    auto* running = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<GameLoading*>(running->getChildren()[0].get()), nullptr);
    EXPECT_EQ(currentScene, 0);
}

TEST_F(MenuTest, TaskGlowFollowsTheBonusState) {
    // All six tasks done, bonus waiting: four glows around the task button, at 0.2 s steps.
    eng::SettingsStore::getInstance()->setString("31354", "0|1|2|3|4|5");
    // These counts complete all six tasks, and the collected flag is left unset, so the bonus is
    // still waiting.
    for (auto [key, n] : {std::pair{"T0", 1}, {"T1", 1}, {"T2", 3}, {"T3", 5}, {"T4", 5}, {"T5", 3}})
        eng::SettingsStore::getInstance()->setInt(key, n);
    runMainMenu();
    // Counts the four consecutive tags from kHaloTagBase that have a node; each comparison adds 1
    // or 0.
    auto glows = [this] {
        int n = 0;
        for (int t = 0; t < 4; ++t) n += menu->getChildByTag(MainScene::kHaloTagBase + t) != nullptr;
        return n;
    };
    EXPECT_EQ(glows(), 1);
    // The first glow is there after one step. 36 more make 0.6 s, time for the other three at 0.2
    // s each.
    steps(36);
    EXPECT_EQ(glows(), 4);
    menu->removeHalos();
    // A second of further steps shows that no new glow appears after the removal.
    steps(60);
    EXPECT_EQ(glows(), 0);
}

TEST_F(MenuTest, InstanceIsClearedWhenTheMenuIsDestroyed) {
    runMainMenu();
    // An empty scene takes the menu's place. After two steps the old scene must be destroyed and
    // the static instance pointer cleared with it.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    steps(2);
    EXPECT_EQ(MainScene::getInstance(), nullptr);
}

TEST_F(MenuTest, StarGlintGrowsShrinksHidesAndTurnsSteadily) {
    runMainMenu(); // the step that shows the menu starts the cycle and advances it once
    auto* star = menu->getChildByTag(MainScene::kStarTag);
    ASSERT_NE(star, nullptr);
    // With the step already taken, 11 make 12, or 0.2 s. The later counts add up the same way: 12
    // + 78 = 90 steps, and 90 + 90 = 180.
    steps(11); // 0.2 s
    EXPECT_NEAR(star->getRotation(), 60.0f, 0.01f);
    steps(78); // 1.5 s
    EXPECT_NEAR(star->getScale(), 1.2f, 1e-4f);
    EXPECT_TRUE(star->isVisible());
    steps(90); // 3 s: shrunk to 0.2 and hidden
    EXPECT_NEAR(star->getScale(), 0.2f, 1e-4f);
    EXPECT_FALSE(star->isVisible());
    // 3 s hold 15 turns of 60 degrees, 900 in all. Both sides are reduced to within one full turn,
    // here 180, so it does not matter whether the node wraps its angle.
    EXPECT_NEAR(std::fmod(star->getRotation(), 360.0f), std::fmod(60.0f * 15, 360.0f), 0.01f);
}

TEST_F(MenuTest, FiveDandelionsFlyAndAreReplaced) {
    runMainMenu();
    // Dandelions carry no tag of their own, so they are recognised by z-order 2 together with a
    // negative tag. Another untagged child at that order would be counted too.
    auto dandelions = [this] {
        int n = 0;
        for (const auto& child : menu->getChildren())
            if (child->getLocalZOrder() == 2 && child->getTag() < 0) ++n;
        return n;
    };
    EXPECT_EQ(dandelions(), 5);
    steps(60 * 30); // every flight is over by 2 + 6 + 2 s, replacements keep the count
    EXPECT_EQ(dandelions(), 5);
}

TEST_F(MenuTest, HeroBlinksThroughThreePicturesTwice) {
    runMainMenu(); // the showing step advances the blink once
    auto* hero = dynamic_cast<eng::Sprite*>(menu->getChildByTag(MainScene::kHeroTag));
    ASSERT_NE(hero, nullptr);
    auto* cache = eng::TextureCache::getInstance();
    // `advanced` counts all steps since the blink began. A picture lasts nine steps, 0.15 s: head0
    // until step 8, head1 from 9, head2 from 18, and at 27 the second round starts with head0.
    const struct {
        int advanced;
        const char* picture;
    } table[] = {{8, "main/head0.png"},  {9, "main/head1.png"},  {17, "main/head1.png"},
                 {18, "main/head2.png"}, {27, "main/head0.png"}, {36, "main/head1.png"},
                 {45, "main/head2.png"}};
    // Starts at 1 for the step inside runMainMenu, so the first row advances 8 - 1 = 7 steps and
    // the next only one.
    int done = 1;
    for (const auto& row : table) {
        steps(row.advanced - done);
        done = row.advanced;
        SCOPED_TRACE(row.advanced);
        // Pointers are compared, which works because the cache hands out one texture per path.
        EXPECT_EQ(hero->getTexture(), cache->addImage(row.picture).get());
    }
}

// Every loading tip, at the font's size: inside the panel's sides, under the "Tips:"
// title, and still at least 11 design points tall.
TEST_F(MenuTest, LoadingTipsKeepInsideThePanelUnderTheTitle) {
    std::set<std::string> seen;
    // The tip is drawn at random on creation, so seeds are tried until seven different tips have
    // been met. The limit of 200 keeps the loop finite if one never turns up.
    for (long seed = 0; seed < 200 && seen.size() < 7; ++seed) {
        srand48(seed);
        auto loading = GameLoading::create();
        ASSERT_TRUE(loading);
        const eng::LabelBMFont *title = nullptr, *tip = nullptr;
        // The label reading "Tips:" is the title; any other label is taken as the tip.
        for (const auto& child : loading->getChildren())
            if (auto* label = dynamic_cast<eng::LabelBMFont*>(child.get()))
                (label->getString() == "Tips:" ? title : tip) = label;
        ASSERT_TRUE(title && tip);
        // insert reports false for a tip seen before, so each text is measured once.
        if (!seen.insert(tip->getString()).second) continue;
        const eng::Rect box = tip->getBoundingBox();
        // The panel spans 12 to 468 and 14 are kept free on each side, which leaves 26 to 454 for
        // the text.
        EXPECT_GE(box.minX(), 12 + 14) << tip->getString();
        EXPECT_LE(box.maxX(), 468 - 14) << tip->getString();
        EXPECT_LE(box.maxY(), title->getBoundingBox().minY() + 0.01f) << tip->getString();
        EXPECT_GE(tip->font()->size() * tip->getScaleY(), 11.0f) << tip->getString();
    }
    EXPECT_EQ(seen.size(), 7u);
}
