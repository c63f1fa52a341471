#pragma once
// A textured quad. The content size is the frame's untrimmed size; a trimmed frame's
// pixels sit inside it at the frame offset. Colour and opacity are premultiplied into the
// vertex colours. One quad per draw, through Renderer::reserveQuads.
#include <string>

#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    /// An empty sprite (draws nothing until it gets a texture or frame).
    static RefPtr<Sprite> create();
    /// The whole image of `file` (through the texture cache); null when missing.
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture2D> texture);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture2D> texture, const Rect& rect,
                                            bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(RefPtr<SpriteFrame> frame);
    /// From the sprite-frame cache; null (with a log line) when the name is unknown.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    /// (Re-)initialises with `texture`: the whole texture when `rect` is empty.
    bool initWithTexture(RefPtr<Texture2D> texture, const Rect& rect = {}, bool rotated = false);
    bool initWithSpriteFrame(RefPtr<SpriteFrame> frame);

    /// Keeps the texture rectangle, or takes the whole texture when none is set.
    void setTexture(RefPtr<Texture2D> texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }

    void setSpriteFrame(RefPtr<SpriteFrame> frame);
    void setSpriteFrame(const std::string& frameName);
    void setDisplayFrame(RefPtr<SpriteFrame> frame) { setSpriteFrame(std::move(frame)); }
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    /// A frame describing what is shown now (texture, rect, rotation, offset, size).
    RefPtr<SpriteFrame> getSpriteFrame() const;

    /// Untrimmed: the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    /// Bottom-left of the drawn pixels inside the content box.
    Vec2 getOffsetPosition() const { return offsetPosition_; }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlippedX(bool flip) { setFlipX(flip); }
    void setFlippedY(bool flip) { setFlipY(flip); }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    /// The quad in node space: BL, BR, TL, TR positions and texture coordinates.
    void localQuad(Vec2 pos[4], Vec2 uv[4]) const;

    void draw(RenderContext& ctx) override;
    const char* typeName() const override { return "Sprite"; }
    void dumpFields(nlohmann::json& out) const override;
    /// The file name the texture came from (empty for memory textures).
    std::string textureFileName() const;

protected:
    Sprite() = default;
    ENG_ALLOW_CREATE
    void updateOffset();

    void refreshQuad();
    void onDisplayedColorChanged() override;

    // Read by every draw, in the cache line right after Node's (see Node's layout).
    RefPtr<Texture2D> texture_;
    float quadX0_ = 0, quadY0_ = 0, quadX1_ = 0, quadY1_ = 0; ///< localQuad() corners BL and TR
    Vec2 uvBL_, uvTR_;                              ///< texture coordinates there; BR and TL mix the two
    uint8_t vertexColor_[4] = {255, 255, 255, 255}; ///< displayed colour, premultiplied
    BlendFunc blend_ = BlendFunc::premultiplied();
    bool quadDirty_ = true; ///< the fields above are stale (frame, texture or flip changed)
    bool hasQuad_ = false;  ///< a texture and a non-empty rectangle
    bool uvTurned_ = false; ///< BR takes its u from BL (a rotated frame)

    bool rotated_ = false;
    bool flipX_ = false, flipY_ = false;
    Rect rect_;
    Vec2 unflippedOffset_; ///< frame offset (centre of the pixels from the untrimmed centre)
    Vec2 offsetPosition_;
    std::string frameName_;
};

} // namespace eng
