/*
 * Draws a string from a texture divided into equal cells, one byte per cell. Initialisation fixes
 * the cell size and the grid, and the string can then be changed freely without reloading the map.
 * Drawing looks up each byte's cell and writes one quad for it straight into the renderer's vertex
 * storage.
 */
#include "engine/nodes/LabelAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace eng {

RefPtr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                      float itemWidth, float itemHeight, int startChar) {
    RefPtr<LabelAtlas> obj(new LabelAtlas());
    return obj->init(text, charMapFile, itemWidth, itemHeight, startChar) ? obj : nullptr;
}

bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, float itemWidth,
                      float itemHeight, int startChar) {
    // Truncation comes before the check, so a width of 0.5 becomes 0 and is refused; the divisions
    // below rely on that.
    itemW_ = int(itemWidth);
    itemH_ = int(itemHeight);
    if (itemW_ <= 0 || itemH_ <= 0) {
        log("label atlas: %s has an empty cell (%g x %g)", charMapFile.c_str(), double(itemWidth),
            double(itemHeight));
        return false;
    }
    texture_ = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture_) return false;
    file_ = charMapFile;
    startChar_ = startChar;
    // Only whole cells count: a 256 pixel wide map with 24 pixel cells has 10 columns, and the
    // last 16 pixels are unused.
    columns_ = texture_->pixelsWide() / itemW_;
    rows_ = texture_->pixelsHigh() / itemH_;
    text_.clear();
    setString(text);
    setContentSize({float(itemW_) * float(text.size()), float(itemH_)});
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize({float(itemW_) * float(text_.size()), float(itemH_)});
}

Rect LabelAtlas::cellFor(unsigned char c) const {
    int index = int(c) - startChar_;
    // A map smaller than one cell has columns_ * rows_ of 0, so this returns before the division
    // by columns_. With startChar 32, 16 columns and 8 x 8 cells, 'A' (65) has index 33, which is
    // column 1, row 2, at (8, 16).
    if (index < 0 || index >= columns_ * rows_) return {};
    return {float(index % columns_ * itemW_), float(index / columns_ * itemH_), float(itemW_), float(itemH_)};
}

void LabelAtlas::draw(RenderContext& ctx) {
    if (!texture_ || text_.empty()) return;
    int count = 0;
    // The count must match the quads written below exactly, so both loops skip a byte by the same
    // test on cellFor.
    for (char c : text_) count += cellFor(static_cast<unsigned char>(c)).isEmpty() ? 0 : 1;
    if (count == 0) return;
    Vertex* v = ctx.renderer.reserveQuads(texture_->id(ctx.renderer), blend_, count);
    if (!v) return;
    unsigned a = displayedOpacity_;
    // Colours are premultiplied by opacity to suit the default blend: 200 at opacity 128 becomes
    // 100.
    uint8_t r = uint8_t(displayedColor_.r * a / 255), g = uint8_t(displayedColor_.g * a / 255),
            b = uint8_t(displayedColor_.b * a / 255);
    float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    for (size_t i = 0; i < text_.size(); ++i) {
        Rect cell = cellFor(static_cast<unsigned char>(text_[i]));
        if (cell.isEmpty()) continue;
        // The position comes from the byte index, so a byte with no cell still leaves a gap one
        // cell wide.
        float x0 = float(i) * float(itemW_), x1 = x0 + float(itemW_), y1 = float(itemH_);
        Vec2 p[4] = {{x0, 0}, {x1, 0}, {x0, y1}, {x1, y1}};
        float u0 = cell.minX() / tw, u1 = cell.maxX() / tw, vt = cell.minY() / th, vb = cell.maxY() / th;
        // Node space has y going up while the map has it going down, so the lower corners take the
        // cell's bottom edge.
        float us[4] = {u0, u1, u0, u1}, vs[4] = {vb, vb, vt, vt};
        for (int k = 0; k < 4; ++k) {
            Vec2 w = world_.apply(p[k]);
            *v++ = {w.x, w.y, r, g, b, uint8_t(a), us[k], vs[k]};
        }
    }
}

void LabelAtlas::dumpFields(nlohmann::json& out) const {
    out["text"] = text_;
    out["texture"] = file_;
}

} // namespace eng
