// The level wave table loader on arbitrary file contents; every row it keeps must honour
// monster_count (each per-monster list holds at least that many entries).
#include <cstdlib>

#include "CsvManager/swCsvMgr.h"
#include "FuzzSupport.h"

VORELUND_FUZZ_ENTRY {
    fuzz::setUp();
    fuzz::writeFile("csv/fuzz.csv", data, size);
    CsvLevel* table = swCsvMgr::getInst()->getCsv("fuzz", 0);
    if (!table) std::abort();
    for (const auto& [id, row] : table->GetAll()) {
        if (!row || row->wave_id != id || row->monster_count < 0) std::abort();
        const size_t n = size_t(row->monster_count);
        for (const auto* list : {&row->monster_types, &row->show_delays, &row->start_x, &row->start_y,
                                 &row->stop_x, &row->stop_y, &row->boss_flags})
            if (list->size() < n) std::abort();
    }
    return 0;
}
