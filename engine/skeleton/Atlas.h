#pragma once
// A texture atlas in the Spine text format. Pages start after a blank line with
// the image file name, followed by "size", "format", "filter" and "repeat" ("pma" is
// ignored: the engine premultiplies images when it decodes them);
// each region is a name line followed by "rotate", "xy", "size", "orig", "offset" and
// "index" (the newer "bounds" and "offsets" lines are read too). Pixel coordinates are
// measured from the page's top-left corner; offsets from the original image's
// bottom-left. A rotated region is stored turned 90 degrees counter-clockwise, so it
// covers size.y x size.x pixels of the page.
#include <string>
#include <vector>

namespace eng::skel {

struct AtlasPage {
    std::string file;
    int width = 0, height = 0; ///< from "size"; the texture's own size when 0
    std::string format = "RGBA8888";
    bool linearFilter = true; ///< min/mag filter: false when either is Nearest
    bool repeatX = false, repeatY = false;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0; ///< packed, unrotated size
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;
    int index = -1;
    bool rotate = false;
    /// Texture coordinates of the packed rectangle as it lies on the page.
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

class Atlas {
public:
    /// Parses atlas text; false (with `error` set) when no page or region could be read.
    bool parse(const std::string& text, std::string* error);
    /// Where a page's image lives: its file name under `folder` (may be empty).
    std::string pagePath(size_t page, const std::string& folder) const;
    /// Sets a page's pixel size (from its image when the text gave none) and recomputes
    /// the texture coordinates of its regions.
    void setPageSize(size_t page, int width, int height);

    const AtlasRegion* findRegion(const std::string& name) const;
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

private:
    void updateUVs();
};

} // namespace eng::skel
