#pragma once
// Builds the text of a small level wave table for fixture levels.
#include <string>
#include <vector>

struct WaveMonster {
    int type = 0, delay = 0, startX = 240, startY = 700, stopX = 240, stopY = 187, boss = 0;
};

using Wave = std::vector<WaveMonster>;

/// The csv text of a level: two header lines, then one row per wave.
std::string waveTableCsv(const std::vector<Wave>& waves);
/// Where the game looks for the table of level index `level`.
std::string waveTableName(int level);
