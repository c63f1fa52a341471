#pragma once
// Drawing pieces shared by the UI modules: icons, buttons, panels and plates in the
// house style. Each function draws into a canvas at a given box or returns a new canvas.
#include <string>

#include "core/Canvas.h"

namespace assetgen::ui {

/// A gold coin centred at (cx, cy); `turn` 0..1 squeezes it horizontally for spin frames.
void drawCoin(Canvas& c, double cx, double cy, double r, double turn = 0);
/// A faceted blue-violet gem; `sparkle` 0..1 adds a glint.
void drawGem(Canvas& c, double cx, double cy, double r, double sparkle = 0);
void drawHeart(Canvas& c, double cx, double cy, double r, const Rgba& color = palette::red);
void drawStar(Canvas& c, double cx, double cy, double r, const Rgba& color = palette::gold,
              bool outlined = true);
void drawLock(Canvas& c, double cx, double cy, double h);
/// A little leaf, tip towards `angle`.
void drawLeaf(Canvas& c, double x, double y, double len, double angle, const Rgba& color = palette::leaf);

/// A rounded candy button: dark outline, coloured body with a lighter top, a bottom lip.
void drawButtonBody(Canvas& c, double x, double y, double w, double h, const Rgba& color, double radius = -1);
/// A button image of size w x h with `label` drawn in (empty = none).
Canvas button(int w, int h, const Rgba& color, const std::string& label, double textSize = 0);
/// A round icon button (pause, sound, help...): body only; the caller adds the symbol.
Canvas roundButton(int size, const Rgba& color);

/// A cream parchment panel with a wooden frame (nine-slice friendly when the corner fits the inset).
void drawPanel(Canvas& c, double x, double y, double w, double h, double radius,
               const Rgba& fill = palette::cream, const Rgba& frame = palette::wood);
/// A dark translucent plate for counters.
void drawPlate(Canvas& c, double x, double y, double w, double h, double radius);
/// A ribbon banner with a word.
void drawRibbon(Canvas& c, double x, double y, double w, double h, const Rgba& color, const std::string& word,
                double textSize);

/// The house text styles.
Canvas::TextStyle title(double size, const Rgba& color = palette::white);

} // namespace assetgen::ui

namespace assetgen::ui {

/// Simple white symbols for buttons.
enum class Icon {
    Home,
    Restart,
    Play,
    Next,
    Cart,
    Pause,
    Music,
    Sound,
    Help,
    Task,
    Back,
    Close,
    Atlas,
    Lightning,
    Snowflake,
    Meteor,
    Plus
};
void drawIcon(Canvas& c, Icon icon, double cx, double cy, double size, const Rgba& color = palette::white);
/// A square-ish button with an icon over a word.
Canvas iconButton(int w, int h, const Rgba& color, Icon icon, const std::string& word);

} // namespace assetgen::ui
