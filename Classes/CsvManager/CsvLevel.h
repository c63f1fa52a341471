#pragma once
// The wave table of one level: rows keyed by wave_id.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CsvManager/CsvBase.h"

/// One wave (one data line of a level table), in file column order.
struct csvlevel_s {
    int wave_id = 0;
    int reserved_a = 0;
    int reserved_b = 0;
    std::vector<int> monster_types;
    std::vector<int> reserved_list;
    /// Monsters in the wave; the loader lowers it to the length of the shortest
    /// per-monster list, so indexes 0 … monster_count − 1 are always valid.
    int monster_count = 0;
    std::vector<int> show_delays;
    std::vector<int> start_x;
    std::vector<int> start_y;
    std::vector<int> stop_x;
    std::vector<int> stop_y;
    std::vector<int> reserved_c;
    std::vector<int> boss_flags;
};

class CsvLevel : public CsvBase {
public:
    using Rows = std::map<int, std::unique_ptr<csvlevel_s>>;

    /// The row whose wave_id is `id`, or null.
    csvlevel_s* GetByID(int id) const;
    /// Every row by wave_id; its size is the number of waves.
    const Rows& GetAll() const { return rows_; }

    /// True when the last load found no file or an empty one (not a file with 0 rows).
    bool fileMissing() const { return fileMissing_; }

    /// Frees every row.
    void clear();

    /// Converts one data line's fields into a row (missing fields read as empty).
    /// Returns false when the row was kept out (its wave_id was already present).
    bool addRow(const std::vector<std::string>& fields);

    /// Problems met since clear(): short rows, lowered counts, duplicate ids.
    int shortRows() const { return shortRows_; }
    int clampedCounts() const { return clampedCounts_; }
    int duplicateRows() const { return duplicateRows_; }

private:
    friend class swCsvMgr;
    const std::string& field(const std::vector<std::string>& fields) const;
    static void clampCount(csvlevel_s& row, bool& clamped);

    Rows rows_;
    mutable size_t column_ = 0; // cursor over the fields of the line being converted
    bool fileMissing_ = false;
    int shortRows_ = 0;
    int clampedCounts_ = 0;
    int duplicateRows_ = 0;
};
