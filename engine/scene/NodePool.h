#pragma once
// Memory for nodes: cache-line aligned blocks carved one after another from large slabs,
// one free list per size (in steps of 64 bytes, up to 1 KiB; larger nodes use the global
// allocator). Nodes made one after another (the sprites of a level, a list's cells) sit
// back to back in memory with no allocator headers between them, which is what the frame
// walk streams through. Under AddressSanitizer every block comes from the global
// allocator so use-after-free stays visible, unless VORELUND_NODE_POOL=1 runs the pool
// with its free blocks poisoned.
#include <cstddef>

namespace eng {

class NodePool {
public:
    static constexpr size_t kAlignment = 64;
    /// Whether blocks of up to 1 KiB come from the slabs (fixed at the first call).
    static bool pooled();
    static void* allocate(size_t size);
    static void release(void* block, size_t size) noexcept;
};

} // namespace eng
