#include "engine/audio/AudioEngine.h"

#include "engine/audio/null/NullAudio.h"

namespace eng {
namespace {
std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
} // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& engine = instance();
    if (!engine) engine = std::make_unique<NullAudio>();
    return engine.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) { instance() = std::move(engine); }

} // namespace eng
