#pragma once
// A rectangle of a texture that a sprite shows. `rect` is in texture pixels, origin top-
// left; its size is the frame's upright size. A rotated frame sits in the sheet turned
// 90° clockwise, so it covers rect.size.height × rect.size.width pixels there. A trimmed
// frame knows the untrimmed size and the offset of its centre from the untrimmed centre
// (y up).
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    /// The whole of `rect`, untrimmed. Null without a texture.
    static RefPtr<SpriteFrame> create(RefPtr<Texture2D> texture, const Rect& rect);
    static RefPtr<SpriteFrame> create(RefPtr<Texture2D> texture, const Rect& rect, bool rotated, Vec2 offset,
                                      Size originalSize);
    /// Loads the texture through the texture cache; null when it is missing.
    static RefPtr<SpriteFrame> create(const std::string& textureFile, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const RefPtr<Texture2D>& getTextureRef() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    /// The name in the frame cache, or empty.
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// Texture coordinate (0..1, v down) of point `p` of an upright frame rectangle
    /// (pixels from its top-left corner), honouring the 90° sheet rotation.
    static Vec2 texCoord(const Rect& rect, bool rotated, Size textureSize, Vec2 p);

private:
    SpriteFrame() = default;
    ENG_ALLOW_CREATE
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

} // namespace eng
