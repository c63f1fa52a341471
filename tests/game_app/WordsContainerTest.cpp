/*
 * Checks what WordsContainer::init does to the stored profile and to the global switches, names
 * and scene numbers. A mark under key "578432" decides whether first-run values are written, while
 * the globals are set on every call. Each test starts with an empty in-memory store.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/WordsContainer.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/scene/Director.h"

namespace {
class WordsContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    }
    void TearDown() override { eng::SettingsStore::setInstance(nullptr); }
    eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }
};
} // namespace

TEST_F(WordsContainerTest, FirstLaunchWritesTheProfileOnceAndMarksIt) {
    WordsContainer::init();
    EXPECT_EQ(store().getInt("578432", 1), 2);
    EXPECT_EQ(Helper::getFrozenNum(), 1); // one prop of each kind at first run
    // The changes make a rewrite visible: one frozen prop plus 4 must still read 5 after the
    // second init.
    Helper::coinNumDesc(250);
    Helper::frozenNumDesc(4);
    WordsContainer::init(); // second launch: nothing is rewritten
    EXPECT_EQ(Helper::getCoinNum(), 250);
    EXPECT_EQ(Helper::getFrozenNum(), 5);
}

TEST_F(WordsContainerTest, AProfileFromAnEarlierRunIsNotInitialised) {
    // Sets the mark by hand, so init has to leave the store alone. Coins are stored encoded, hence
    // Helper::encode.
    store().setInt("578432", 2);
    store().setInt("26541", Helper::encode(42)); // coins
    WordsContainer::init();
    EXPECT_EQ(Helper::getCoinNum(), 42);
    EXPECT_FALSE(store().has("22321")); // no level list was written
}

TEST_F(WordsContainerTest, SwitchesNamesAndScenesAreSet) {
    store().setBool("MUSICON", false);
    // Starts from values init must overwrite, so the checks can't pass by default.
    currentScene = 3;
    whichScene = 2;
    firstIn = false;
    WordsContainer::init();
    EXPECT_FALSE(musicon);
    EXPECT_TRUE(soundon);
    EXPECT_EQ(currentScene, 0);
    EXPECT_EQ(whichScene, 0);
    EXPECT_TRUE(firstIn);
    EXPECT_EQ(fontBMG1, "ziti/fontgreen.fnt");
    EXPECT_EQ(effect_shot0, "audio/sound/tomato.ogg");
    EXPECT_EQ(music_bg, "audio/music/background.mp3");
    EXPECT_EQ(atlasWidth, 0.0f); // no asset tree here: the digit cell stays empty
}
