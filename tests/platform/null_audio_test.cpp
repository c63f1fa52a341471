/*
 * Checks the silent audio engine that stands in for real sound: it records calls in order, keeps
 * track of the current music and limits the length of its record. The last part of its role is
 * being the default behind the global audio instance, which can be replaced and restored.
 */
#include <gtest/gtest.h>

#include "engine/audio/null/NullAudio.h"

using eng::AudioEngine;
using eng::NullAudio;

TEST(NullAudio, RecordsEveryCallInOrderAndTracksTheMusic) {
    NullAudio audio;
    audio.preloadEffect("audio/sound/npcdie.ogg");
    audio.playBackgroundMusic("audio/music/background.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "audio/music/background.mp3");
    int a = audio.playEffect("audio/sound/click.ogg");
    int b = audio.playEffect("audio/sound/tomato.ogg");
    // Effect ids are positive and differ between plays, as with a real engine's handles.
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Pausing keeps the name of the music so that it can resume; stopping below clears it.
    EXPECT_EQ(audio.currentMusic(), "audio/music/background.mp3");
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");
    audio.end();

    // One entry for each call that acts on the audio. The queries made in between leave no trace
    // in the record.
    const char* ops[] = {"preloadEffect",        "playBackgroundMusic",   "playEffect",          "playEffect",
                         "pauseBackgroundMusic", "resumeBackgroundMusic", "stopBackgroundMusic", "end"};
    ASSERT_EQ(audio.calls().size(), std::size(ops));
    for (size_t i = 0; i < std::size(ops); ++i) EXPECT_EQ(audio.calls()[i].op, ops[i]) << i;
    // Entry 1 is the music call, which was started with looping on.
    EXPECT_TRUE(audio.calls()[1].loop);
    EXPECT_EQ(audio.effectsPlayed(),
              (std::vector<std::string>{"audio/sound/click.ogg", "audio/sound/tomato.ogg"}));
}

TEST(NullAudio, ResumeWithoutMusicPlaysNothing) {
    NullAudio audio;
    // With nothing started, pause and resume must not make music appear to play.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(AudioEngineInstance, DefaultsToNullAudioAndCanBeReplaced) {
    // Passing null brings back the default engine, which the last line uses to undo the
    // replacement.
    AudioEngine::setInstance(nullptr);
    ASSERT_NE(dynamic_cast<NullAudio*>(AudioEngine::getInstance()), nullptr);
    auto own = std::make_unique<NullAudio>();
    // Taken before the move, since `own` is empty afterwards.
    NullAudio* raw = own.get();
    AudioEngine::setInstance(std::move(own));
    AudioEngine::getInstance()->playEffect("x.ogg");
    EXPECT_EQ(raw->effectsPlayed(), std::vector<std::string>{"x.ogg"});
    AudioEngine::setInstance(nullptr);
}

// A long headless run plays tens of thousands of effects: the record keeps the latest.
TEST(NullAudio, KeepsTheLatestCallsOnly) {
    NullAudio audio;
    // Ten calls more than fit push out e0 to e9, so the record starts at e10 and ends with the
    // last one played.
    const size_t played = NullAudio::kMaxCalls + 10;
    for (size_t i = 0; i < played; ++i) audio.playEffect("e" + std::to_string(i) + ".ogg");
    ASSERT_EQ(audio.calls().size(), NullAudio::kMaxCalls);
    EXPECT_EQ(audio.calls().front().file, "e10.ogg");
    EXPECT_EQ(audio.calls().back().file, "e" + std::to_string(played - 1) + ".ogg");
    // The limit holds for other kinds of calls too: this one enters at the back and the size stays
    // the same.
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.calls().size(), NullAudio::kMaxCalls);
    EXPECT_EQ(audio.calls().back().op, "stopBackgroundMusic");
}
