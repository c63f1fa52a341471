#pragma once
// A nine-slice sprite. The cap insets are the stretch rectangle (x, y, w, h) inside the
// source rectangle, in pixels from its top-left corner: the corners keep their size, the
// edges stretch along one axis and the centre along both when the size changes.
#include <string>

#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    /// `rect` is the part of the image used (empty = whole image); empty insets put the
    /// stretch rectangle at the middle third. Null when the image is missing.
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& rect = {},
                                       const Rect& capInsets = {});
    static RefPtr<Scale9Sprite> createWithSpriteFrame(RefPtr<SpriteFrame> frame, const Rect& capInsets = {});
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& name,
                                                          const Rect& capInsets = {});
    using Node::init;
    bool init(RefPtr<SpriteFrame> frame, const Rect& capInsets);

    void setContentSize(Size size) override;
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return contentSize_; }
    Size getOriginalSize() const { return frame_ ? frame_->getRect().size : Size(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return insets_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    /// One slice in node space with its source rectangle (pixels from the source
    /// rectangle's top-left).
    struct Slice {
        Rect pos;
        Rect src;
    };
    /// The non-empty slices, bottom row first, left to right.
    std::vector<Slice> slices() const;

    void draw(RenderContext& ctx) override;
    const char* typeName() const override { return "Scale9Sprite"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    Scale9Sprite() = default;
    ENG_ALLOW_CREATE

private:
    RefPtr<SpriteFrame> frame_;
    std::string file_;
    Rect insets_;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

} // namespace eng
