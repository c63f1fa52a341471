#pragma once
// AudioEngine on SDL2_mixer: one music stream, effects on mixer channels. Files are
// resolved through FileUtils; a missing or undecodable sound logs one line (once per
// file) and plays nothing.
#include <memory>

#include "engine/audio/AudioEngine.h"

namespace eng {

class MixerAudio : public AudioEngine {
public:
    /// Opens the audio device; null (with a log line) when it cannot be opened.
    static std::unique_ptr<MixerAudio> create();
    ~MixerAudio() override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    std::string currentMusic() const override;
    int playEffect(const std::string& file) override;
    void preloadEffect(const std::string& file) override;
    void end() override;

private:
    struct Impl;
    MixerAudio();
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
