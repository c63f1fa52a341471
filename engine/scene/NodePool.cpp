#include "engine/scene/NodePool.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VORELUND_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define VORELUND_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define VORELUND_POISON(block, bytes) ((void)(block), (void)(bytes))
#define VORELUND_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace eng {
namespace {

// Under AddressSanitizer nodes come from the global heap (its quarantine and leak checks
// see every node) unless VORELUND_NODE_POOL=1 asks for the pool; then free blocks and a
// slab's unused tail are poisoned, so a stale node pointer still faults.
bool poolChosen() {
#if defined(__SANITIZE_ADDRESS__)
    const char* v = std::getenv("VORELUND_NODE_POOL");
    return v && std::strcmp(v, "1") == 0;
#else
    return true;
#endif
}

constexpr size_t kClasses = 16; // 64 .. 1024 bytes
constexpr size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Slabs are never returned: a game's node count stays within a few screens' worth and
// freed blocks are reused by the next nodes of their size.
struct Pool {
    std::mutex mutex;
    FreeBlock* freeLists[kClasses] = {};
    char* bump[kClasses] = {};
    char* bumpEnd[kClasses] = {};
    std::vector<void*> slabs; ///< keeps every slab reachable (leak checkers)
};

Pool& pool() {
    static Pool* p = new Pool; // outlives static destructors that may still free nodes
    return *p;
}

size_t classOf(size_t size) { return (size + NodePool::kAlignment - 1) / NodePool::kAlignment - 1; }

void* globalAllocate(size_t size) { return ::operator new(size, std::align_val_t(NodePool::kAlignment)); }

} // namespace

bool NodePool::pooled() {
    static const bool chosen = poolChosen();
    return chosen;
}

void* NodePool::allocate(size_t size) {
    size_t c = classOf(size);
    if (!pooled() || c >= kClasses) return globalAllocate(size);
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    const size_t bytes = (c + 1) * kAlignment;
    if (FreeBlock* b = p.freeLists[c]) {
        VORELUND_UNPOISON(b, bytes);
        p.freeLists[c] = b->next;
        return b;
    }
    if (size_t(p.bumpEnd[c] - p.bump[c]) < bytes) {
        void* slab = ::operator new(kSlabBytes, std::align_val_t(kAlignment));
        p.slabs.push_back(slab);
        p.bump[c] = static_cast<char*>(slab);
        p.bumpEnd[c] = p.bump[c] + kSlabBytes;
        VORELUND_POISON(slab, kSlabBytes);
    }
    void* out = p.bump[c];
    p.bump[c] += bytes;
    VORELUND_UNPOISON(out, bytes);
    return out;
}

void NodePool::release(void* block, size_t size) noexcept {
    if (!block) return;
    size_t c = classOf(size);
    if (!pooled() || c >= kClasses) {
        ::operator delete(block, std::align_val_t(kAlignment));
        return;
    }
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.freeLists[c];
    p.freeLists[c] = b;
    // The link stays readable to the pool alone: it unpoisons a block before reading it.
    VORELUND_POISON(b, (c + 1) * kAlignment);
}

} // namespace eng
