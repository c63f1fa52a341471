/*
 * Gathers memory figures into one line of text. line() takes the allocator's counters from heap(),
 * adds the cache sizes and textureBytes(), then appends the size of each dump section.
 */
#include "tools/autoplay/MemoryProbe.h"

#include <malloc.h>

#include <cstdio>

#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/ParticleSystemCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonCache.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_free_bytes();
#endif

namespace {
struct Heap {
    size_t inUse = 0, free = 0, mapped = 0;
};

// Under AddressSanitizer its allocator serves every malloc, so glibc's figures say
// nothing there; its own counters do.
Heap heap() {
#if defined(__SANITIZE_ADDRESS__)
    return {__sanitizer_get_current_allocated_bytes(), __sanitizer_get_free_bytes(), 0};
#else
    const struct mallinfo2 m = mallinfo2();
    // glibc counts blocks it got by mmap apart from uordblks, so they are added to the bytes in
    // use and also given on their own.
    return {m.uordblks + m.hblkhd, m.fordblks, m.hblkhd};
#endif
}
} // namespace

size_t MemoryProbe::textureBytes() {
    size_t bytes = 0;
    auto* cache = eng::TextureCache::getInstance();
    // Four bytes a pixel are assumed whatever the texture's format: 512 x 256 counts as 524288
    // bytes, or 512 KB.
    for (const std::string& key : cache->keys())
        if (const eng::Texture2D* t = cache->getTextureForKey(key))
            bytes += size_t(t->pixelsWide()) * t->pixelsHigh() * 4;
    return bytes;
}

std::string MemoryProbe::line() {
    const Heap h = heap();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "heap_kb %zu free_kb %zu mmap_kb %zu textures %zu frames %zu animations %zu "
                  "particles %zu skeletons %zu skeleton_reads %ld texture_kb %zu dump_kb",
                  h.inUse / 1024, h.free / 1024, h.mapped / 1024, eng::TextureCache::getInstance()->size(),
                  eng::SpriteFrameCache::getInstance()->size(), eng::AnimationCache::getInstance()->size(),
                  eng::ParticleSystemCache::getInstance()->size(),
                  eng::skel::SkeletonCache::getInstance()->liveCount(),
                  eng::skel::SkeletonCache::getInstance()->readCount(), textureBytes() / 1024);
    std::string out = buf;
    // The dump's sections measured as the JSON they would write.
    const nlohmann::json dump = eng::DumpRegistry::collect();
    // A dump that is no object has no sections to list, so the line ends at the bare dump_kb.
    if (!dump.is_object()) return out;
    // The replace handler keeps a string with invalid UTF-8 from throwing. Sizes are rounded down,
    // so a section below 1024 bytes shows 0.
    for (auto it = dump.begin(); it != dump.end(); ++it)
        out += " " + it.key() + "=" +
               std::to_string(
                   it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size() / 1024);
    return out;
}
