#pragma once
// Ornament and limb attachments shared by the monster kinds. Each is centred on its
// bone unless the builder moves it; hanging limbs are offset to hang below the joint.
#include <string>

#include "units/Rig.h"

namespace assetgen::units {

RigPart limbPart(const std::string& name, const UnitColor& c, double w, double h); ///< hangs down
RigPart footPart(const std::string& name, const UnitColor& c, double w, double h); ///< centred
RigPart wizardHat(const std::string& name, const UnitColor& c, double w, double h, double tilt = 0);
RigPart crownPart(const std::string& name, double w, double h);
/// A staff held at its middle, orb on top; hangs from the hand.
RigPart staffPart(const std::string& name, double length, const UnitColor& orb);
RigPart shieldPart(const std::string& name, const UnitColor& c, double r, bool spiked);
RigPart helmetPart(const std::string& name, double w, double h);
/// A soft dark ellipse on the ground.
RigPart shadowPart(const std::string& name, double w);

} // namespace assetgen::units
