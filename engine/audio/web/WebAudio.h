#pragma once
// Audio through the browser's Web Audio API. The browser decodes the OGG and MP3 files
// (decodeAudioData, asynchronously: a sound plays as soon as it is decoded); effects
// overlap, each on its own buffer source; the music loops on one source and keeps its
// place across pause and resume. The page's script owns the AudioContext (resumed on
// the first touch, suspended while the page is hidden).
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace eng {

class WebAudio : public AudioEngine {
public:
    /// Null when the page has no Web Audio (one log line).
    static std::unique_ptr<WebAudio> create();

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !music_.empty() && !paused_; }
    std::string currentMusic() const override { return music_; }

    int playEffect(const std::string& file) override;
    void preloadEffect(const std::string& file) override;
    void end() override;

private:
    WebAudio() = default;
    /// Hands `file`'s bytes to the page under its asset name; false when missing.
    bool load(const std::string& file);

    std::string music_;
    bool paused_ = false;
    int nextEffect_ = 1;
};

} // namespace eng
