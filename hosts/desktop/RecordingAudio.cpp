#include "hosts/desktop/RecordingAudio.h"

#include <nlohmann/json.hpp>

namespace host {

// Every shot and hit plays an effect; over a campaign an unbounded list grew by
// megabytes. The dump keeps the latest ones and the total.
void RecordingAudio::keep(std::deque<std::string>& list, std::string item) {
    list.push_back(std::move(item));
    if (list.size() > kMaxRecorded) list.pop_front();
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    keep(musicCalls_, "play " + file);
    loop_ = loop;
    inner_->playBackgroundMusic(file, loop);
}

void RecordingAudio::stopBackgroundMusic() {
    keep(musicCalls_, "stop");
    inner_->stopBackgroundMusic();
}

void RecordingAudio::pauseBackgroundMusic() {
    keep(musicCalls_, "pause");
    inner_->pauseBackgroundMusic();
}

void RecordingAudio::resumeBackgroundMusic() {
    keep(musicCalls_, "resume");
    inner_->resumeBackgroundMusic();
}

int RecordingAudio::playEffect(const std::string& file) {
    keep(effects_, file);
    ++effectCount_;
    return inner_->playEffect(file);
}

void RecordingAudio::end() {
    keep(musicCalls_, "end");
    inner_->end();
}

nlohmann::json RecordingAudio::toJson() const {
    return {{"music", currentMusic()}, {"musicPlaying", isBackgroundMusicPlaying()},
            {"musicLoop", loop_},      {"musicCalls", musicCalls_},
            {"effects", effects_},     {"effectCount", effectCount_}};
}

} // namespace host
