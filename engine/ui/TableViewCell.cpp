/*
 * Creates list cells and writes a cell's index to its JSON dump.
 */
#include "engine/ui/TableViewCell.h"

#include <nlohmann/json.hpp>

namespace eng {

RefPtr<TableViewCell> TableViewCell::create() { return createWithInit<TableViewCell>(); }

void TableViewCell::dumpFields(nlohmann::json& out) const { out["idx"] = idx_; }

} // namespace eng
