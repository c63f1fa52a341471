/*
 * Tests two four-cornered boxes for contact by the separating-axis method. The edge normals of
 * both boxes are gathered, both boxes are projected on each one, and the first axis with a gap
 * ends the test with false.
 */
#include "battle/OBB.h"

#include <cmath>
#include <initializer_list>

void OBB::getAxies(VECTOR2 axes[4]) const {
    for (int i = 0; i < 4; ++i) {
        const VECTOR2& a = corners[i];
        const VECTOR2& b = corners[(i + 1) % 4];
        float ex = a.x - b.x, ey = a.y - b.y;
        const float len = std::sqrt(ex * ex + ey * ey);
        // A degenerate edge gives a zero axis, on which every box projects to {0}.
        if (len > 0) {
            ex /= len;
            ey /= len;
        }
        // The edge turned by a quarter: a unit edge (0, 1) gives the axis (-1, 0).
        axes[i] = {-ey, ex};
    }
}

Projection OBB::getProjection(VECTOR2 axis) const {
    const float first = corners[0].x * axis.x + corners[0].y * axis.y;
    Projection p{first, first};
    for (int i = 1; i < 4; ++i) {
        const float v = corners[i].x * axis.x + corners[i].y * axis.y;
        if (v > p.max) p.max = v;
        else if (v < p.min) p.min = v;
    }
    return p;
}

bool OBB::isCollidWithOBB(const OBB& other) const {
    VECTOR2 mine[4], theirs[4];
    getAxies(mine);
    other.getAxies(theirs);
    for (const VECTOR2* axes : {mine, theirs}) {
        for (int i = 0; i < 4; ++i) {
            if (!getProjection(axes[i]).overlaps(other.getProjection(axes[i]))) return false;
        }
    }
    return true;
}
