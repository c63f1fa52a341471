#pragma once
// Packs named images into one PNG page and writes the property-list sheet (format 2)
// the sprite-frame cache reads.
#include <string>
#include <vector>

#include "core/Canvas.h"

namespace assetgen {

struct Context;

class SheetPacker {
public:
    struct Placed {
        std::string name;
        int x, y, w, h;
    };

    /// Adds a frame; `name` is the frame key, e.g. "jiguang0.png". Later duplicates are ignored.
    void add(const std::string& name, Canvas&& image);
    /// Packs (tallest first, shelf by shelf) and writes `base`.png and `base`.plist under
    /// ctx.out, e.g. base "game/jiguang". Returns the placements (empty on failure).
    std::vector<Placed> write(const Context& ctx, const std::string& base);
    /// The plist text for a page of the given size.
    static std::string plist(const std::vector<Placed>& frames, const std::string& textureFile, int width,
                             int height);

private:
    struct Entry {
        std::string name;
        Canvas image;
    };
    std::vector<Placed> pack(int& width, int& height) const;
    std::vector<Entry> entries_;
};

} // namespace assetgen
