// The node pool itself: these run with VORELUND_NODE_POOL=1, so under AddressSanitizer
// too the nodes come from the slabs and a released one is poisoned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/NodePool.h"

namespace eng::test {
namespace {

TEST(PooledNodesTest, ThePoolRuns) { EXPECT_TRUE(NodePool::pooled()); }

// A size no other node in these tests has, so its free list starts empty.
class OddNode : public Node {
public:
    static RefPtr<OddNode> create() { return RefPtr<OddNode>(new OddNode()); }
    char payload[15 * 64 - sizeof(Node)] = {};
};

TEST(PooledNodesTest, ConsecutiveNodesArePackedAndFreedBlocksReused) {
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

#if defined(__SANITIZE_ADDRESS__)
TEST(PooledNodesTest, AReleasedNodeFaultsWhenTouched) {
    ASSERT_TRUE(NodePool::pooled());
    EXPECT_DEATH(
        {
            Node* stale = nullptr;
            {
                auto node = Node::create();
                stale = node.get();
            }
            std::printf("%d\n", stale->getTag());
        },
        "use-after-poison");
}

TEST(PooledNodesTest, AReusedBlockIsWritableAgain) {
    auto first = Node::create();
    Node* block = first.get();
    first.reset();
    auto again = Node::create();
    ASSERT_EQ(again.get(), block);
    again->setTag(7);
    EXPECT_EQ(again->getTag(), 7);
}
#endif

} // namespace
} // namespace eng::test
