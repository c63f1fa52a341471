#pragma once
// Background music and sound effects. File names are asset names resolved through
// FileUtils. The default instance is NullAudio; hosts install the mixer backend.
#include <memory>
#include <string>

namespace eng {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    /// Starts `file` as the background music, replacing what was playing.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while music is playing and not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// File of the current music (also while paused); empty after stop.
    virtual std::string currentMusic() const = 0;

    /// Plays an effect once; returns its id (> 0), 0 when nothing plays.
    virtual int playEffect(const std::string& file) = 0;
    virtual void preloadEffect(const std::string& file) = 0;

    /// Stops everything and frees the loaded sounds.
    virtual void end() = 0;

    /// The process-wide instance (never null; a NullAudio unless one was set).
    static AudioEngine* getInstance();
    /// Replaces the process-wide instance; nullptr goes back to a fresh NullAudio.
    static void setInstance(std::unique_ptr<AudioEngine> engine);
};

} // namespace eng
