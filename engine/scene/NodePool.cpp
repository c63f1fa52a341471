#include "engine/scene/NodePool.h"

#include <mutex>
#include <new>
#include <vector>

namespace eng {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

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

void* NodePool::allocate(size_t size) {
    size_t c = classOf(size);
    if (!kPooled || c >= kClasses) return globalAllocate(size);
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (FreeBlock* b = p.freeLists[c]) {
        p.freeLists[c] = b->next;
        return b;
    }
    size_t bytes = (c + 1) * kAlignment;
    if (size_t(p.bumpEnd[c] - p.bump[c]) < bytes) {
        void* slab = ::operator new(kSlabBytes, std::align_val_t(kAlignment));
        p.slabs.push_back(slab);
        p.bump[c] = static_cast<char*>(slab);
        p.bumpEnd[c] = p.bump[c] + kSlabBytes;
    }
    void* out = p.bump[c];
    p.bump[c] += bytes;
    return out;
}

void NodePool::release(void* block, size_t size) noexcept {
    if (!block) return;
    size_t c = classOf(size);
    if (!kPooled || c >= kClasses) {
        ::operator delete(block, std::align_val_t(kAlignment));
        return;
    }
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.freeLists[c];
    p.freeLists[c] = b;
}

} // namespace eng
