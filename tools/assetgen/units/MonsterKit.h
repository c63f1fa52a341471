#pragma once
// The motions every monster shares, keyed on the standard bones and slots of a monster
// rig: bones body, head, stars, aura and optionally legL/legR, armL/armR, flash;
// slots eyes (eyes, eyes_shut, eyes_dizzy), mouth (mouth, mouth_open), stars, aura and
// optionally flash. Arms hang down from their shoulders; positive "lift" raises both.
#include <string>
#include <vector>

#include "units/Rig.h"

namespace assetgen::units {

class MonsterKit {
public:
    MonsterKit(Rig& rig, std::string prefix) : rig_(rig), prefix_(std::move(prefix)) {}

    bool legs = true, arms = true;
    std::vector<std::string> tint; ///< slots that flash red when hurt
    double bob = 4;                ///< walking bounce height (design units)
    double stride = 6;             ///< foot lift

    RigAnimation& walking(const std::string& suffix = "_walking");
    RigAnimation& attack();
    /// Ranged attack: raise, fire "remoteattack" halfway (muzzle flash), recoil.
    RigAnimation& rangedAttack();
    RigAnimation& gethurt();
    RigAnimation& qualm(const std::string& name);
    RigAnimation& call();
    RigAnimation& bite();
    RigAnimation& waiting();

    const std::string& prefix() const { return prefix_; }
    Rig& rig() { return rig_; }

    /// The summoning circle on the ground (hidden in setup); add it first, behind all.
    static void addAura(Rig& rig, double size);
    /// The dizzy stars above the head (hidden in setup); add them last, in front.
    static void addStars(Rig& rig, double headTop, double size);
    /// The muzzle flash of a ranged attack at (x, y) of `bone` (hidden in setup).
    static void addFlash(Rig& rig, const std::string& bone, double x, double y, double size,
                         const UnitColor& c);

private:
    void blink(RigAnimation& a, double at);
    Rig& rig_;
    std::string prefix_;
};

} // namespace assetgen::units
