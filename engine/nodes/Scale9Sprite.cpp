/*
 * Builds a sprite of any size from up to nine pieces of one frame. The factories find a frame and
 * pass it to init, which sets the insets and the starting size. On each draw, slices recomputes
 * the layout from the frame, the insets and the current content size, and draw turns each piece
 * into a quad. Since nothing of the layout is stored, a change of size or insets needs no
 * invalidation.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return nullptr;
    Rect r = rect.isEmpty() ? Rect({}, tex->getContentSize()) : rect;
    RefPtr<Scale9Sprite> s = createWithSpriteFrame(SpriteFrame::create(tex, r), capInsets);
    // Kept for dumpFields, which reports it when the frame has no name.
    if (s) s->file_ = file;
    return s;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(RefPtr<SpriteFrame> frame, const Rect& capInsets) {
    RefPtr<Scale9Sprite> obj(new Scale9Sprite());
    return obj->init(std::move(frame), capInsets) ? obj : nullptr;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) return nullptr;
    RefPtr<Scale9Sprite> s = createWithSpriteFrame(f, capInsets);
    if (s) s->file_ = name;
    return s;
}

bool Scale9Sprite::init(RefPtr<SpriteFrame> frame, const Rect& capInsets) {
    if (!frame) return false;
    // The frame must be in place before setCapInsets, which takes the default insets from its
    // size.
    frame_ = std::move(frame);
    setAnchorPoint({0.5f, 0.5f});
    setCapInsets(capInsets);
    Node::setContentSize(frame_->getRect().size);
    return true;
}

void Scale9Sprite::setContentSize(Size size) { Node::setContentSize(size); }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    Size s = frame_ ? frame_->getRect().size : Size();
    // Thirds are computed from the frame's size: a 30 by 60 frame gets (10, 20, 10, 20).
    if (capInsets.isEmpty()) insets_ = {s.width / 3, s.height / 3, s.width / 3, s.height / 3};
    else insets_ = capInsets;
}

// Columns and rows of the source: fixed caps around the stretch rectangle. When the size
// is smaller than the caps, the caps shrink in proportion and the centre vanishes.
std::vector<Scale9Sprite::Slice> Scale9Sprite::slices() const {
    std::vector<Slice> out;
    if (!frame_) return out;
    Size src = frame_->getRect().size;
    float srcW[3] = {insets_.minX(), insets_.size.width, src.width - insets_.maxX()};
    float srcH[3] = {insets_.minY(), insets_.size.height, src.height - insets_.maxY()}; // top, middle, bottom
    // Insets that reach past the source would give negative caps, which are cut to zero.
    for (float& v : srcW) v = std::max(0.f, v);
    for (float& v : srcH) v = std::max(0.f, v);
    auto fit = [](const float in[3], float total, float outSizes[3]) {
        // With caps of 10 and 10, a total of 100 gives 10, 80, 10, while a total of 10 gives k =
        // 0.5 and so 5, 0, 5. The test on caps avoids a division by zero when the total is
        // negative and there are no caps.
        float caps = in[0] + in[2];
        if (total >= caps) {
            outSizes[0] = in[0], outSizes[1] = total - caps, outSizes[2] = in[2];
        } else {
            float k = caps > 0 ? total / caps : 0;
            outSizes[0] = in[0] * k, outSizes[1] = 0, outSizes[2] = in[2] * k;
        }
    };
    float dstW[3], dstH[3];
    fit(srcW, contentSize_.width, dstW);
    fit(srcH, contentSize_.height, dstH);
    // Rows bottom-up in node space are the source rows bottom (2), middle (1), top (0).
    float y = 0;
    for (int row = 2; row >= 0; --row) {
        // Source rows are measured down from the top, although the loop places them from the
        // bottom up.
        float srcY = row == 0 ? 0 : row == 1 ? srcH[0] : srcH[0] + srcH[1];
        float x = 0, srcX = 0;
        for (int col = 0; col < 3; ++col) {
            // Empty pieces are dropped, but x and srcX still advance below, so the remaining ones
            // keep their places.
            if (dstW[col] > 0 && dstH[row] > 0 && srcW[col] > 0 && srcH[row] > 0)
                out.push_back({Rect(x, y, dstW[col], dstH[row]), Rect(srcX, srcY, srcW[col], srcH[row])});
            x += dstW[col];
            srcX += srcW[col];
        }
        y += dstH[row];
    }
    return out;
}

void Scale9Sprite::draw(RenderContext& ctx) {
    if (!frame_) return;
    std::vector<Slice> parts = slices();
    if (parts.empty()) return;
    Texture2D* tex = frame_->getTexture();
    // The reservation must match the number of slices, because the loop below writes four vertices
    // for each of them through v.
    Vertex* v = ctx.renderer.reserveQuads(tex->id(ctx.renderer), blend_, int(parts.size()));
    if (!v) return;
    unsigned a = displayedOpacity_;
    // Colour is multiplied by opacity to suit the premultiplied blend that blend_ starts with.
    uint8_t r = uint8_t(displayedColor_.r * a / 255), g = uint8_t(displayedColor_.g * a / 255),
            b = uint8_t(displayedColor_.b * a / 255);
    Size ts = tex->getContentSize();
    for (const Slice& s : parts) {
        // Node space has y upwards and the source has y downwards, so the bottom corners here pair
        // with the source's maxY below.
        Vec2 p[4] = {{s.pos.minX(), s.pos.minY()},
                     {s.pos.maxX(), s.pos.minY()},
                     {s.pos.minX(), s.pos.maxY()},
                     {s.pos.maxX(), s.pos.maxY()}};
        // Source points from the frame's top-left: BL, BR, TL, TR.
        Vec2 q[4] = {{s.src.minX(), s.src.maxY()},
                     {s.src.maxX(), s.src.maxY()},
                     {s.src.minX(), s.src.minY()},
                     {s.src.maxX(), s.src.minY()}};
        for (int k = 0; k < 4; ++k) {
            // The size change is already in the slice positions, so the world transform is applied
            // to finished node coordinates.
            Vec2 w = world_.apply(p[k]);
            Vec2 uv = SpriteFrame::texCoord(frame_->getRect(), frame_->isRotated(), ts, q[k]);
            *v++ = {w.x, w.y, r, g, b, uint8_t(a), uv.x, uv.y};
        }
    }
}

void Scale9Sprite::dumpFields(nlohmann::json& out) const {
    // A named frame identifies the image by itself; otherwise the stored file name is written,
    // which is empty for a sprite made directly from an unnamed frame.
    if (frame_ && !frame_->getName().empty()) out["frame"] = frame_->getName();
    else out["texture"] = file_;
}

} // namespace eng
