#pragma once
// Told about taps on a TableView's cells and about scrolling.
namespace eng {

class TableView;
class TableViewCell;

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// A touch began and ended on `cell` with little movement.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void scrollViewDidScroll(TableView* /*table*/) {}
};

} // namespace eng
