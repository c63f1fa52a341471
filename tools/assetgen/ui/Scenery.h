#pragma once
// Landscape pieces for the battle backgrounds, the menu and the level map.
#include "core/Canvas.h"
#include "core/Random.h"

namespace assetgen::ui {

void drawRoundTree(Canvas& c, double x, double y, double r, const Rgba& leaves);
void drawPine(Canvas& c, double x, double y, double h, const Rgba& needles, bool snowy = false);
void drawBush(Canvas& c, double x, double y, double r, const Rgba& color);
void drawFlower(Canvas& c, double x, double y, double r, const Rgba& petals);
void drawRock(Canvas& c, double x, double y, double r, const Rgba& color);
void drawCactus(Canvas& c, double x, double y, double h);
void drawMushroom(Canvas& c, double x, double y, double r);
void drawDeadTree(Canvas& c, double x, double y, double h);
void drawCloud(Canvas& c, double x, double y, double w, double alpha = 0.95);
void drawHouse(Canvas& c, double x, double y, double w, const Rgba& roof);
/// Random tufts and patches over a ground colour in the box.
void speckle(Canvas& c, Random& rnd, double x, double y, double w, double h, const Rgba& base, int count);

} // namespace assetgen::ui
