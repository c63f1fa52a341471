#pragma once
// What a TableView asks of its owner: how many cells, how big, and the cell for an index.
#include <sys/types.h>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Size of every cell, unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView* /*table*/) { return {}; }
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t /*idx*/) { return cellSizeForTable(table); }
    /// A cell for `idx`: usually table->dequeueCell() refilled, or a new one.
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace eng
