#pragma once
// Audio that plays nothing and records its calls in order (tests, headless runs and
// the automation dump), the latest kMaxCalls of them. Keeps the music state a real
// backend would report.
#include <deque>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

class NullAudio : public AudioEngine {
public:
    struct Call {
        std::string op;    ///< method name, e.g. "playBackgroundMusic", "playEffect"
        std::string file;  ///< empty for calls without a file
        bool loop = false; ///< playBackgroundMusic only
    };

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
    std::string currentMusic() const override { return playing_ ? music_ : std::string(); }
    int playEffect(const std::string& file) override;
    void preloadEffect(const std::string& file) override;
    void end() override;

    /// Calls kept: a long run drops its oldest, so the record stays bounded.
    static constexpr size_t kMaxCalls = 4096;

    /// The latest calls, oldest first.
    const std::deque<Call>& calls() const { return calls_; }
    /// Files passed to playEffect among the kept calls, in order.
    std::vector<std::string> effectsPlayed() const;
    void clearCalls() { calls_.clear(); }

private:
    void record(Call call);

    std::deque<Call> calls_;
    std::string music_;
    bool playing_ = false;
    bool paused_ = false;
    int nextEffectId_ = 1;
};

} // namespace eng
