#include "engine/audio/null/NullAudio.h"

namespace eng {

void NullAudio::playBackgroundMusic(const std::string& file, bool loop) {
    calls_.push_back({"playBackgroundMusic", file, loop});
    music_ = file;
    playing_ = true;
    paused_ = false;
}

void NullAudio::stopBackgroundMusic() {
    calls_.push_back({"stopBackgroundMusic", {}, false});
    music_.clear();
    playing_ = false;
    paused_ = false;
}

void NullAudio::pauseBackgroundMusic() {
    calls_.push_back({"pauseBackgroundMusic", {}, false});
    if (playing_) paused_ = true;
}

void NullAudio::resumeBackgroundMusic() {
    calls_.push_back({"resumeBackgroundMusic", {}, false});
    paused_ = false;
}

int NullAudio::playEffect(const std::string& file) {
    calls_.push_back({"playEffect", file, false});
    return nextEffectId_++;
}

void NullAudio::preloadEffect(const std::string& file) { calls_.push_back({"preloadEffect", file, false}); }

void NullAudio::end() {
    calls_.push_back({"end", {}, false});
    music_.clear();
    playing_ = false;
    paused_ = false;
}

std::vector<std::string> NullAudio::effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.op == "playEffect") out.push_back(c.file);
    return out;
}

} // namespace eng
