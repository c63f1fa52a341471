#include "engine/nodes/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace eng {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture, const Rect& rect) {
    return create(std::move(texture), rect, false, {}, rect.size);
}

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture, const Rect& rect, bool rotated,
                                        Vec2 offset, Size originalSize) {
    if (!texture) return nullptr;
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return f;
}

RefPtr<SpriteFrame> SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return create(TextureCache::getInstance()->addImage(textureFile), rect);
}

// A frame turned 90° clockwise into the sheet: its upright point (px, py) lands at
// (x + (h - py), y + px) of the sheet, h being the upright height.
Vec2 SpriteFrame::texCoord(const Rect& rect, bool rotated, Size textureSize, Vec2 p) {
    float tw = textureSize.width > 0 ? textureSize.width : 1;
    float th = textureSize.height > 0 ? textureSize.height : 1;
    if (!rotated) return {(rect.origin.x + p.x) / tw, (rect.origin.y + p.y) / th};
    return {(rect.origin.x + rect.size.height - p.y) / tw, (rect.origin.y + p.x) / th};
}

} // namespace eng
