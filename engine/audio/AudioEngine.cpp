#include "engine/audio/AudioEngine.h"

#include "engine/audio/null/NullAudio.h"
#include "engine/scene/Shutdown.h"

namespace eng {
namespace {
// Never destroyed: emptied by shutdownEngine once the scenes are gone.
std::unique_ptr<AudioEngine>& instance() {
    static auto* engine = (shutdownEngineAtExit(), new std::unique_ptr<AudioEngine>());
    return *engine;
}
} // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& engine = instance();
    if (!engine) engine = std::make_unique<NullAudio>();
    return engine.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) { instance() = std::move(engine); }

} // namespace eng
