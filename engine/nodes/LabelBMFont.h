#pragma once
// Text drawn with a BMFont bitmap font. "\n" breaks lines; a positive width wraps lines
// at spaces (and between CJK characters; a word wider than the line is split). Lines
// align left, centre or right within the label's width. The content size is the width
// (or the widest line) by the number of lines × the font's line height. Text is UTF-8.
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/BMFont.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };

class LabelBMFont : public Node {
public:
    /// One glyph quad in node space.
    struct GlyphQuad {
        char32_t code;
        Rect pos; ///< node space, origin bottom-left
        Rect tex; ///< page pixels, origin top-left
        int page;
        int line;
    };

    /// Null when the font cannot be loaded.
    static RefPtr<LabelBMFont> create(const std::string& text, const std::string& fntFile, float width = 0,
                                      TextHAlignment alignment = TextHAlignment::Left);
    using Node::init;
    bool init(const std::string& text, const std::string& fntFile, float width, TextHAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// 0 = no wrapping.
    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    const std::vector<GlyphQuad>& glyphQuads() const { return quads_; }
    int getLineCount() const { return lineCount_; }
    const BMFont* font() const { return font_.get(); }

    void draw(RenderContext& ctx) override;
    const char* typeName() const override { return "LabelBMFont"; }
    void dumpFields(nlohmann::json& out) const override;

    /// UTF-8 to code points; invalid bytes become U+FFFD.
    static std::u32string decodeUtf8(const std::string& text);

protected:
    LabelBMFont() = default;
    ENG_ALLOW_CREATE

private:
    void layout();
    std::vector<std::u32string> wrapLines(const std::u32string& text) const;
    void wrapParagraph(const std::u32string& para, std::vector<std::u32string>& out) const;
    float advance(const std::u32string& line) const;
    float advanceAfter(char32_t prev, const std::u32string& text) const;

    std::string text_;
    std::string fntFile_;
    std::shared_ptr<const BMFont> font_;
    std::vector<RefPtr<Texture2D>> pages_;
    float width_ = 0;
    TextHAlignment alignment_ = TextHAlignment::Left;
    BlendFunc blend_ = BlendFunc::premultiplied();
    std::vector<GlyphQuad> quads_;
    int lineCount_ = 0;
};

} // namespace eng
