// Runs the SDL2_mixer backend on SDL's dummy audio driver with a generated WAV file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/mixer/MixerAudio.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {
// Low byte first, the order WAV fields need whatever the machine's own: 22050 is 0x5622 and goes
// out as 22 56.
void put16(std::ofstream& o, uint16_t v) { o.put(char(v & 0xff)).put(char(v >> 8)); }
void put32(std::ofstream& o, uint32_t v) { put16(o, uint16_t(v & 0xffff)), put16(o, uint16_t(v >> 16)); }

// One second of a quiet 16-bit mono square wave.
void writeWav(const fs::path& p) {
    const uint32_t rate = 22050, samples = rate;
    std::ofstream o(p, std::ios::binary);
    o << "RIFF";
    // The size field counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then the samples. Here 36 + 44100 = 44136.
    put32(o, 36 + samples * 2);
    o << "WAVEfmt ";
    put32(o, 16);
    put16(o, 1);
    put16(o, 1);
    put32(o, rate);
    put32(o, rate * 2);
    put16(o, 2);
    put16(o, 16);
    o << "data";
    put32(o, samples * 2);
    // The sign flips every 50 samples, so a period is 100 samples, about 220 Hz at this rate. The
    // cast keeps the two's complement bits: -800 is stored as 64736.
    for (uint32_t i = 0; i < samples; ++i) put16(o, (i / 50) % 2 ? 800 : uint16_t(-800));
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last 0 keeps a driver already set in the environment. This has to come before the
        // test creates the audio object.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        root = fs::temp_directory_path() / ("vorelund-mixer-" + std::to_string(getpid()));
        fs::create_directories(root / "hd_yingyu/cn/audio/sound");
        writeWav(root / "hd_yingyu/cn/audio/sound/click.wav");
        eng::FileUtils::getInstance()->setResourceRoot(root.string());
        eng::FileUtils::getInstance()->setSearchPaths({"hd_yingyu/cn"});
        eng::setLogQuiet(true);
        // The hook holds this fixture's pointer, so TearDown has to take it out before the fixture
        // dies.
        eng::setLogHook([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        eng::setLogHook({});
        eng::setLogQuiet(false);
        eng::FileUtils::getInstance()->reset();
        fs::remove_all(root);
    }
    fs::path root;
    std::vector<std::string> lines;
};
} // namespace

TEST_F(MixerAudioTest, PlaysFoundSoundsAndLogsAMissingOneOnce) {
    auto audio = eng::MixerAudio::create();
    if (!audio) GTEST_SKIP() << "no SDL audio driver";
    EXPECT_GT(audio->playEffect("audio/sound/click.wav"), 0);
    EXPECT_EQ(audio->playEffect("audio/sound/none.ogg"), 0);
    EXPECT_EQ(audio->playEffect("audio/sound/none.ogg"), 0);
    // Both misses returned 0 but left one line between them, and the sound that was found left
    // none.
    EXPECT_EQ(lines.size(), 1u);

    audio->playBackgroundMusic("audio/sound/click.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "audio/sound/click.wav");
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "");

    // A different missing path gets its own line, which makes two in total, and the failed start
    // leaves no current music name behind.
    audio->playBackgroundMusic("audio/music/missing.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "");
    EXPECT_EQ(lines.size(), 2u);
    audio->end();
    // The file is still there and played before, so the 0 comes from end() alone.
    EXPECT_EQ(audio->playEffect("audio/sound/click.wav"), 0);
}
