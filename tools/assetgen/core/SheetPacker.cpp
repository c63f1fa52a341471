/*
 * Collects named images, lays them out on shelves in one page, and writes that page as a PNG with
 * a plist saying where each frame landed. write() drives the work: pack() chooses the page size
 * and positions, the images are drawn there, and the PNG is saved before the plist. Placements
 * carry only a name, so finding the image again relies on add() keeping names unique.
 */
#include "core/SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

#include "AssetGen.h"

namespace assetgen {
namespace {
constexpr int kPadding = 2; // transparent gap so filtering never bleeds between frames

std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }
} // namespace

void SheetPacker::add(const std::string& name, Canvas&& image) {
    for (auto& e : entries_)
        if (e.name == name) return;
    entries_.push_back({name, std::move(image)});
}

// Only computes positions; width and height are outputs and their incoming values are ignored.
std::vector<SheetPacker::Placed> SheetPacker::pack(int& width, int& height) const {
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first; ties by name so the layout never depends on insertion accidents.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const auto &ea = entries_[a], &eb = entries_[b];
        if (ea.image.height() != eb.image.height()) return ea.image.height() > eb.image.height();
        return ea.name < eb.name;
    });
    // Each image counts with one gap per axis, while widest includes both side margins, so the
    // widest image still fits on an empty shelf.
    double area = 0;
    int widest = 0;
    for (auto& e : entries_) {
        area += double(e.image.width() + kPadding) * (e.image.height() + kPadding);
        widest = std::max(widest, e.image.width() + kPadding * 2);
    }
    // Doubles until the widest image fits and a square page would hold the padded area plus 15
    // percent for shelf waste. One 100 by 100 image has a padded area of 10404, needs 11964.6, and
    // so gets a width of 128.
    width = 64;
    while (width < widest || double(width) * width < area * 1.15) width *= 2;
    std::vector<Placed> placed;
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        const auto& e = entries_[i];
        // An image that would cross the right margin opens a new shelf below the tallest one of
        // the current shelf. With two 100 by 50 images on a 128 wide page, the second would start
        // at x 104, so it moves to (2, 54) and the page height becomes 106.
        if (x + e.image.width() + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed.push_back({e.name, x, y, e.image.width(), e.image.height()});
        x += e.image.width() + kPadding;
        shelf = std::max(shelf, e.image.height());
    }
    height = y + shelf + kPadding;
    std::sort(placed.begin(), placed.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return placed;
}

std::vector<SheetPacker::Placed> SheetPacker::write(const Context& ctx, const std::string& base) {
    if (entries_.empty()) return {};
    int width = 0, height = 0;
    auto placed = pack(width, height);
    Canvas page(width, height);
    for (auto& p : placed)
        for (auto& e : entries_)
            if (e.name == p.name) page.draw(e.image, p.x, p.y);
    // The plist sits beside its texture, so only the last path part is stored: game/jiguang gives
    // jiguang.png. Without a slash, npos + 1 wraps to 0 and the whole base is kept.
    std::string texture = base.substr(base.find_last_of('/') + 1) + ".png";
    if (!page.savePng(ctx, base + ".png")) return {};
    std::ofstream out(prepare(ctx, base + ".plist"), std::ios::binary);
    out << plist(placed, texture, width, height);
    // Also true when the file could not be opened, because the stream is then already in a failed
    // state.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s.plist\n", base.c_str());
        return {};
    }
    return placed;
}

// Frames are stored whole and upright, so the offset is zero and the source size equals the frame
// size. A 10 by 8 frame at (2, 54) is written as {{2,54},{10,8}}.
std::string SheetPacker::plist(const std::vector<Placed>& frames, const std::string& textureFile, int width,
                               int height) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                    "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (auto& f : frames) {
        std::string size = sizeText(f.w, f.h);
        s += "        <key>" + f.name + "</key>\n        <dict>\n";
        s += "            <key>frame</key>\n            <string>{" + sizeText(f.x, f.y) + "," + size +
             "}</string>\n";
        s += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        s += "            <key>rotated</key>\n            <false/>\n";
        s += "            <key>sourceColorRect</key>\n            <string>{{0,0}," + size + "}</string>\n";
        s += "            <key>sourceSize</key>\n            <string>" + size + "</string>\n";
        s += "        </dict>\n";
    }
    s += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    s += "        <key>format</key>\n        <integer>2</integer>\n";
    s += "        <key>realTextureFileName</key>\n        <string>" + textureFile + "</string>\n";
    s += "        <key>size</key>\n        <string>" + sizeText(width, height) + "</string>\n";
    s += "        <key>textureFileName</key>\n        <string>" + textureFile + "</string>\n";
    s += "    </dict>\n</dict>\n</plist>\n";
    return s;
}

} // namespace assetgen
