/*
 * A process-wide table that shares ownership of animations under their names.
 */
#include "engine/nodes/AnimationCache.h"

#include "engine/base/Log.h"
#include "engine/scene/Shutdown.h"

namespace eng {

AnimationCache* AnimationCache::getInstance() {
    // The comma runs shutdownEngineAtExit before the cache is allocated, once, on first use.
    static AnimationCache* cache = (shutdownEngineAtExit(), new AnimationCache());
    return cache;
}

void AnimationCache::addAnimation(RefPtr<Animation> animation, const std::string& name) {
    // An existing name is replaced; a null animation leaves it as it was.
    if (animation) animations_[name] = std::move(animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        log("animations: no animation named %s", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed: hold a RefPtr to keep the animation past its removal.
    return it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAll() { animations_.clear(); }

} // namespace eng
