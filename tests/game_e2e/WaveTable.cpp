/*
 * Turns fixture waves into csv text, one row per wave, with each monster field joined into one
 * cell by column(), and builds the file name for a level index.
 */
#include "WaveTable.h"

#include <sstream>

namespace {
template <class F> std::string column(const Wave& wave, F field) {
    std::string out;
    for (size_t i = 0; i < wave.size(); ++i) out += (i ? "|" : "") + std::to_string(field(wave[i]));
    // An empty wave yields "0", so the cell is not left blank, while its count column still says
    // 0. Two monsters with delays 0 and 30 give "0|30".
    return out.empty() ? "0" : out;
}
}

std::string waveTableCsv(const std::vector<Wave>& waves) {
    std::ostringstream csv;
    csv << "wave_id,a,b,types,list,count,delays,sx,sy,tx,ty,c,boss\n";
    csv << "wave,unused,unused,types,unused,count,delays,sx,sy,tx,ty,unused,boss\n";
    for (size_t w = 0; w < waves.size(); ++w) {
        const Wave& m = waves[w];
        // The row's index in the vector is its wave_id, so reordering the waves renumbers them.
        csv << w << ",0,0," << column(m, [](auto& x) { return x.type; }) << ","
            << column(m, [](auto&) { return 0; }) << "," << m.size() << ","
            << column(m, [](auto& x) { return x.delay; }) << ","
            << column(m, [](auto& x) { return x.startX; }) << ","
            << column(m, [](auto& x) { return x.startY; }) << ","
            << column(m, [](auto& x) { return x.stopX; }) << "," << column(m, [](auto& x) { return x.stopY; })
            << "," << column(m, [](auto&) { return 0; }) << "," << column(m, [](auto& x) { return x.boss; })
            << "\n";
    }
    return csv.str();
}

std::string waveTableName(int level) { return "csv/csvlevel" + std::to_string(level) + ".csv"; }
