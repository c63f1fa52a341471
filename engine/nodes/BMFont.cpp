/*
 * Loads bitmap font descriptions from text files and answers glyph, kerning and page lookups for
 * text layout. A lookup by file name goes to the cache first; on a miss the text is read and split
 * into lines, and each line becomes a tag plus key/value pairs that fill the font's tables. A font
 * is handed out only if it has a common line and a file for page 0. Callers share one const
 * instance per file name, so the tables are filled during parsing and only read afterwards.
 */
#include "engine/nodes/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Shutdown.h"

namespace eng {

namespace {

std::unordered_map<std::string, std::shared_ptr<const BMFont>>& fontCache() {
    // The map is allocated once and not deleted, so it has no destructor to run during static
    // teardown. The comma expression calls the shutdown registration before the map is created.
    static auto* cache =
        (shutdownEngineAtExit(), new std::unordered_map<std::string, std::shared_ptr<const BMFont>>());
    return *cache;
}

// Splits `key=value key="quoted value"` pairs after the leading tag.
std::map<std::string, std::string> splitPairs(const std::string& line, size_t from) {
    std::map<std::string, std::string> kv;
    size_t i = from, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A word without '=' is dropped. The scan has stopped at a blank or the end, so the next
        // pass moves on.
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line. i then becomes n + 1, which still ends
            // the loop.
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        if (!key.empty()) kv[key] = value;
    }
    return kv;
}

// A missing key reads as 0, and so does text that strtof cannot convert, so optional fields need
// no check by the caller.
float num(const std::map<std::string, std::string>& kv, const char* key) {
    auto it = kv.find(key);
    return it == kv.end() ? 0.f : std::strtof(it->second.c_str(), nullptr);
}

// A whole number in [0, max] from the file, or -1 (NaN and out-of-range values too), so
// a corrupt id can neither overflow a conversion nor size a huge page table.
long wholeIn(float v, long max) { return v >= 0 && v <= float(max) ? long(v) : -1; }

constexpr long kMaxCode = 0x10FFFF, kMaxPage = 255;

// The first character fills the high 32 bits, so order matters: (0x41, 0x56) gives 0x4100000056, a
// different key from (0x56, 0x41).
uint64_t pairKey(char32_t a, char32_t b) { return (uint64_t(a) << 32) | uint64_t(b); }

// Keeps the slash so a page name can be appended directly: "fonts/a.fnt" gives "fonts/", and a
// bare name gives an empty prefix.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

void BMFont::parseLine(const std::string& tag, const std::map<std::string, std::string>& kv,
                       const std::string& folder) {
    if (tag == "info") {
        auto it = kv.find("face");
        if (it != kv.end()) face_ = it->second;
        // The size can be written as a negative number; only its magnitude is kept, so -32 becomes
        // 32.
        size_ = std::abs(num(kv, "size"));
    } else if (tag == "common") {
        lineHeight_ = num(kv, "lineHeight");
        base_ = num(kv, "base");
        scaleW_ = num(kv, "scaleW");
        scaleH_ = num(kv, "scaleH");
        hasCommon_ = true;
    } else if (tag == "page") {
        const long page = wholeIn(num(kv, "id"), kMaxPage);
        if (page < 0) return;
        const size_t id = size_t(page);
        // Page lines may come in any order. Id 2 arriving first grows the list to three entries,
        // and the gaps stay empty strings until their own lines fill them.
        if (pages_.size() <= id) pages_.resize(id + 1);
        auto it = kv.find("file");
        if (it != kv.end()) pages_[id] = folder + it->second;
    } else if (tag == "char") {
        Glyph g;
        g.rect = {num(kv, "x"), num(kv, "y"), num(kv, "width"), num(kv, "height")};
        g.xOffset = num(kv, "xoffset");
        g.yOffset = num(kv, "yoffset");
        g.xAdvance = num(kv, "xadvance");
        // An invalid page becomes -1, which pageTexture rejects, while the glyph keeps its
        // metrics.
        g.page = int(wholeIn(num(kv, "page"), kMaxPage));
        const long code = wholeIn(num(kv, "id"), kMaxCode);
        // A repeated id replaces the earlier glyph.
        if (code >= 0) glyphs_[char32_t(code)] = g;
    } else if (tag == "kerning") {
        const long first = wholeIn(num(kv, "first"), kMaxCode), second = wholeIn(num(kv, "second"), kMaxCode);
        if (first >= 0 && second >= 0)
            kernings_[pairKey(char32_t(first), char32_t(second))] = num(kv, "amount");
    }
}

std::shared_ptr<BMFont> BMFont::parse(const std::string& text, const std::string& folder,
                                      const std::string& what) {
    auto font = std::make_shared<BMFont>();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        size_t end = line.find_first_of(" \t\r", start);
        std::string tag = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        font->parseLine(tag, splitPairs(line, end == std::string::npos ? line.size() : end), folder);
    }
    if (!font->hasCommon_ || font->pages_.empty() || font->pages_[0].empty()) {
        log("font: %s has no common or page line", what.c_str());
        return nullptr;
    }
    return font;
}

// A failed read or parse is not cached, so the next call for the same name tries the file again.
std::shared_ptr<const BMFont> BMFont::get(const std::string& fntFile) {
    auto& cache = fontCache();
    if (auto it = cache.find(fntFile); it != cache.end()) return it->second;
    std::string text = FileUtils::getInstance()->getStringFromFile(fntFile);
    if (text.empty()) return nullptr;
    std::shared_ptr<const BMFont> font = parse(text, folderOf(fntFile), fntFile);
    if (font) cache[fntFile] = font;
    return font;
}

// Fonts still held through a shared_ptr stay alive; a later get builds a new instance.
void BMFont::purgeCache() { fontCache().clear(); }

// The pointer refers into this font's table, so the caller must keep the font alive while using
// it.
const BMFont::Glyph* BMFont::glyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFont::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0.f : it->second;
}

RefPtr<Texture2D> BMFont::pageTexture(int page) const {
    if (page < 0 || size_t(page) >= pages_.size() || pages_[size_t(page)].empty()) return nullptr;
    return TextureCache::getInstance()->addImage(pages_[size_t(page)]);
}

} // namespace eng
