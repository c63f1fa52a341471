/*
 * Gathers the labels a viewer could read, in drawing order, then measures each one by comparing
 * two rendered frames. One frame with every label in place is the shared baseline; each later
 * frame lacks a single label, so visibility must be restored before the next label is handled.
 * Boxes stay in design points and are converted to surface pixels only for the comparison. The
 * readings come back as plain values that describe turns into a line for a failure message.
 */
#include "tests/legibility/TextReading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

namespace legibility {
namespace {

// Only spaces and newlines count as blank; an empty string gives false.
bool drawsSomething(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n'; });
}

// A dark layer over the whole screen (a dialog's veil): what it covers is not meant to be read.
bool isVeil(eng::Node* node) {
    // Displayed opacity runs to 255, so a layer at 122 counts as a veil and one at 99 does not.
    if (!dynamic_cast<eng::LayerColor*>(node) || node->getDisplayedOpacity() < 100) return false;
    const eng::Size design = eng::Director::getInstance()->getWinSize();
    const eng::Size size = node->getContentSize();
    const eng::Rect box = node->getNodeToWorldTransform().applyRect({0, 0, size.width, size.height});
    return box.minX() <= 0 && box.minY() <= 0 && box.maxX() >= design.width && box.maxY() >= design.height;
}

// Visits a parent before its children, so a veil drops what was found before it and keeps its own
// children and whatever follows. This relies on getChildren listing nodes in drawing order.
void collect(eng::Node* node, std::vector<eng::Node*>& out) {
    if (!node->isVisible()) return;
    if (isVeil(node)) out.clear();
    const auto* font = dynamic_cast<eng::LabelBMFont*>(node);
    const auto* digits = dynamic_cast<eng::LabelAtlas*>(node);
    const std::string text = font ? font->getString() : digits ? digits->getString() : "";
    // A fully transparent label is left out, but its children are still visited.
    if (drawsSomething(text) && node->getDisplayedOpacity() > 0) out.push_back(node);
    for (const auto& child : node->getChildren()) collect(child.get(), out);
}

eng::Image frame(eng::Renderer& renderer) {
    eng::Director::getInstance()->drawFrame();
    return renderer.readPixels();
}

} // namespace

// Undoes the sRGB curve per channel before weighting; alpha is not read. White gives 1, black 0,
// and grey 128 about 0.216, not one half.
double luminance(const uint8_t* rgb) {
    auto lin = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(rgb[0]) + 0.7152 * lin(rgb[1]) + 0.0722 * lin(rgb[2]);
}

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, equal values
// give 1.
double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::vector<TextReading> readTexts(eng::Node* root, eng::Renderer& renderer, int minInk) {
    std::vector<eng::Node*> labels;
    if (root) collect(root, labels);
    auto* director = eng::Director::getInstance();
    const eng::Rect vp = director->getViewportRect();
    const eng::Size design = director->getWinSize();
    // Surface pixels per design point: a 960 pixel viewport over a 480 point design gives 2.
    const float px = vp.size.width / design.width, py = vp.size.height / design.height;
    const eng::Image shown = frame(renderer);
    std::vector<TextReading> out;
    for (eng::Node* label : labels) {
        const eng::AffineTransform world = label->getNodeToWorldTransform();
        const eng::Vec2 o = world.apply({0, 0}), up = world.apply({0, 1});
        // The length of the transformed unit vector is the vertical scale even for a rotated
        // label; subtracting the origin removes the translation.
        const float scaleY = std::hypot(up.x - o.x, up.y - o.y);
        TextReading reading;
        if (const auto* font = dynamic_cast<eng::LabelBMFont*>(label)) {
            if (font->glyphQuads().empty() || !font->font()) continue;
            // The first glyph replaces the default box; a union with it would stretch the result
            // to the default's position.
            bool first = true;
            for (const auto& q : font->glyphQuads()) {
                const eng::Rect r = world.applyRect(q.pos);
                reading.box = first ? r : reading.box.unionWith(r);
                first = false;
            }
            reading.text = font->getString();
            reading.em = font->font()->size() * scaleY;
        } else {
            // collect admits two label types, so what is not a BMFont label is an atlas label.
            const auto* digits = static_cast<eng::LabelAtlas*>(label);
            const eng::Size size = label->getContentSize();
            reading.box = world.applyRect({0, 0, size.width, size.height});
            reading.text = digits->getString();
            reading.em = float(digits->itemHeight()) * scaleY;
        }
        const eng::Rect box = reading.box;

        label->setVisible(false);
        const eng::Image hidden = frame(renderer);
        label->setVisible(true);
        // One byte offset addresses both images, which needs equal sizes.
        if (hidden.width != shown.width || hidden.height != shown.height) continue;

        // The box in surface pixels (rows of the image run from the top).
        const int x0 = std::max(0, int(std::floor(vp.origin.x + box.minX() * px)));
        // Edges round outwards and are clamped to the surface: at scale 2 with no offset, 10.3 to
        // 20.2 covers columns 20 to 40. A label off screen gets an empty range and no ink.
        const int x1 = std::min(shown.width, int(std::ceil(vp.origin.x + box.maxX() * px)));
        const int y0 = std::max(0, int(std::floor(vp.origin.y + box.minY() * py)));
        const int y1 = std::min(shown.height, int(std::ceil(vp.origin.y + box.maxY() * py)));
        std::vector<double> ink, behind;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t at = (size_t(shown.height - 1 - y) * size_t(shown.width) + size_t(x)) * 4;
                const uint8_t* a = &shown.pixels[at];
                const uint8_t* b = &hidden.pixels[at];
                // Faint changes are ignored: channel differences 8 + 8 + 7 = 23 are skipped, 8 + 8
                // + 8 = 24 count.
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24) continue;
                ink.push_back(luminance(a));
                behind.push_back(luminance(b));
            }
        reading.ink = int(ink.size());
        // A positive minInk also keeps the lists below from being empty when they are indexed.
        if (reading.ink < minInk) continue;
        std::sort(ink.begin(), ink.end());
        std::sort(behind.begin(), behind.end());
        // The 90th and 10th percentiles, so a few extreme pixels do not decide: of 100 sorted
        // values, indices 90 and 10.
        reading.fill = ink[ink.size() * 9 / 10];
        reading.outline = ink[ink.size() / 10];
        reading.behind = behind[behind.size() / 2];
        // With fill 0.9, outline 0.05 and behind 0.5 the ratios are 9.5, 1.7 and 5.5, so the
        // contrast is min(9.5, 5.5) = 5.5.
        reading.contrast =
            std::min(ratio(reading.fill, reading.outline),
                     std::max(ratio(reading.fill, reading.behind), ratio(reading.outline, reading.behind)));
        out.push_back(reading);
    }
    return out;
}

std::string describe(const TextReading& r) {
    char line[160];
    std::snprintf(
        line, sizeof line,
        " at (%.0f, %.0f)-(%.0f, %.0f): em %.1f, contrast %.1f (fill %.2f, outline %.2f, behind %.2f)",
        r.box.minX(), r.box.minY(), r.box.maxX(), r.box.maxY(), r.em, r.contrast, r.fill, r.outline,
        r.behind);
    // The text is joined outside the fixed buffer, so a long label is not cut.
    return "\"" + r.text + "\"" + line;
}

} // namespace legibility
