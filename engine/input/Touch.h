#pragma once
#include "engine/base/Geometry.h"

namespace eng {

/// One finger. Locations are world points (origin bottom-left of the design area).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

} // namespace eng
