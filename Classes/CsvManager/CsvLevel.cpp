/*
 * Turns the split fields of one wave line into a row and keeps the rows in a map by wave_id, which
 * owns them. addRow rewinds a shared column cursor and each field() call takes the next column, so
 * the order of the conversions is the column order of the table. The count is clamped before the
 * duplicate check, so a row that is then dropped can still raise the short and clamped tallies.
 */
#include "CsvManager/CsvLevel.h"

#include <algorithm>

#include "CsvManager/StringHelpers.h"

namespace {
constexpr size_t kColumns = 13;
const std::string kEmpty;
} // namespace

csvlevel_s* CsvLevel::GetByID(int id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.get();
}

void CsvLevel::clear() {
    rows_.clear();
    fileMissing_ = false;
    shortRows_ = clampedCounts_ = duplicateRows_ = 0;
}

const std::string& CsvLevel::field(const std::vector<std::string>& fields) const {
    // Moves on even past the end: an absent column gives 0 as a number, or the one-entry list {0}.
    size_t i = column_++;
    return i < fields.size() ? fields[i] : kEmpty;
}

// A broken asset may list fewer entries than monster_count; every per-monster list the
// battle reads must cover the count, so the count drops to the shortest one.
void CsvLevel::clampCount(csvlevel_s& row, bool& clamped) {
    // A count of 5 whose shortest list has 4 entries becomes 4; a count of -1 becomes 0 and also
    // counts as clamped.
    size_t n = static_cast<size_t>(std::max(row.monster_count, 0));
    for (const auto* list : {&row.monster_types, &row.show_delays, &row.start_x, &row.start_y, &row.stop_x,
                             &row.stop_y, &row.boss_flags})
        n = std::min(n, list->size());
    clamped = static_cast<int>(n) != row.monster_count;
    row.monster_count = static_cast<int>(n);
}

bool CsvLevel::addRow(const std::vector<std::string>& fields) {
    auto row = std::make_unique<csvlevel_s>();
    column_ = 0;
    row->wave_id = StringToInt(field(fields));
    row->reserved_a = StringToInt(field(fields));
    row->reserved_b = StringToInt(field(fields));
    StringToIntVec(field(fields), '|', row->monster_types);
    StringToIntVec(field(fields), '|', row->reserved_list);
    row->monster_count = StringToInt(field(fields));
    for (auto* list : {&row->show_delays, &row->start_x, &row->start_y, &row->stop_x, &row->stop_y,
                       &row->reserved_c, &row->boss_flags})
        StringToIntVec(field(fields), '|', *list);
    if (fields.size() < kColumns) ++shortRows_;
    bool clamped = false;
    clampCount(*row, clamped);
    if (clamped) ++clampedCounts_;
    int id = row->wave_id;
    // The first row of a wave_id wins; a later one is freed on return.
    if (rows_.count(id)) {
        ++duplicateRows_;
        return false;
    }
    rows_.emplace(id, std::move(row));
    return true;
}
