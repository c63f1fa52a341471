#pragma once
// Passes every call to the real backend (mixer or null) and remembers what was asked
// for: the "audio" dump section lists the current music, the latest kMaxRecorded
// effects in order and how many were played in all.
#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioEngine.h"

namespace host {

class RecordingAudio : public eng::AudioEngine {
public:
    /// Effects and music calls kept each: a long run drops its oldest.
    static constexpr size_t kMaxRecorded = 4096;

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

    /// {"music", "musicPlaying", "musicLoop", "musicCalls", "effects", "effectCount"}.
    nlohmann::json toJson() const;

private:
    static void keep(std::deque<std::string>& list, std::string item);

    std::unique_ptr<eng::AudioEngine> inner_;
    std::deque<std::string> effects_;
    std::deque<std::string> musicCalls_; ///< "play FILE", "stop", "pause", "resume"
    long effectCount_ = 0;
    bool loop_ = false;
};

} // namespace host
