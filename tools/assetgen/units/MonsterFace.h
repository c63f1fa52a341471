#pragma once
// Eye and mouth attachments of the monsters: the standard sets "eyes", "eyes_shut",
// "eyes_dizzy" and "mouth", "mouth_open" the shared motions switch between.
#include <vector>

#include "units/Rig.h"

namespace assetgen::units {

struct EyeStyle {
    double spacing = 26;        ///< distance between the eye centres
    double r = 9;               ///< eye radius
    bool angry = false;         ///< slanted brows
    bool lashes = false;        ///< cute lashes
    bool sleepy = false;        ///< heavy lids
    double look = 0.35;         ///< pupils look down by this (towards the wall)
    UnitColor mask{0, 0, 0, 0}; ///< a band across the eyes (alpha 0: none)
    UnitColor lens{0, 0, 0, 0}; ///< dark glasses over the eyes (alpha 0: none)
};

struct MouthStyle {
    double w = 18;
    bool fangs = false;
    bool grin = false; ///< wide toothy grin when closed
};

std::vector<RigPart> eyeParts(const EyeStyle& style);
std::vector<RigPart> mouthParts(const MouthStyle& style);

} // namespace assetgen::units
