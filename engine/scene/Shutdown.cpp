/*
 * Empties the engine's shared services in a fixed order, on a direct call or from an exit handler.
 */
#include "engine/scene/Shutdown.h"

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/ParticleSystemCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace eng {

void shutdownEngine() {
    Director::reset();
    AnimationCache::getInstance()->removeAll();
    ParticleSystemCache::getInstance()->purge();
    SpriteFrameCache::getInstance()->removeAll();
    BMFont::purgeCache();
    TextureCache::getInstance()->removeAll();
    DumpRegistry::clear();
    AudioEngine::setInstance(nullptr);
    HostBridge::setInstance(nullptr);
    SettingsStore::setInstance(nullptr);
}

void shutdownEngineAtExit() {
    // The static's initialiser runs once, so repeated calls register one handler. Statics whose
    // construction completes after this registration are destroyed before shutdownEngine runs at
    // exit.
    static const bool registered = std::atexit(&shutdownEngine) == 0;
    (void)registered;
}

} // namespace eng
