#pragma once
// One row of a TableView. The table sets its index; a cell taken from the reuse queue
// keeps its children so the data source only updates them.
#include <sys/types.h>

#include "engine/scene/Node.h"

namespace eng {

class TableViewCell : public Node {
public:
    static RefPtr<TableViewCell> create();

    ssize_t getIdx() const { return idx_; }
    void setIdx(ssize_t idx) { idx_ = idx; }
    /// Back to no index (when the cell goes to the reuse queue).
    void reset() { idx_ = -1; }

    const char* typeName() const override { return "TableViewCell"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    TableViewCell() = default;
    ENG_ALLOW_CREATE

private:
    ssize_t idx_ = -1;
};

} // namespace eng
