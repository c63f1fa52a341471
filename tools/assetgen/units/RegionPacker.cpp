/*
 * Packs rectangles onto one page by trying each power-of-two width from 32 to 4096. pack sorts
 * indices tallest first, shelve lays them out in rows at each width, and the best trial is copied
 * out. placed keeps the order of sizes, and the outputs stay untouched when nothing fits.
 */
#include "units/RegionPacker.h"

#include <algorithm>
#include <numeric>

namespace assetgen::units {
namespace {
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Shelf placement at a fixed page width; returns the used height or -1 when a rect is too wide.
int shelve(const std::vector<PackedRect>& sizes, const std::vector<size_t>& order, int padding, int width,
           std::vector<PackedRect>& placed) {
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const auto& s = sizes[i];
        if (s.w + 2 * padding > width) return -1;
        // With padding 2 and width 32, a first rect 14 wide leaves x at 18; a second would need 18
        // + 14 + 2 = 34, so it opens a new shelf.
        if (x + s.w + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        placed[i] = {x, y, s.w, s.h};
        x += s.w + padding;
        shelf = std::max(shelf, s.h);
    }
    return y + shelf + padding;
}
} // namespace

bool RegionPacker::pack(const std::vector<PackedRect>& sizes, int padding, int& pageW, int& pageH,
                        std::vector<PackedRect>& placed) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    long best = -1;
    std::vector<PackedRect> trial(sizes.size());
    for (int width = 32; width <= 4096; width <<= 1) {
        const int used = shelve(sizes, order, padding, width, trial);
        // A page that is too tall does not end the search, since a wider one may need fewer
        // shelves.
        if (used < 0 || used > 4096) continue;
        const int h = nextPow2(used);
        const long area = static_cast<long>(width) * h;
        // Prefer the smaller area, then the less elongated page.
        if (best < 0 || area < best || (area == best && std::max(width, h) < std::max(pageW, pageH))) {
            best = area;
            pageW = width;
            pageH = h;
            placed = trial;
        }
    }
    return best >= 0;
}

} // namespace assetgen::units
