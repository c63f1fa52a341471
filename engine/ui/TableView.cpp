/*
 * Lays out cells of varying height in a container node and attaches just those that cross the
 * view. layoutPositions caches heights and bottoms from the data source, the scroll offset moves
 * the container, and updateCells moves cells between the used_ map and the freed_ queue. Touches
 * are mapped through the same offset to find a cell, and movement past the slop turns a press into
 * a drag. Sizes are read again only by reloadData, so a changed source needs that call.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {

RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    return createWithInit<TableView>(dataSource, viewSize);
}

bool TableView::init(TableViewDataSource* dataSource, Size viewSize) {
    if (!Layer::init()) return false;
    dataSource_ = dataSource;
    container_ = Node::create();
    addChild(container_);
    // The size comes before reloadData because the top offset and the visible range both derive
    // from contentSize_. The layout is still empty here, so no cells are requested yet.
    setViewSize(viewSize);
    setTouchEnabled(true);
    reloadData();
    return true;
}

void TableView::setViewSize(Size size) {
    setContentSize(size);
    // Clamps the old offset to the new range. With 480 points of cells, growing the view from 170
    // to 200 raises the lowest offset from -310 to -280.
    setContentOffset(offset_);
}

Size TableView::cellSize(ssize_t idx) {
    return dataSource_ ? dataSource_->tableCellSizeForIndex(this, idx) : Size();
}

// Cell 0 sits at the top: bottoms run downwards from the total height.
void TableView::layoutPositions() {
    ssize_t n = dataSource_ ? std::max<ssize_t>(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    heights_.assign(size_t(n), 0);
    // Negative heights become 0, and updateCells never shows a cell of height 0.
    for (ssize_t i = 0; i < n; ++i) heights_[size_t(i)] = std::max(0.f, cellSize(i).height);
    total_ = 0;
    for (float h : heights_) total_ += h;
    bottoms_.assign(size_t(n), 0);
    // Heights 40, 40, 40 give a total of 120 and bottoms 80, 40, 0.
    float top = total_;
    for (size_t i = 0; i < heights_.size(); ++i) {
        top -= heights_[i];
        bottoms_[i] = top;
    }
}

void TableView::reloadData() {
    for (auto& [idx, cell] : used_) {
        container_->removeChild(cell, true);
        cell->reset();
        freed_.push_back(cell);
    }
    used_.clear();
    layoutPositions();
    // Set directly rather than through setContentOffset, so the delegate is not told of a scroll.
    // For 480 points of cells in a 170 view this is -310.
    offset_ = minOffset();
    container_->setPosition(0, offset_);
    updateCells();
}

RefPtr<TableViewCell> TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    RefPtr<TableViewCell> cell = freed_.back();
    freed_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto it = used_.find(idx);
    return it == used_.end() ? nullptr : it->second.get();
}

std::vector<ssize_t> TableView::visibleIndices() const {
    std::vector<ssize_t> out;
    for (auto& [idx, cell] : used_) out.push_back(idx);
    return out;
}

// Shorter content than the view stays pinned to the top.
float TableView::minOffset() const { return contentSize_.height - total_; }
// The max keeps the clamp range valid: 100 points of cells in a 170 view make both ends 70, so
// nothing scrolls, while 480 points give -310 to 0.
float TableView::maxOffset() const { return std::max(minOffset(), 0.f); }

void TableView::setContentOffset(float y) {
    float clamped = std::clamp(y, minOffset(), maxOffset());
    bool moved = clamped != offset_;
    offset_ = clamped;
    if (!container_) return;
    container_->setPosition(0, offset_);
    updateCells();
    // Sent after the cells are updated, and only when the clamped value changed; dragging against
    // an end reports nothing.
    if (moved && delegate_) delegate_->scrollViewDidScroll(this);
}

void TableView::updateCells() {
    if (!container_) return;
    // At offset -310 a 170 view covers container y 310 to 480, which is the top of a 480-point
    // list.
    float viewLo = -offset_, viewHi = contentSize_.height - offset_; // the view in container space
    auto visible = [&](size_t i) {
        return heights_[i] > 0 && bottoms_[i] < viewHi && bottoms_[i] + heights_[i] > viewLo;
    };
    // Cells that left the view are queued before new ones are requested, so dequeueCell can hand
    // them out again in the same pass.
    for (auto it = used_.begin(); it != used_.end();) {
        size_t i = size_t(it->first);
        if (i < heights_.size() && visible(i)) {
            ++it;
            continue;
        }
        // This reference keeps the cell alive once the map entry is erased.
        RefPtr<TableViewCell> cell = it->second;
        it = used_.erase(it);
        container_->removeChild(cell, true);
        cell->reset();
        freed_.push_back(cell);
    }
    for (size_t i = 0; i < heights_.size(); ++i) {
        if (!visible(i) || used_.count(ssize_t(i)) || !dataSource_) continue;
        RefPtr<TableViewCell> cell = dataSource_->tableCellAtIndex(this, ssize_t(i));
        // A null cell leaves its row empty; the row is requested again on the next update while it
        // is visible.
        if (!cell) continue;
        std::erase(freed_, cell); // a data source may hand back a queued cell without dequeuing
        cell->setIdx(ssize_t(i));
        cell->setAnchorPoint({0, 0});
        cell->setPosition(0, bottoms_[i]);
        if (cell->getParent() != container_.get()) {
            if (cell->getParent()) cell->removeFromParent(false);
            container_->addChild(cell);
        }
        used_[ssize_t(i)] = cell;
    }
}

ssize_t TableView::indexAtContainerY(float y) const {
    for (size_t i = 0; i < bottoms_.size(); ++i)
        if (y >= bottoms_[i] && y < bottoms_[i] + heights_[i]) return ssize_t(i);
    return -1;
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!visible_ || !running_) return false;
    for (Node* n = parent_; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect({}, contentSize_).containsPoint(local)) return false;
    tracking_ = true;
    dragged_ = false;
    // Subtracting the offset turns view space into container space: y 160 at offset -310 is 470,
    // inside a 40-point cell 0 that spans 440 to 480.
    ssize_t idx = indexAtContainerY(local.y - offset_);
    touchedCell_ = idx >= 0 ? cellAtIndex(idx) : nullptr;
    if (touchedCell_ && delegate_) delegate_->tableCellHighlight(this, touchedCell_);
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    if (!dragged_ && touch->getLocation().distance(touch->getStartLocation()) > slop_) {
        dragged_ = true;
        if (touchedCell_ && delegate_) delegate_->tableCellUnhighlight(this, touchedCell_);
        // Clearing the cell makes the drag final: moving back to the start does not turn the
        // release into a tap.
        touchedCell_ = nullptr;
    }
    // Drag in node space so a scaled table scrolls with the finger.
    Vec2 now = convertToNodeSpace(touch->getLocation()),
         before = convertToNodeSpace(touch->getPreviousLocation());
    setContentOffset(offset_ + (now.y - before.y));
}

void TableView::onTouchEnded(Touch* touch) {
    (void)touch;
    if (!tracking_) return;
    tracking_ = false;
    // The press is taken out of the member before the delegate runs, so the table holds no touched
    // cell during the callbacks.
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    touchedCell_ = nullptr;
    if (dragged_ || !cell) return;
    RefPtr<TableView> self(this); // the delegate may remove the table
    if (delegate_) {
        delegate_->tableCellUnhighlight(this, cell);
        delegate_->tableCellTouched(this, cell);
    }
}

void TableView::onTouchCancelled(Touch* /*touch*/) {
    tracking_ = false;
    // A drag has already cleared touchedCell_, so its unhighlight is not sent twice.
    if (touchedCell_ && delegate_) delegate_->tableCellUnhighlight(this, touchedCell_);
    touchedCell_ = nullptr;
}

// The view rectangle marks the stencil; cells draw only inside it.
void TableView::visit(RenderContext& ctx, const AffineTransform& parentWorld, bool parentDirty) {
    if (!visible_) return;
    AffineTransform world = parentWorld * getNodeToParentTransform();
    ctx.renderer.beginStencil(1);
    if (Vertex* v = ctx.renderer.reserveQuads(kWhiteTexture, BlendFunc::premultiplied(), 1)) {
        Vec2 corners[4] = {{0, 0},
                           {contentSize_.width, 0},
                           {0, contentSize_.height},
                           {contentSize_.width, contentSize_.height}};
        // Corners go through the full world transform, so the stencil follows a scaled or rotated
        // table.
        for (int k = 0; k < 4; ++k) {
            Vec2 w = world.apply(corners[k]);
            v[k] = {w.x, w.y, 255, 255, 255, 255, 0.5f, 0.5f};
        }
    }
    ctx.renderer.beginClippedContent(false);
    Layer::visit(ctx, parentWorld, parentDirty);
    ctx.renderer.endClip();
}

void TableView::dumpFields(nlohmann::json& out) const {
    Layer::dumpFields(out);
    out["cells"] = heights_.size();
    out["visibleCells"] = visibleIndices(); // "visible" is the node flag
    out["offset"] = offset_;
}

} // namespace eng
