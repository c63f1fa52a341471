/*
 * Turns atlas text into page and region records, and pixel rectangles into texture coordinates.
 * parse walks the lines once, handing "key: value" lines to applyPageField or applyRegionField,
 * then fills in defaults and calls updateUVs. A page whose text gives no size leaves its regions
 * without coordinates until setPageSize supplies one, so that call must come before those regions'
 * coordinates are used.
 */
#include "engine/skeleton/Atlas.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace eng::skel {
namespace {

// Two clamped values add up to at most 2,097,152, which a float still holds exactly, so the
// divisions in updateUVs start from exact pixel numbers.
constexpr long kMaxPixels = 1L << 20;

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// An empty value gives an empty list, so readInts fails on it by the count check alone.
std::vector<std::string> splitValues(const std::string& value) {
    std::vector<std::string> out;
    std::stringstream ss(value);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(trim(item));
    return out;
}

// Reads up to n integers from "a, b, ..."; false unless all n are present.
bool readInts(const std::string& value, int* out, size_t n) {
    auto parts = splitValues(value);
    // Surplus values are ignored. On failure out may be partly filled: "5, x" stores 5 and then
    // returns false, which is why callers read into a local array first.
    if (parts.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char* end = nullptr;
        long v = std::strtol(parts[i].c_str(), &end, 10);
        if (end == parts[i].c_str()) return false;
        // Far beyond any page, and small enough that x + width cannot overflow.
        out[i] = int(std::clamp(v, -kMaxPixels, kMaxPixels));
    }
    return true;
}

void applyPageField(AtlasPage& page, const std::string& key, const std::string& value) {
    int v[2];
    // A malformed size makes this condition false, no later key matches, and the page keeps its
    // previous size.
    if (key == "size" && readInts(value, v, 2)) {
        page.width = v[0];
        page.height = v[1];
    } else if (key == "format") {
        page.format = value;
    } else if (key == "filter") {
        // One mention is enough: "Linear,Nearest" turns linear filtering off for both directions.
        page.linearFilter = value.find("Nearest") == std::string::npos;
    } else if (key == "repeat") {
        page.repeatX = value == "x" || value == "xy";
        page.repeatY = value == "y" || value == "xy";
    }
}

void applyRegionField(AtlasRegion& r, const std::string& key, const std::string& value) {
    int v[4];
    if (key == "rotate") {
        r.rotate = value == "true" || value == "90";
    } else if (key == "xy" && readInts(value, v, 2)) {
        r.x = v[0];
        r.y = v[1];
    } else if (key == "size" && readInts(value, v, 2)) {
        r.width = v[0];
        r.height = v[1];
    } else if (key == "orig" && readInts(value, v, 2)) {
        r.originalWidth = v[0];
        r.originalHeight = v[1];
    } else if (key == "offset" && readInts(value, v, 2)) {
        r.offsetX = v[0];
        r.offsetY = v[1];
    } else if (key == "bounds" && readInts(value, v, 4)) {
        // This order is position then size, while "offsets" below is offset then original size.
        // Whichever line comes later in the text overwrites fields set by an earlier one.
        r.x = v[0];
        r.y = v[1];
        r.width = v[2];
        r.height = v[3];
    } else if (key == "offsets" && readInts(value, v, 4)) {
        r.offsetX = v[0];
        r.offsetY = v[1];
        r.originalWidth = v[2];
        r.originalHeight = v[3];
    } else if (key == "index" && readInts(value, v, 1)) {
        r.index = v[0];
    }
}

} // namespace

// Line kinds: a blank line ends a page; a line without ':' names a page (right after a
// blank line or at the start) or a region; "key: value" lines belong to the region being
// read, or to the page when no region has started.
bool Atlas::parse(const std::string& text, std::string* error) {
    pages.clear();
    regions.clear();
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;
    // Points into the regions vector, which may move its elements when it grows; it is therefore
    // set again straight after every push_back.
    AtlasRegion* region = nullptr;
    while (std::getline(in, raw)) {
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                pages.push_back({});
                pages.back().file = line;
                expectPage = false;
                region = nullptr;
            } else {
                regions.push_back({});
                region = &regions.back();
                region->name = line;
                // A region is reached with expectPage false, and that flag is cleared only once a
                // page exists, so this index is never -1.
                region->page = int(pages.size()) - 1;
            }
            continue;
        }
        // Must stay ahead of clearing expectPage below; otherwise the first page's file name would
        // be taken for a region with no page.
        if (pages.empty()) continue; // a header before the first page (newer exports)
        std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        expectPage = false;
        if (region) applyRegionField(*region, key, value);
        else applyPageField(pages.back(), key, value);
    }
    // Waits until all lines are read, because "size" and "orig" may come in either order. A region
    // without an original size counts as untrimmed.
    for (auto& r : regions) {
        if (r.originalWidth == 0) r.originalWidth = r.width;
        if (r.originalHeight == 0) r.originalHeight = r.height;
    }
    if (pages.empty() || regions.empty()) {
        if (error) *error = pages.empty() ? "no atlas page" : "no atlas region";
        return false;
    }
    updateUVs();
    return true;
}

std::string Atlas::pagePath(size_t page, const std::string& folder) const {
    const std::string& file = pages[page].file;
    return folder.empty() ? file : folder + "/" + file;
}

// The page index must be below pages.size().
void Atlas::setPageSize(size_t page, int width, int height) {
    pages[page].width = width;
    pages[page].height = height;
    updateUVs();
}

// With duplicate names the first one in the text wins. The pointer goes into the regions vector,
// so another parse invalidates it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const auto& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

void Atlas::updateUVs() {
    for (auto& r : regions) {
        const AtlasPage& p = pages[size_t(r.page)];
        if (p.width <= 0 || p.height <= 0) continue;
        // A turned region swaps its sides on the page. Size 30 x 10 at (100, 50) on a 200 x 100
        // page covers 10 x 30 pixels: u 0.5, v 0.5, u2 0.55, v2 0.8.
        int w = r.rotate ? r.height : r.width, h = r.rotate ? r.width : r.height;
        r.u = float(r.x) / float(p.width);
        r.v = float(r.y) / float(p.height);
        r.u2 = float(r.x + w) / float(p.width);
        r.v2 = float(r.y + h) / float(p.height);
    }
}

} // namespace eng::skel
