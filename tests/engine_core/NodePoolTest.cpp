// Node memory: cache-line aligned, reused after release, and consecutive nodes of one
// size packed back to back (outside AddressSanitizer builds, which use the global heap).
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

#if !defined(__SANITIZE_ADDRESS__)
// A size no other node in these tests has, so its free list starts empty.
class OddNode : public Node {
public:
    static RefPtr<OddNode> create() { return RefPtr<OddNode>(new OddNode()); }
    char payload[15 * 64 - sizeof(Node)] = {};
};

TEST(NodePoolTest, ConsecutiveNodesArePackedAndFreedBlocksReused) {
    static_assert(sizeof(OddNode) == 15 * 64);
    std::vector<RefPtr<OddNode>> nodes;
    for (int i = 0; i < 64; ++i) nodes.push_back(OddNode::create());
    int packed = 0;
    for (size_t i = 1; i < nodes.size(); ++i)
        if (reinterpret_cast<char*>(nodes[i].get()) - reinterpret_cast<char*>(nodes[i - 1].get()) ==
            std::ptrdiff_t(sizeof(OddNode)))
            ++packed;
    EXPECT_GE(packed, 60); // all but the slab boundaries
    OddNode* freed = nodes[10].get();
    nodes[10].reset();
    RefPtr<OddNode> again = OddNode::create();
    EXPECT_EQ(again.get(), freed);
}
#endif

} // namespace
} // namespace eng::test
