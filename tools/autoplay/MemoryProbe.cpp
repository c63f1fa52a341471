#include "tools/autoplay/MemoryProbe.h"

#include <malloc.h>

#include <cstdio>

#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/ParticleSystemCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonCache.h"

std::string MemoryProbe::line() {
    const struct mallinfo2 m = mallinfo2();
    char buf[256];
    std::snprintf(buf, sizeof buf, "heap_kb %zu free_kb %zu mmap_kb %zu textures %zu frames %zu animations %zu "
                  "particles %zu skeletons %zu dump_kb",
                  (m.uordblks + m.hblkhd) / 1024, m.fordblks / 1024, m.hblkhd / 1024,
                  eng::TextureCache::getInstance()->size(), eng::SpriteFrameCache::getInstance()->size(),
                  eng::AnimationCache::getInstance()->size(), eng::ParticleSystemCache::getInstance()->size(),
                  eng::skel::SkeletonCache::getInstance()->liveCount());
    std::string out = buf;
    // The dump's sections measured as the JSON they would write.
    const nlohmann::json dump = eng::DumpRegistry::collect();
    if (!dump.is_object()) return out;
    for (auto it = dump.begin(); it != dump.end(); ++it)
        out += " " + it.key() + "=" + std::to_string(it.value().dump().size() / 1024);
    return out;
}
