#pragma once
// Poses a rig at a time of one of its animations and draws it with its vector painters:
// previews of the skeletons and the still images of the units.
#include <cairo.h>

#include <string>
#include <vector>

#include "units/Rig.h"

namespace assetgen::units {

class RigPoser {
public:
    explicit RigPoser(const Rig& rig);

    /// The setup pose when anim is null.
    void pose(const RigAnimation* anim, double t);
    /// Draws in the current user space of cr, taken as skeleton units with y up.
    void draw(cairo_t* cr) const;
    /// Box of the drawn attachments in skeleton units (y up).
    void bounds(double& x0, double& y0, double& x1, double& y1) const;

    /// Renders the posed rig centred into a new w x h image at `zoom` pixels per unit;
    /// originY is the pixel row of the skeleton origin. Caller destroys the surface.
    cairo_surface_t* render(int w, int h, double zoom, double originY) const;

private:
    struct BoneState {
        double x = 0, y = 0, rotation = 0, sx = 1, sy = 1;
        cairo_matrix_t world;
    };
    struct SlotState {
        std::string attachment;
        UnitColor color{1, 1, 1, 1};
    };
    void partMatrix(const RigSlot& slot, const RigPart& part, cairo_matrix_t& m) const;

    const Rig& rig_;
    std::vector<BoneState> bones_;
    std::vector<SlotState> slots_;
};

} // namespace assetgen::units
