// Node memory: cache-line aligned in either mode (the pool's own run is in engine_pool).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/NodePool.h"

namespace eng::test {
namespace {

bool aligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % NodePool::kAlignment == 0; }

TEST(NodePoolTest, BlocksOfEverySizeAreAlignedAndWritable) {
    for (size_t size :
         {size_t(1), size_t(64), size_t(65), size_t(320), size_t(1024), size_t(1025), size_t(5000)}) {
        std::vector<void*> blocks;
        for (int i = 0; i < 300; ++i) { // crosses a slab for the mid sizes
            void* b = NodePool::allocate(size);
            ASSERT_TRUE(aligned(b)) << size;
            std::memset(b, 0xAB, size);
            blocks.push_back(b);
        }
        for (void* b : blocks) NodePool::release(b, size);
    }
}

TEST(NodePoolTest, NodesAreAligned) {
    auto parent = Node::create();
    for (int i = 0; i < 100; ++i) {
        auto child = Node::create();
        EXPECT_TRUE(aligned(child.get()));
        parent->addChild(child);
    }
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

} // namespace
} // namespace eng::test
