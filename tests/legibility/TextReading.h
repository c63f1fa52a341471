#pragma once
// Reads every bitmap-font text the running scene draws: its size (the font's em in design
// points) and its contrast, measured on the rendered pixels. Each label is drawn once with
// the scene and once hidden; the pixels that change are its ink. The ink's light and dark
// ends are its fill and outline; what the hidden frame shows there is its background.
// Contrast is WCAG's ratio of relative luminances, (L1 + 0.05) / (L2 + 0.05); a text
// reads when its fill stands off its outline and one of the two off the background.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {
class Node;
}

namespace legibility {

struct TextReading {
    std::string text;
    float em = 0;        ///< the font's size times the label's world scale, design points
    eng::Rect box;       ///< the glyphs' bounding box, design points
    int ink = 0;         ///< pixels the label changes
    double fill = 0;     ///< relative luminance of the ink's light end
    double outline = 0;  ///< of its dark end
    double behind = 0;   ///< of the background under the ink
    double contrast = 0; ///< min(fill : outline, max(fill : behind, outline : behind))
};

double luminance(const uint8_t* rgb);
double ratio(double a, double b);

/// Readings of the labels under `root` that are visible, hold more than blanks and draw
/// at least `minInk` pixels. `draw` renders one frame and returns its pixels.
std::vector<TextReading> readTexts(eng::Node* root, eng::Renderer& renderer, int minInk = 12);

std::string describe(const TextReading& r);

} // namespace legibility
