#pragma once
// What holds memory between levels: the allocator's in-use and free-but-kept bytes, the
// engine caches' entry counts and the size of each automation dump section. One line
// per level under --memory; the figures behind docs/performance.md's memory part.
#include <cstddef>
#include <string>

class MemoryProbe {
public:
    /// "heap_kb N free_kb N mmap_kb N textures N frames N animations N particles N
    /// skeletons N skeleton_reads N texture_kb N dump_kb section=N ...".
    static std::string line();
    /// The cached textures' size, width x height x 4 (file textures keep none of these
    /// pixels once decoded; the renderer or the driver holds them).
    static size_t textureBytes();
};
