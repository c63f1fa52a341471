#pragma once
// A skeleton under construction: bones, slots with painted region attachments and
// animations, written as Spine JSON 3.8, a text .atlas and one page PNG.
// Builders work in design units; `unitScale` maps them to skeleton units, and the
// page holds `density` pixels per skeleton unit.
#include <functional>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "units/PartPainter.h"
#include "units/RigAnimation.h"

namespace assetgen::units {

struct RigBone {
    std::string name, parent;
    double x = 0, y = 0, rotation = 0, length = 0;
};

/// A region attachment: a w x h picture centred on (x, y) of its bone, turned by rotation.
struct RigPart {
    std::string name;
    double w = 0, h = 0;
    double x = 0, y = 0, rotation = 0;
    std::function<void(PartPainter&)> paint; ///< draws into the box (0, 0, w, h), y down
};

struct RigSlot {
    std::string name, bone, setup; ///< setup: the attachment shown in the setup pose ("" none)
    std::vector<RigPart> parts;
};

class Rig {
public:
    Rig(std::string name, double unitScale, double density = 2.0);

    Rig& bone(const std::string& name, const std::string& parent, double x, double y, double rotation = 0,
              double length = 0);
    /// Adds a slot (drawn after the earlier ones); setup defaults to the first part.
    Rig& slot(const std::string& name, const std::string& bone, std::vector<RigPart> parts);
    Rig& slot(const std::string& name, const std::string& bone, std::vector<RigPart> parts,
              std::string setup);
    /// Creates the named animation, or returns it when it exists.
    RigAnimation& animation(const std::string& name);
    /// Adds a copy of `of` under another name.
    void alias(const std::string& name, const std::string& of);
    /// Makes every animation key, at time 0, each bone property and slot property that
    /// any animation keys, so that replacing one animation by another never leaves a
    /// pose behind. Animations named in `keep` get no added keys at all: they move
    /// only what they key and show the look the previous animation left.
    void settle(const std::vector<std::string>& keep = {});

    const std::string& name() const { return name_; }
    double unitScale() const { return unitScale_; }
    double density() const { return density_; }
    const std::vector<RigBone>& bones() const { return bones_; }
    const std::vector<RigSlot>& slots() const { return slots_; }
    const std::vector<RigAnimation>& animations() const { return animations_; }
    const RigAnimation* findAnimation(const std::string& name) const;
    const RigPart* findPart(const RigSlot& slot, const std::string& name) const;
    int boneIndex(const std::string& name) const;

    /// Writes stem.json, stem.atlas and stem.png ("monster/ball0" -> monster/ball0.*).
    void write(const Context& ctx, const std::string& stem) const;

    /// Pixel size of a part on the page.
    int pixelsW(const RigPart& p) const;
    int pixelsH(const RigPart& p) const;

private:
    std::string name_;
    double unitScale_, density_;
    std::vector<RigBone> bones_;
    std::vector<RigSlot> slots_;
    std::vector<RigAnimation> animations_;
};

} // namespace assetgen::units
