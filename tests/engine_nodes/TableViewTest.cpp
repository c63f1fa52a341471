#include "NodesFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/TableView.h"

#include <nlohmann/json.hpp>

namespace eng::test {
namespace {

// 10 cells of 40 points in a 100-point view: cells 0-2 fit at the top.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    ssize_t count = 10;
    int created = 0;
    std::vector<ssize_t> touched;
    Size cellSizeForTable(TableView*) override { return {200, 40}; }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    RefPtr<TableViewCell> tableCellAtIndex(TableView* table, ssize_t) override {
        RefPtr<TableViewCell> cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
};

class TableViewTest : public NodesTest {
protected:
    void SetUp() override {
        NodesTest::SetUp();
        table = TableView::create(&rows, {200, 100});
        table->setDelegate(&rows);
        table->setPosition(10, 20);
        scene->addChild(table);
    }
    TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }
    void drag(Vec2 from, Vec2 to, int moves = 4) {
        touches()->touchBegan(0, from);
        for (int i = 1; i <= moves; ++i)
            touches()->touchMoved(0, from + (to - from) * (float(i) / float(moves)));
        touches()->touchEnded(0, to);
    }
    Rows rows;
    RefPtr<TableView> table;
};

TEST_F(TableViewTest, FillsTopDownWithOnlyVisibleCells) {
    EXPECT_EQ(table->visibleIndices(), (std::vector<ssize_t>{0, 1, 2}));
    EXPECT_EQ(rows.created, 3);
    EXPECT_EQ(table->getContentHeight(), 400);
    // Cell 0's top edge is the view's top edge.
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    Vec2 top = first->convertToWorldSpace({0, 40});
    EXPECT_TRUE(near(top.y, 20 + 100));
    EXPECT_EQ(first->getIdx(), 0);
}

TEST_F(TableViewTest, ScrollingReusesCellsAndClamps) {
    TableViewCell* first = table->cellAtIndex(0);
    drag({50, 40}, {50, 90}, 1); // the finger moves 50 up in one move: content follows
    EXPECT_TRUE(near(table->getContentOffset(), -300 + 50));
    EXPECT_EQ(table->visibleIndices(), (std::vector<ssize_t>{1, 2, 3}));
    EXPECT_EQ(table->cellAtIndex(3), first); // the cell that left became cell 3
    EXPECT_EQ(first->getIdx(), 3);
    EXPECT_EQ(rows.created, 3);
    EXPECT_TRUE(rows.touched.empty()); // a drag is no tap

    drag({50, 30}, {50, 110}, 8);
    drag({50, 30}, {50, 110}, 8);
    drag({50, 30}, {50, 110}, 8);
    drag({50, 30}, {50, 110}, 8);
    EXPECT_EQ(table->getContentOffset(), 0); // the bottom reached, no further
    EXPECT_EQ(table->visibleIndices(), (std::vector<ssize_t>{7, 8, 9}));
    drag({50, 110}, {50, 30});
    drag({50, 110}, {50, 30});
    drag({50, 110}, {50, 30});
    drag({50, 110}, {50, 30});
    drag({50, 110}, {50, 30});
    EXPECT_EQ(table->getContentOffset(), -300); // back to the top, clamped
    EXPECT_EQ(rows.created, 4);                 // four cells show at once at most while dragging
}

TEST_F(TableViewTest, TapsHitCellsAndOutsideTouchesAreNotClaimed) {
    touches()->touchBegan(0, {60, 115}); // 5 below the top: cell 0
    touches()->touchMoved(0, {63, 113}); // little movement still counts as a tap
    touches()->touchEnded(0, {63, 113});
    touches()->touchBegan(0, {60, 45}); // local y 25: container 325 -> cell 1
    touches()->touchEnded(0, {60, 45});
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{0, 1}));

    touches()->touchBegan(1, {60, 10}); // below the view
    EXPECT_FALSE(touches()->isClaimed(1));
    touches()->touchEnded(1, {60, 10});

    table->setVisible(false);
    touches()->touchBegan(0, {60, 115});
    EXPECT_FALSE(touches()->isClaimed(0));
    touches()->touchEnded(0, {60, 115});
    EXPECT_EQ(rows.touched.size(), 2u);
}

TEST_F(TableViewTest, PriorityIsSettable) {
    EXPECT_EQ(table->getTouchPriority(), 0);
    table->setTouchPriority(-132);
    auto order = touches()->handlersInOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), static_cast<TouchHandler*>(table.get()));
}

TEST_F(TableViewTest, ReloadAndShortContentAndClipping) {
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(table->visibleIndices(), (std::vector<ssize_t>{0, 1}));
    EXPECT_EQ(table->reuseQueueSize(), 1u);
    EXPECT_EQ(table->getContentOffset(), 20); // 80 of content pinned to the top of 100
    drag({50, 40}, {50, 90});
    EXPECT_EQ(table->getContentOffset(), 20);

    drawNode(table);
    EXPECT_EQ(renderer.sequence(), "stencil(1) quads content end"); // empty cells draw nothing
    auto q = renderer.quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].bounds(), Rect(10, 20, 200, 100));
    nlohmann::json j;
    table->dumpFields(j);
    EXPECT_EQ(j["cells"], 2);
}

} // namespace
} // namespace eng::test
