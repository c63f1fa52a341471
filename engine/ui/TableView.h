#pragma once
// A vertical list of cells filled top-down (cell 0 at the top) inside a view rectangle.
// Only cells that intersect the view exist as children; the rest go to a reuse queue the
// data source draws from (dequeueCell). Dragging scrolls, clamped so the content never
// leaves the view; a release that moved less than the touch slop is a cell touch. Content
// outside the view is clipped. The table is a touch layer: enabled on creation, default
// priority 0, and it claims only touches inside its view.
#include <map>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace eng {

class TableView : public Layer {
public:
    /// The data source and delegate are not owned; they must outlive the table (or be
    /// cleared). Call reloadData() once the data source is ready (create does it once).
    static RefPtr<TableView> create(TableViewDataSource* dataSource, Size viewSize);
    using Layer::init;
    bool init(TableViewDataSource* dataSource, Size viewSize);

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* getDelegate() const { return delegate_; }

    /// Asks the data source again; every cell goes to the reuse queue, scroll returns to
    /// the top.
    void reloadData();
    /// A cell from the reuse queue, or null.
    RefPtr<TableViewCell> dequeueCell();
    /// The live cell of `idx`, or null when it is not visible.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    /// Indices of the live cells, ascending.
    std::vector<ssize_t> visibleIndices() const;
    size_t reuseQueueSize() const { return freed_.size(); }

    void setViewSize(Size size);
    Size getViewSize() const { return contentSize_; }
    /// Height of all cells together.
    float getContentHeight() const { return total_; }
    /// The container's y offset: minOffset() shows the top, maxOffset() the bottom.
    void setContentOffset(float y);
    float getContentOffset() const { return offset_; }
    float minOffset() const;
    float maxOffset() const;
    Node* getContainer() const { return container_.get(); }
    /// How far a touch may move and still count as a tap (points).
    void setTouchSlop(float points) { slop_ = points; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void visit(RenderContext& ctx, const AffineTransform& parentWorld, bool parentDirty) override;
    const char* typeName() const override { return "TableView"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    TableView() = default;
    ENG_ALLOW_CREATE

private:
    void layoutPositions();
    void updateCells();
    ssize_t indexAtContainerY(float y) const;
    Size cellSize(ssize_t idx);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    RefPtr<Node> container_;
    std::vector<float> bottoms_; ///< container-space bottom of each cell
    std::vector<float> heights_;
    float total_ = 0, offset_ = 0;
    std::map<ssize_t, RefPtr<TableViewCell>> used_;
    std::vector<RefPtr<TableViewCell>> freed_;
    bool tracking_ = false, dragged_ = false;
    RefPtr<TableViewCell> touchedCell_;
    float slop_ = 10;
};

} // namespace eng
