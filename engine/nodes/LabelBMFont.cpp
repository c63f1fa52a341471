/*
 * Lays out and draws UTF-8 text with a bitmap font, with optional wrapping and horizontal
 * alignment. Changing the text, font, width or alignment rebuilds the whole layout: the bytes are
 * decoded to code points, split into lines, measured and turned into positioned glyph quads.
 * Drawing only transforms those stored quads and groups them by page texture. Measuring and
 * placing must treat kerning and missing glyphs alike, or the alignment would drift from the
 * computed widths.
 */
#include "engine/nodes/LabelBMFont.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Newlines are split off before wrapping, so they need no case here. A no-break space is not
// listed and therefore holds its words together.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Ideographs, kana, hangul and full-width forms break anywhere.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

} // namespace

// Each lead byte tells how many continuation bytes follow, and each of those adds six bits: C3 A9
// starts as 3 and becomes (3 << 6) | 0x29 = 0xE9. Malformed input never fails the call; it
// produces U+FFFD instead.
std::u32string LabelBMFont::decodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) extra = 0, cp = c;
        else if ((c >> 5) == 6) extra = 1, cp = c & 0x1F;
        else if ((c >> 4) == 14) extra = 2, cp = c & 0x0F;
        else if ((c >> 3) == 30) extra = 3, cp = c & 0x07;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is rejected before its missing bytes are read.
        bool ok = i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

RefPtr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                        TextHAlignment alignment) {
    RefPtr<LabelBMFont> obj(new LabelBMFont());
    return obj->init(text, fntFile, width, alignment) ? obj : nullptr;
}

bool LabelBMFont::init(const std::string& text, const std::string& fntFile, float width,
                       TextHAlignment alignment) {
    setAnchorPoint({0.5f, 0.5f});
    // Text, width and alignment are stored before the font is set, because setFntFile runs the
    // first layout from them.
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    if (!setFntFile(fntFile)) return false;
    return true;
}

bool LabelBMFont::setFntFile(const std::string& fntFile) {
    std::shared_ptr<const BMFont> font = BMFont::get(fntFile);
    // A failed load leaves the current font, pages and layout as they were.
    if (!font) return false;
    fntFile_ = fntFile;
    font_ = font;
    pages_.clear();
    // A page whose texture is missing is stored as null, so positions in pages_ keep matching the
    // glyphs' page numbers.
    for (int p = 0; p < int(font_->pages().size()); ++p) pages_.push_back(font_->pageTexture(p));
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    layout();
}

float LabelBMFont::advance(const std::u32string& line) const { return advanceAfter(0, line); }

// Width of `text` placed after `prev` (0 = line start), kerning included.
float LabelBMFont::advanceAfter(char32_t prev, const std::u32string& text) const {
    float x = 0;
    for (char32_t c : text) {
        // The previous character is tracked even when it has no glyph, as layout does.
        if (prev) x += font_->kerning(prev, c);
        if (const BMFont::Glyph* g = font_->glyph(c)) x += g->xAdvance;
        prev = c;
    }
    return x;
}

// Greedy: take whole words while they fit; a word that fits no line is split by
// character. Spaces at a break are dropped. The line width is kept as it grows so
// wrapping stays linear in the text length.
void LabelBMFont::wrapParagraph(const std::u32string& para, std::vector<std::u32string>& out) const {
    // The small allowance keeps rounding in the summed advances from wrapping a line that fits
    // exactly.
    const float limit = width_ + 1e-3f;
    std::u32string line;
    float lineW = 0;
    size_t i = 0, n = para.size();
    while (i < n) {
        size_t spaceEnd = i;
        while (spaceEnd < n && isSpace(para[spaceEnd])) ++spaceEnd;
        size_t wordEnd = spaceEnd;
        // A character that can break anywhere is a word of its own, so a run of ideographs is
        // tested one at a time.
        if (wordEnd < n && breaksAnywhere(para[wordEnd])) ++wordEnd;
        else
            while (wordEnd < n && !isSpace(para[wordEnd]) && !breaksAnywhere(para[wordEnd])) ++wordEnd;
        // piece includes the spaces before the word and is used when it joins the line; word
        // leaves them out and is used when it starts a new one. With a width of 50 and 10 per
        // character, "ab cde" would measure 60, so "ab" is emitted and "cde" begins the next line.
        std::u32string piece = para.substr(i, wordEnd - i), word = para.substr(spaceEnd, wordEnd - spaceEnd);
        i = wordEnd;
        float grown = lineW + advanceAfter(line.empty() ? 0 : line.back(), piece);
        if (line.empty() || grown <= limit) {
            line += piece;
            lineW = grown;
        } else {
            out.push_back(line);
            line = word;
            lineW = advance(line);
        }
        // A single word wider than the line: cut it at the last character that fits.
        while (lineW > limit && line.size() > 1) {
            // At least one character is taken even if it is too wide by itself, so the loop always
            // makes progress. At 10 per character and width 50, "abcdefgh" gives "abcde", and
            // "fgh" stays as the current line that later words may join.
            size_t fit = 1;
            while (fit < line.size() && advance(line.substr(0, fit + 1)) <= limit) ++fit;
            out.push_back(line.substr(0, fit));
            line = line.substr(fit);
            lineW = advance(line);
        }
    }
    // Runs for an empty paragraph too, which keeps blank lines in the text.
    out.push_back(line);
}

// Splits at newlines first, then wraps each paragraph if a width is set. Empty text gives one
// empty line, and a trailing newline adds another, so the result is never empty.
std::vector<std::u32string> LabelBMFont::wrapLines(const std::u32string& text) const {
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        std::u32string para =
            text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (width_ > 0) {
            std::vector<std::u32string> wrapped;
            wrapParagraph(para, wrapped);
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        } else {
            lines.push_back(para);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void LabelBMFont::layout() {
    quads_.clear();
    if (!font_) return;
    std::vector<std::u32string> lines = wrapLines(decodeUtf8(text_));
    float widest = 0;
    std::vector<float> widths;
    for (auto& l : lines) widths.push_back(advance(l)), widest = std::max(widest, widths.back());
    // With a wrap width the box keeps that width however short the lines are; otherwise the widest
    // line sets it.
    float boxW = width_ > 0 ? width_ : widest;
    float lh = font_->lineHeight();
    float height = lh * float(lines.size());
    std::set<char32_t> missing;
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = alignment_ == TextHAlignment::Left     ? 0
                  : alignment_ == TextHAlignment::Center ? (boxW - widths[li]) * 0.5f
                                                         : boxW - widths[li];
        // Lines run downwards from the top of a y-up box: two lines of height 20 have their tops
        // at 40 and 20.
        float top = height - lh * float(li);
        char32_t prev = 0;
        for (char32_t c : lines[li]) {
            if (prev) x += font_->kerning(prev, c);
            prev = c;
            const BMFont::Glyph* g = font_->glyph(c);
            if (!g) {
                // The record of reported characters belongs to the shared font, so another label
                // using the same instance does not log them again. Carriage returns are passed
                // over silently.
                if (c != U'\r' && font_->firstReportOfMissing(c)) missing.insert(c);
                continue;
            }
            // Glyphs without an area, such as a typical space, get no quad but still advance x.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                // yOffset is measured down from the line top. With top 40, offset 3 and height 12
                // the quad's lower edge is at 25 and its upper edge at 37.
                Rect pos(x + g->xOffset, top - g->yOffset - g->rect.size.height, g->rect.size.width,
                         g->rect.size.height);
                quads_.push_back({c, pos, g->rect, g->page, int(li)});
            }
            x += g->xAdvance;
        }
    }
    for (char32_t c : missing) log("font: %s has no glyph U+%04X", fntFile_.c_str(), unsigned(c));
    lineCount_ = int(lines.size());
    setContentSize({boxW, height});
}

void LabelBMFont::draw(RenderContext& ctx) {
    if (quads_.empty()) return;
    unsigned a = displayedOpacity_;
    uint8_t r = uint8_t(displayedColor_.r * a / 255), g = uint8_t(displayedColor_.g * a / 255),
            b = uint8_t(displayedColor_.b * a / 255);
    // Each page is a separate texture and so needs its own reservation. Quads whose page is
    // outside the list, including the -1 of an invalid page, match no pass and are not drawn.
    for (int page = 0; page < int(pages_.size()); ++page) {
        Texture2D* tex = pages_[size_t(page)].get();
        if (!tex) continue;
        int count = int(
            std::count_if(quads_.begin(), quads_.end(), [&](const GlyphQuad& q) { return q.page == page; }));
        if (count == 0) continue;
        Vertex* v = ctx.renderer.reserveQuads(tex->id(ctx.renderer), blend_, count);
        // A refused reservation skips this page only; the others are still tried.
        if (!v) continue;
        float tw = float(tex->pixelsWide()), th = float(tex->pixelsHigh());
        for (const GlyphQuad& q : quads_) {
            if (q.page != page) continue;
            Vec2 p[4] = {{q.pos.minX(), q.pos.minY()},
                         {q.pos.maxX(), q.pos.minY()},
                         {q.pos.minX(), q.pos.maxY()},
                         {q.pos.maxX(), q.pos.maxY()}};
            float u0 = q.tex.minX() / tw, u1 = q.tex.maxX() / tw, vTop = q.tex.minY() / th,
                  vBot = q.tex.maxY() / th;
            // Texture rows count downwards, so the lower corners of the quad take the larger v.
            float us[4] = {u0, u1, u0, u1}, vs[4] = {vBot, vBot, vTop, vTop};
            for (int k = 0; k < 4; ++k) {
                Vec2 w = world_.apply(p[k]);
                *v++ = {w.x, w.y, r, g, b, uint8_t(a), us[k], vs[k]};
            }
        }
    }
}

void LabelBMFont::dumpFields(nlohmann::json& out) const {
    out["text"] = text_;
    out["font"] = fntFile_;
    // The width is written only when wrapping is on.
    if (width_ > 0) out["width"] = width_;
}

} // namespace eng
