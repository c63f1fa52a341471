#include "hosts/desktop/RecordingAudio.h"

#include <nlohmann/json.hpp>

namespace host {

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicCalls_.push_back("play " + file);
    loop_ = loop;
    inner_->playBackgroundMusic(file, loop);
}

void RecordingAudio::stopBackgroundMusic() {
    musicCalls_.push_back("stop");
    inner_->stopBackgroundMusic();
}

void RecordingAudio::pauseBackgroundMusic() {
    musicCalls_.push_back("pause");
    inner_->pauseBackgroundMusic();
}

void RecordingAudio::resumeBackgroundMusic() {
    musicCalls_.push_back("resume");
    inner_->resumeBackgroundMusic();
}

int RecordingAudio::playEffect(const std::string& file) {
    effects_.push_back(file);
    return inner_->playEffect(file);
}

void RecordingAudio::end() {
    musicCalls_.push_back("end");
    inner_->end();
}

nlohmann::json RecordingAudio::toJson() const {
    return {{"music", currentMusic()},     {"musicPlaying", isBackgroundMusicPlaying()}, {"musicLoop", loop_},
            {"musicCalls", musicCalls_}, {"effects", effects_}};
}

} // namespace host
