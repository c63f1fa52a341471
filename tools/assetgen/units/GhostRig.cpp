// The wizards: Dark Wizard, Evil Wizard, Wizard Summoner, Wizard King. They float: the
// robe's hem sways, a shadow on the ground breathes with the hover.
#include <cmath>

#include "units/MonsterFace.h"
#include "units/MonsterKit.h"
#include "units/MonsterParts.h"
#include "units/MonsterRigs.h"

namespace assetgen::units {
namespace {
struct WizardLook {
    UnitColor robe, trim, hat;
};

// Stage 3 shares the default with any value that has no case.
WizardLook wizardLook(int stage) {
    switch (stage) {
    case 0: return {UnitColor::hex(0x4f5fd6), UnitColor::hex(0x9fb0ff), UnitColor::hex(0x3a47a8)};
    case 1: return {UnitColor::hex(0xd03a52), UnitColor::hex(0xffb04a), UnitColor::hex(0x8a1f33)};
    case 2: return {UnitColor::hex(0x2fb3a0), UnitColor::hex(0xc8fff0), UnitColor::hex(0x1f7f78)};
    default: return {UnitColor::hex(0x7f45c8), UnitColor::hex(0xffd24a), UnitColor::hex(0x5a2c98)};
    }
}

// The part is centred h / 2 - 2 above its bone, so the hem falls 2 units below it. Scaling the
// body therefore stretches the robe up from the hem and not from its middle.
RigPart robePart(const WizardLook& L, double w, double h) {
    return {"robe", w, h, 0, h / 2 - 2, 0, [L, w, h](PartPainter& p) {
                const double cx = w / 2;
                // Kept as a lambda because the same path is needed twice: cairo_clip consumes it,
                // and the outline at the end has to trace it again.
                auto outlinePath = [&] {
                    cairo_move_to(p.cr(), cx - w * 0.2, 3);
                    cairo_curve_to(p.cr(), cx - w * 0.32, h * 0.4, cx - w * 0.5, h * 0.7, cx - w * 0.46,
                                   h - 6);
                    // Wavy hem.
                    const int waves = 4;
                    for (int i = 0; i < waves; ++i) {
                        // Four scallops share 0.92 of the width. At w = 66 each is 15.18 wide,
                        // running from x = 2.64 to 63.36, where the right side's curve takes over.
                        const double x0 = cx - w * 0.46 + i * w * 0.92 / waves, x1 = x0 + w * 0.92 / waves;
                        cairo_curve_to(p.cr(), x0 + (x1 - x0) * 0.3, h - 1, x0 + (x1 - x0) * 0.7, h - 1, x1,
                                       h - 6);
                    }
                    cairo_curve_to(p.cr(), cx + w * 0.5, h * 0.7, cx + w * 0.32, h * 0.4, cx + w * 0.2, 3);
                    cairo_close_path(p.cr());
                };
                outlinePath();
                p.shade(L.robe, 0.3, 0.3);
                // The clip trims the front strip and hem band to the robe's shape. It has to be
                // restored before the outline, or half the stroke would be lost.
                cairo_save(p.cr());
                cairo_clip(p.cr());
                cairo_rectangle(p.cr(), cx - 3.5, 0, 7, h);
                p.solid(L.trim);
                cairo_new_path(p.cr());
                cairo_rectangle(p.cr(), 0, h - 12, w, 5);
                p.solid(L.trim.withAlpha(0.85));
                cairo_new_path(p.cr());
                cairo_restore(p.cr());
                outlinePath();
                p.outline(2.6);
            }};
}

RigPart facePart(int stage, double r) {
    // The margin of 3 on each side also makes room for the beard: with r = 17 the centre is 20 and
    // the beard's lowest point 20 + 18.7 = 38.7, inside the box of 40.
    const double s = r * 2 + 6;
    return {"face", s, s, 0, 0, 0, [stage, r, s](PartPainter& p) {
                const double cx = s / 2;
                p.circle(cx, cx, r);
                p.body(UnitColor::hex(0xdff2ff), 2.4);
                p.cheek(cx - r * 0.55, cx + r * 0.35, r * 0.2);
                p.cheek(cx + r * 0.55, cx + r * 0.35, r * 0.2);
                if (stage == 3) {
                    // The king's beard.
                    p.blob({{cx - r * 0.7, cx + r * 0.3},
                            {cx, cx + r * 0.55},
                            {cx + r * 0.7, cx + r * 0.3},
                            {cx + r * 0.4, cx + r * 1.0},
                            {cx, cx + r * 1.1},
                            {cx - r * 0.4, cx + r * 1.0}});
                    p.body(tone::white, 1.8);
                }
            }};
}

// Offset downwards so the sleeve hangs from the shoulder bone. The hand's centre ends up 20 below
// that bone, close to the item bone at -22.
RigPart sleevePart(const std::string& name, const WizardLook& L) {
    return {name, 16, 28, 0, -10, 0, [L](PartPainter& p) {
                p.blob({{8, 2}, {14, 10}, {15, 24}, {8, 27}, {1, 24}, {2, 10}});
                p.body(L.robe.darker(0.08), 2.0);
                p.circle(8, 24, 4.2);
                p.body(UnitColor::hex(0xdff2ff), 1.6);
            }};
}
} // namespace

// Sets up the floating rig: bones, slots, then clips. Robe and face sizes feed the bone positions,
// so a change to them moves shoulders, head and hat along.
Rig buildGhost(int stage, double unitScale) {
    const WizardLook L = wizardLook(stage);
    const std::string word = "ghost";
    Rig rig(word + std::to_string(stage), unitScale);
    const double robeW = stage == 3 ? 78 : 66, robeH = 58, faceR = 17;
    // The shadow hangs from the root, not the body, so it stays put while the wizard rises.
    rig.bone("shadow", "root", 0, -50);
    rig.bone("body", "root", 0, -44, 0, 30);
    rig.bone("head", "body", 0, robeH + 4);
    rig.bone("hat", "head", 0, faceR + 1);
    // Shoulders follow the robe's width: 17.16 from the middle for 66, and 20.28 for the king's
    // 78.
    rig.bone("armL", "body", -robeW * 0.26, robeH - 10);
    rig.bone("armR", "body", robeW * 0.26, robeH - 10);
    if (stage != 0) rig.bone("item", "armR", 0, -22);

    MonsterKit::addAura(rig, 72);
    rig.slot("shadow", "shadow", {shadowPart("shadow", 60)});
    // The left sleeve's slot comes before the robe, and the right sleeve's comes after both robe
    // and staff.
    rig.slot("armL", "armL", {sleevePart("armL", L)});
    rig.slot("robe", "body", {robePart(L, robeW, robeH)});
    rig.slot("face", "head", {facePart(stage, faceR)});
    EyeStyle eyes;
    eyes.spacing = 15;
    eyes.r = 6.5;
    eyes.angry = stage == 1 || stage == 3;
    auto eyeSet = eyeParts(eyes);
    for (auto& e : eyeSet) e.y = 1;
    rig.slot("eyes", "head", eyeSet);
    MouthStyle mouth;
    mouth.w = 11;
    mouth.fangs = stage == 1;
    auto mouths = mouthParts(mouth);
    for (auto& m : mouths) m.y = stage == 3 ? -8 : -9;
    rig.slot("mouth", "head", mouths);
    rig.slot("hat", "hat", {wizardHat("hat", L.hat, stage == 3 ? 52 : 50, 50, stage == 1 ? -6 : 8)});
    if (stage == 3) {
        // Parented to the hat so the crown follows its sway. Bone and slot are made together, as
        // stage 3 alone has them.
        rig.bone("crown", "hat", 0, 4);
        rig.slot("crown", "crown", {crownPart("crown", 36, 26)});
    }
    if (stage != 0) {
        const UnitColor orb = stage == 1 ? UnitColor::hex(0xff5a3a) : stage == 2 ? tone::gemBlue : tone::gem;
        rig.slot("item", "item", {staffPart("staff", stage == 3 ? 84 : 74, orb)});
    }
    rig.slot("armR", "armR", {sleevePart("armR", L)});
    // Stage 1 is the one with a ranged attack. The flash hangs on the item bone, which exists
    // there because that stage carries a staff.
    if (stage == 1) MonsterKit::addFlash(rig, "item", 0, 34, 34, UnitColor::hex(0xff7a3a));
    MonsterKit::addStars(rig, faceR + 34, 46);

    MonsterKit kit(rig, word + std::to_string(stage + 1));
    // This rig has no leg bones. The kit's settings are filled in before the first clip is
    // requested from it.
    kit.legs = false;
    kit.bob = 6;
    kit.tint = {"robe", "face", "armL", "armR"};
    // Hovering walk: slower, larger bob; the shadow shrinks as the body rises.
    auto& walk = kit.walking();
    walk.translate("body", {{0, 0, 0}, {0.4, 0, 7}, {0.8, 0, 0}});
    walk.scale("body", {{0, 1, 1}, {0.2, 1.03, 0.98}, {0.4, 1, 1}, {0.6, 0.98, 1.03}, {0.8, 1, 1}});
    // The shadow is smallest at 0.4 s, the moment the body peaks at 7 units. Retiming one means
    // retiming the other.
    walk.scale("shadow", {{0, 1, 1}, {0.4, 0.8, 0.8}, {0.8, 1, 1}});
    walk.rotate("hat", {{0, -4}, {0.4, 5}, {0.8, -4}});
    // The hat is knocked to 12 degrees, swings back past rest to -5, and settles by 0.45 s.
    kit.gethurt().rotate("hat", {{0, 0, Ease::Out}, {0.08, 12}, {0.2, -5}, {0.45, 0}});
    kit.qualm(kit.prefix() + "_qualm").rotate("hat", {{0, -10}, {0.6, 10}, {1.2, -10}});
    // Each stage gets one kind of action clip: a call for the summoner, a ranged attack for stage
    // 1, a plain attack for the others.
    if (stage == 2) kit.call();
    else if (stage == 1) kit.rangedAttack();
    else kit.attack();
    return rig;
}

} // namespace assetgen::units
