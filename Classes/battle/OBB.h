#pragma once
// Oriented boxes and the separating-axis test used by the laser beam.

struct VECTOR2 {
    float x = 0, y = 0;
};

/// An interval on an axis.
struct Projection {
    float min = 0, max = 0;
    /// Touching intervals overlap.
    bool overlaps(const Projection& o) const { return !(min > o.max || max < o.min); }
};

class OBB {
public:
    OBB() = default;
    /// Corners in order around the box.
    OBB(VECTOR2 c0, VECTOR2 c1, VECTOR2 c2, VECTOR2 c3) : corners{c0, c1, c2, c3} {}

    /// The unit normals of the four edges.
    void getAxies(VECTOR2 axes[4]) const;
    Projection getProjection(VECTOR2 axis) const;
    /// True unless an edge normal of either box separates them.
    bool isCollidWithOBB(const OBB& other) const;

    VECTOR2 corners[4];
};
