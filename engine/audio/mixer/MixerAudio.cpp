/*
 * Plays music and effects through SDL_mixer and owns the loaded sounds. The device is opened by
 * create before an object exists; the open flag then guards playback calls until end closes
 * everything. Names pass through resolve to become paths. Decoded effects stay cached by name
 * until end, while music is held one piece at a time and freed when replaced or stopped.
 */
#include "engine/audio/mixer/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

struct MixerAudio::Impl {
    bool open = false;
    Mix_Music* music = nullptr;
    std::string musicFile;
    std::map<std::string, Mix_Chunk*> effects;
    std::set<std::string> missing; // names already reported, so a miss logs once
    int nextEffectId = 1;

    std::string resolve(const std::string& file) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty()) reportOnce(file, "not found");
        return path;
    }

    void reportOnce(const std::string& file, const char* why) {
        // The insert tells whether the name is new. Both reasons share the set, so a file logs one
        // line in total until end clears it.
        if (missing.insert(file).second) log("AudioEngine: sound %s %s", file.c_str(), why);
    }

    void freeMusic() {
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
        }
        music = nullptr;
        musicFile.clear();
    }

    Mix_Chunk* effect(const std::string& file) {
        auto it = effects.find(file);
        if (it != effects.end()) return it->second;
        std::string path = resolve(file);
        if (path.empty()) return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            reportOnce(file, "cannot be decoded");
            return nullptr;
        }
        // Only decoded chunks are cached, so a failed name is tried again on the next call,
        // without a second log line.
        effects.emplace(file, chunk);
        return chunk;
    }
};

MixerAudio::MixerAudio() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<MixerAudio> MixerAudio::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: SDL audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Lets sixteen effects sound at once; playEffect returns 0 while all channels are busy.
    Mix_AllocateChannels(16);
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    audio->impl_->open = true;
    return audio;
}

MixerAudio::~MixerAudio() { end(); }

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!impl_->open) return;
    // The old music goes first, so a file that cannot be loaded leaves silence and an empty
    // currentMusic.
    impl_->freeMusic();
    std::string path = impl_->resolve(file);
    if (path.empty()) return;
    impl_->music = Mix_LoadMUS(path.c_str());
    if (!impl_->music) {
        impl_->reportOnce(file, "cannot be decoded");
        return;
    }
    impl_->musicFile = file;
    Mix_PlayMusic(impl_->music, loop ? -1 : 0);
}

void MixerAudio::stopBackgroundMusic() {
    if (impl_->open) impl_->freeMusic();
}

void MixerAudio::pauseBackgroundMusic() {
    if (impl_->open && impl_->music) Mix_PauseMusic();
}

void MixerAudio::resumeBackgroundMusic() {
    if (impl_->open && impl_->music) Mix_ResumeMusic();
}

bool MixerAudio::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic stays true during a pause, hence the separate test.
    return impl_->open && impl_->music && Mix_PlayingMusic() && !Mix_PausedMusic();
}

std::string MixerAudio::currentMusic() const { return impl_->musicFile; }

int MixerAudio::playEffect(const std::string& file) {
    if (!impl_->open) return 0;
    Mix_Chunk* chunk = impl_->effect(file);
    if (!chunk || Mix_PlayChannel(-1, chunk, 0) < 0) return 0;
    return impl_->nextEffectId++;
}

void MixerAudio::preloadEffect(const std::string& file) {
    if (impl_->open) impl_->effect(file);
}

void MixerAudio::end() {
    // A second call, such as the destructor's after an explicit end, returns here, so the device
    // is closed once.
    if (!impl_->open) return;
    impl_->freeMusic();
    // Channels are halted before the chunks are freed, because a playing channel still reads its
    // chunk's samples.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : impl_->effects) Mix_FreeChunk(chunk);
    impl_->effects.clear();
    impl_->missing.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->open = false;
}

} // namespace eng
