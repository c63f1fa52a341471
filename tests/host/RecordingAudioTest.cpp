/*
 * Checks the audio wrapper that logs the calls it receives and reports them as JSON. It takes
 * ownership of another audio backend, here the null one. Music calls and effects go into separate
 * lists, both capped at kMaxRecorded, while the effect count keeps the full total.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/null/NullAudio.h"
#include "hosts/desktop/RecordingAudio.h"

using host::RecordingAudio;

TEST(RecordingAudio, DumpListsMusicCallsAndEffectsInOrder) {
    RecordingAudio audio(std::make_unique<eng::NullAudio>());
    audio.playBackgroundMusic("audio/music/a.mp3", true);
    audio.playEffect("audio/sound/click.ogg");
    audio.pauseBackgroundMusic();
    audio.playEffect("audio/sound/tomato.ogg");
    const nlohmann::json j = audio.toJson();
    EXPECT_EQ(j["music"], "audio/music/a.mp3");
    // A pause clears only the playing flag. The track name and the loop setting remain.
    EXPECT_FALSE(j["musicPlaying"].get<bool>());
    EXPECT_TRUE(j["musicLoop"].get<bool>());
    EXPECT_EQ(j["musicCalls"], nlohmann::json({"play audio/music/a.mp3", "pause"}));
    EXPECT_EQ(j["effects"], nlohmann::json({"audio/sound/click.ogg", "audio/sound/tomato.ogg"}));
    EXPECT_EQ(j["effectCount"], 2);
}

// Every shot plays an effect: over a campaign the list must not grow without end.
TEST(RecordingAudio, KeepsTheLatestEffectsAndCountsThemAll) {
    RecordingAudio audio(std::make_unique<eng::NullAudio>());
    // Goes well past the cap. With a cap of 4, for example, 11 effects are played and e7 to e10
    // remain.
    const size_t played = RecordingAudio::kMaxRecorded * 2 + 3;
    for (size_t i = 0; i < played; ++i) audio.playEffect("e" + std::to_string(i));
    // One call over the cap is enough to show that the music list is bounded too.
    for (size_t i = 0; i < RecordingAudio::kMaxRecorded + 1; ++i) audio.stopBackgroundMusic();
    const nlohmann::json j = audio.toJson();
    ASSERT_EQ(j["effects"].size(), RecordingAudio::kMaxRecorded);
    EXPECT_EQ(j["effects"].front(), "e" + std::to_string(played - RecordingAudio::kMaxRecorded));
    EXPECT_EQ(j["effects"].back(), "e" + std::to_string(played - 1));
    EXPECT_EQ(j["effectCount"], played);
    EXPECT_EQ(j["musicCalls"].size(), RecordingAudio::kMaxRecorded);
}
