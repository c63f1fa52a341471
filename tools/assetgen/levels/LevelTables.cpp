// Copies the hand-kept wave tables (assets/levels/csvlevel0.csv ... csvlevel59.csv) into
// the asset tree under csv/. The tables are design sources, so they are copied byte for
// byte; a missing table is reported and the rest are still copied.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "AssetGen.h"

namespace {

constexpr int kLevelCount = 60;

bool copyTable(const assetgen::Context& ctx, int level) {
    const std::string name = "csvlevel" + std::to_string(level) + ".csv";
    std::ifstream in(ctx.source / "assets" / "levels" / name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: level table %s is missing\n", name.c_str());
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(assetgen::prepare(ctx, "csv/" + name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void generateLevels(const assetgen::Context& ctx) {
    int missing = 0;
    for (int level = 0; level < kLevelCount; ++level) {
        if (!copyTable(ctx, level)) ++missing;
    }
    // The game copes with a missing table, but a build that ships one is broken.
    if (missing) throw std::runtime_error(std::to_string(missing) + " level tables could not be copied");
}

} // namespace

ASSETGEN_MODULE(levels, generateLevels);
