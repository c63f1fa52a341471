#pragma once
// A parsed BMFont text .fnt file (info, common, page, char and kerning lines), shared
// through a cache keyed by file name.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture2D.h"

namespace eng {

class BMFont {
public:
    struct Glyph {
        Rect rect; ///< in the page image, pixels, origin top-left
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    /// The font of `fntFile`, parsed once and cached; null (one log line) when missing
    /// or without common/page lines.
    static std::shared_ptr<const BMFont> get(const std::string& fntFile);
    static void purgeCache();
    /// Parses .fnt text; `folder` prefixes the page file names. Null when unusable.
    static std::shared_ptr<BMFont> parse(const std::string& text, const std::string& folder,
                                         const std::string& what = "font");

    const Glyph* glyph(char32_t code) const;
    float kerning(char32_t first, char32_t second) const;
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    float size() const { return size_; }
    const std::string& face() const { return face_; }
    Size scale() const { return {scaleW_, scaleH_}; }
    /// Page image file names (resolved relative to the .fnt folder).
    const std::vector<std::string>& pages() const { return pages_; }
    /// The page's texture through the texture cache (null when missing).
    RefPtr<Texture2D> pageTexture(int page) const;
    size_t glyphCount() const { return glyphs_.size(); }
    /// True the first time a missing code point is reported (labels log it once).
    bool firstReportOfMissing(char32_t code) const { return reportedMissing_.insert(code).second; }

private:
    void parseLine(const std::string& tag, const std::map<std::string, std::string>& kv,
                   const std::string& folder);

    std::string face_;
    float size_ = 0, lineHeight_ = 0, base_ = 0, scaleW_ = 0, scaleH_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_;
    bool hasCommon_ = false;
    mutable std::set<char32_t> reportedMissing_;
};

} // namespace eng
