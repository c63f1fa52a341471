#pragma once
// Places rectangles on one page: shelves sorted by height, the page width chosen among
// powers of two for the smallest square-ish power-of-two page.
#include <vector>

namespace assetgen::units {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class RegionPacker {
public:
    /// Packs sizes (w, h) with `padding` pixels around each; false when nothing fits 4096.
    static bool pack(const std::vector<PackedRect>& sizes, int padding, int& pageW, int& pageH,
                     std::vector<PackedRect>& placed);
};

} // namespace assetgen::units
