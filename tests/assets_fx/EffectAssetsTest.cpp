// Every generated particle effect loads through the engine and behaves as its use needs;
// every sound decodes to real audio.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
// Each name stands for lizixiaoguo/<name>.plist. The tests treat "finallevel" apart from the
// others, as it is the one effect that must run without end.
const std::vector<std::string> kEffects = {"appearsankaixingxing",
                                           "appearxingxing",
                                           "appearyuanquan",
                                           "guaiwufasan",
                                           "fasanxingxingxunsu",
                                           "fasanxunsu",
                                           "bomb",
                                           "zhongduchangdi",
                                           "zhongdu",
                                           "ranshao",
                                           "disappear",
                                           "frozen1",
                                           "frozen2",
                                           "repairdefence",
                                           "zhuangji",
                                           "xingxingbeijin",
                                           "levelup",
                                           "finallevel"};

// Each name stands for audio/sound/<name>.ogg.
const std::vector<std::string> kSounds = {
    "levelsuccess", "levelover",     "click",   "tomato", "npcattack", "npcdie",    "readygo",
    "tunshi",       "miss",          "block",   "laser",  "explosion", "frozen",    "star",
    "bossdrop",     "changetolaser", "fruitup", "coin",   "gem",       "bossenter", "locked"};

class EffectAssets : public ::testing::Test {
protected:
    // Besides pointing the engine at the assets, this collects its log lines, so a load that
    // succeeds but logs something can still fail a test.
    void SetUp() override {
        eng::Director::reset();
        auto* files = eng::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(VORELUND_ASSET_ROOT);
        files->setSearchPaths({"hd_yingyu/cn"});
        eng::setLogHook([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The hook captures this fixture object, so it must be taken out before the object is
        // destroyed, or the next log line would write into freed memory.
        eng::setLogHook({});
        eng::TextureCache::getInstance()->removeAll();
        eng::FileUtils::getInstance()->reset();
    }
    std::vector<std::string> logLines;
};

/// Seconds of audio and the peak sample of an OGG Vorbis file.
bool decodeVorbis(const std::string& path, double& seconds, float& peak) {
    OggVorbis_File vf;
    // On a failed open nothing has been set up, so there is nothing to clear, and seconds and peak
    // keep the caller's values.
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    seconds = ov_time_total(&vf, -1);
    peak = 0;
    float** pcm = nullptr;
    int section = 0;
    // Declared outside the loop because the last value decides the result: 0 means the end of the
    // stream, a negative value a decoding error.
    long n;
    // Each round yields up to 4096 samples per channel, and the peak is taken from the first
    // channel. Decoded floats are not limited to 1.0, which is how a clipped sound shows up.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(pcm[0][i]));
    ov_clear(&vf);
    return n == 0;
}
} // namespace

TEST_F(EffectAssets, EveryParticleFileLoadsWithTextureAndFiniteLifeExceptTheEndlessGlow) {
    for (const auto& name : kEffects) {
        SCOPED_TRACE(name);
        auto effect = eng::ParticleSystem::create("lizixiaoguo/" + name + ".plist");
        ASSERT_TRUE(effect);
        EXPECT_GT(effect->getLife(), 0.0f);
        // The endless effect must carry exactly the engine's infinity constant, and the others a
        // positive duration.
        if (name == "finallevel") EXPECT_EQ(effect->getDuration(), eng::ParticleSystem::kDurationInfinity);
        else EXPECT_GT(effect->getDuration(), 0.0f);
    }
    // The message is only evaluated when the check fails, and then the list has a first line to
    // show.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(EffectAssets, FiniteEffectsEndAndRemoveThemselves) {
    auto scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    for (const auto& name : kEffects) {
        // An endless effect would never leave the scene, and the final count could not reach zero.
        if (name == "finallevel") continue;
        auto effect = eng::ParticleSystem::create("lizixiaoguo/" + name + ".plist");
        ASSERT_TRUE(effect) << name;
        // Without this a finished effect would stay in the scene as a child, and the count below
        // could not tell it from a running one.
        effect->setAutoRemoveOnFinish(true);
        scene->addChild(effect);
    }
    // All effects run side by side for 720 steps, twelve seconds at 60 steps a second, which has
    // to cover the longest emission plus the life of its last particles.
    for (int i = 0; i < 60 * 12; ++i) eng::Director::getInstance()->step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EffectAssets, EverySoundEffectDecodesToAudibleUnclippedSound) {
    for (const auto& name : kSounds) {
        SCOPED_TRACE(name);
        std::string path = eng::FileUtils::getInstance()->fullPathForFilename("audio/sound/" + name + ".ogg");
        // An empty path means the file was not found. Checking it here tells a missing sound from
        // one that does not decode.
        ASSERT_FALSE(path.empty());
        double seconds = 0;
        float peak = 0;
        ASSERT_TRUE(decodeVorbis(path, seconds, peak));
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 5.0);
        // A silent file decodes without error too, so a minimum peak is required.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
    }
}

TEST_F(EffectAssets, BackgroundMusicDecodesAsALongLoop) {
    // The dummy driver lets the test run on machines without a sound device. SDL reads the
    // variable when audio starts, so it must be set before SDL_Init.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    std::string path = eng::FileUtils::getInstance()->fullPathForFilename("audio/music/background.mp3");
    ASSERT_FALSE(path.empty());
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    // SDL_mixer returns a negative duration on failure, which the lower limit catches.
    double seconds = Mix_MusicDuration(music);
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    // The music is freed while the mixer is still open, then the mixer is closed, then SDL: the
    // reverse of the order they were set up in.
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_Quit();
}
