#pragma once
// Passes every call to the real backend (mixer or null) and remembers what was asked
// for: the "audio" dump section lists the current music and every effect in order.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioEngine.h"

namespace host {

class RecordingAudio : public eng::AudioEngine {
public:
    explicit RecordingAudio(std::unique_ptr<eng::AudioEngine> inner) : inner_(std::move(inner)) {}

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return inner_->isBackgroundMusicPlaying(); }
    std::string currentMusic() const override { return inner_->currentMusic(); }
    int playEffect(const std::string& file) override;
    void preloadEffect(const std::string& file) override { inner_->preloadEffect(file); }
    void end() override;

    nlohmann::json toJson() const;

private:
    std::unique_ptr<eng::AudioEngine> inner_;
    std::vector<std::string> effects_;
    std::vector<std::string> musicCalls_; ///< "play FILE", "stop", "pause", "resume"
    bool loop_ = false;
};

} // namespace host
