/*
 * Records audio calls and tracks the music state without producing sound. The audio calls are
 * written to a bounded list first; the music name and the playing and paused flags then decide
 * what the state queries answer, while effects only get a rising id.
 */
#include "engine/audio/null/NullAudio.h"

namespace eng {

void NullAudio::playBackgroundMusic(const std::string& file, bool loop) {
    record({"playBackgroundMusic", file, loop});
    music_ = file;
    playing_ = true;
    paused_ = false;
}

void NullAudio::stopBackgroundMusic() {
    record({"stopBackgroundMusic", {}, false});
    music_.clear();
    playing_ = false;
    paused_ = false;
}

void NullAudio::pauseBackgroundMusic() {
    record({"pauseBackgroundMusic", {}, false});
    // A pause without music is recorded but leaves the state alone.
    if (playing_) paused_ = true;
}

void NullAudio::resumeBackgroundMusic() {
    record({"resumeBackgroundMusic", {}, false});
    paused_ = false;
}

int NullAudio::playEffect(const std::string& file) {
    record({"playEffect", file, false});
    return nextEffectId_++;
}

void NullAudio::preloadEffect(const std::string& file) { record({"preloadEffect", file, false}); }

void NullAudio::end() {
    record({"end", {}, false});
    music_.clear();
    playing_ = false;
    paused_ = false;
}

// A deque rather than a vector: dropping the oldest is cheap and there is no doubling
// copy of a long record.
void NullAudio::record(Call call) {
    calls_.push_back(std::move(call));
    // One push adds one entry, so a single pop is enough: at 4097 the oldest goes and 4096 remain.
    if (calls_.size() > kMaxCalls) calls_.pop_front();
}

std::vector<std::string> NullAudio::effectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.op == "playEffect") out.push_back(c.file);
    return out;
}

} // namespace eng
