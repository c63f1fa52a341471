#pragma once
// Text from a character-map image: equal cells, left to right then top to bottom, the
// first holding `startChar`. Each byte of the text takes one cell width; bytes outside
// the map draw nothing.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class LabelAtlas : public Node {
public:
    /// Cell width and height are truncated to whole pixels. Null when the map is missing
    /// or a cell is empty.
    static RefPtr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, float itemWidth,
                                     float itemHeight, int startChar);
    using Node::init;
    bool init(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
              int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int itemWidth() const { return itemW_; }
    int itemHeight() const { return itemH_; }
    /// Cell of byte `c` in the map (pixels, origin top-left); empty when outside.
    Rect cellFor(unsigned char c) const;
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void draw(RenderContext& ctx) override;
    const char* typeName() const override { return "LabelAtlas"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    LabelAtlas() = default;
    ENG_ALLOW_CREATE

private:
    std::string text_, file_;
    RefPtr<Texture2D> texture_;
    int itemW_ = 0, itemH_ = 0, startChar_ = 0, columns_ = 0, rows_ = 0;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

} // namespace eng
