#pragma once
// The five fruit skeletons. One rig per kind holds the looks of its four stages as
// attachments; "<word><n>_waiting" switches to stage n's look (size, ornaments, glow)
// and "rotation" spins whatever look is showing. Design units are skeleton units; the
// fruit is about 64 units across at stage 1 and 80 at stage 4.
#include "units/Rig.h"

namespace assetgen::units {

/// Fruit kind 0-4: cherry, chestnut, lily, mango, peal.
Rig buildFruit(int kind);
const char* fruitWord(int kind);

} // namespace assetgen::units
