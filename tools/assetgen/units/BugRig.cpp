// The worms: Worm Robbers, Worm Spy, Worm summoner, Worm Chief. Walking is burrowed:
// the segments sink into each other behind a moving dirt mound, the head peeking out.
#include <cmath>

#include "units/MonsterFace.h"
#include "units/MonsterKit.h"
#include "units/MonsterParts.h"
#include "units/MonsterRigs.h"

namespace assetgen::units {
namespace {
// Stage 3 and any value outside 0 to 2 take the default colour.
UnitColor wormColor(int stage) {
    switch (stage) {
    case 0: return UnitColor::hex(0x8fd44e);
    case 1: return UnitColor::hex(0xf5c73c);
    case 2: return UnitColor::hex(0x63baf2);
    default: return UnitColor::hex(0xb468d8);
    }
}

// Draws one round body segment in a square box, so cx serves as both the x and y centre. Sizes
// scale with r, which lets the same painter serve all three segments.
RigPart segmentPart(const std::string& name, const UnitColor& c, double r, int stage) {
    // Leaves 4 units around the circle. With r = 22 the box is 52 and the centre 26, so a stage 3
    // spike tip at 26 + 25 = 51 still fits.
    const double s = r * 2 + 8;
    return {name, s, s, 0, 0, 0, [c, r, s, stage](PartPainter& p) {
                const double cx = s / 2;
                if (stage == 3)
                    for (int side : {-1, 1}) {
                        // The factor side mirrors the spike. Spikes are painted before the
                        // segment's ellipse, which then covers their roots.
                        p.polygon({{cx + side * r * 0.6, cx - r * 0.7},
                                   {cx + side * (r + 3), cx - r - 2},
                                   {cx + side * r * 0.9, cx - r * 0.2}});
                        p.body(tone::cream, 1.4);
                    }
                p.ellipse(cx, cx, r, r * 0.92);
                p.body(c, 2.4);
                // The pale belly patch sits 0.35 r below the centre, since y grows downwards in
                // the picture.
                p.ellipse(cx, cx + r * 0.35, r * 0.6, r * 0.35);
                p.solid(c.lighter(0.35).withAlpha(0.7));
                cairo_new_path(p.cr());
                p.line({{cx - r * 0.7, cx - r * 0.15}, {cx, cx - r * 0.3}, {cx + r * 0.7, cx - r * 0.15}},
                       1.3, c.darker(0.35));
                p.shine(cx - r * 0.4, cx - r * 0.45, r * 0.2, r * 0.12, 0.6);
            }};
}

// Uses the same box rule as the segments: a radius of 25 gives a box of 58 with its centre at 29.
RigPart wormHead(const UnitColor& c, double r, int stage) {
    const double s = r * 2 + 8;
    return {"head", s, s, 0, 0, 0, [c, r, s, stage](PartPainter& p) {
                const double cx = s / 2;
                p.ellipse(cx, cx, r, r * 0.95);
                p.body(c, 2.6);
                p.shine(cx - r * 0.45, cx - r * 0.5, r * 0.2, r * 0.12, 0.65);
                p.cheek(cx - r * 0.6, cx + r * 0.35, r * 0.2);
                p.cheek(cx + r * 0.6, cx + r * 0.35, r * 0.2);
                if (stage == 1) {
                    // Archer's headband.
                    cairo_rectangle(p.cr(), cx - r, cx - r * 0.62, r * 2, r * 0.26);
                    cairo_save(p.cr());
                    p.ellipse(cx, cx, r - 1, r * 0.95 - 1);
                    cairo_clip(p.cr());
                    cairo_rectangle(p.cr(), 0, cx - r * 0.64, s, r * 0.26);
                    p.solid(UnitColor::hex(0xe0402f));
                    cairo_new_path(p.cr());
                    cairo_restore(p.cr());
                    cairo_new_path(p.cr());
                }
            }};
}

RigPart antennaPart(const std::string& name, const UnitColor& c, int side) {
    return {name, 16, 26, side * 3.0, 11, 0, [c, side](PartPainter& p) {
                // bx is the root and tx the bulb, mirrored in the 16-wide box: 12 and 5 on the
                // left, 4 and 11 on the right. The middle point shifts one unit inwards, to 13 or
                // 3, before the stalk bends out.
                const double bx = side < 0 ? 12 : 4, tx = side < 0 ? 5 : 11;
                p.line({{bx, 25}, {bx - side * 1.0, 14}, {tx, 7}}, 2.6, tone::outline);
                p.circle(tx, 6, 4.2);
                p.body(c.lighter(0.2), 1.8);
            }};
}

// Height and shape follow from the width, so w = 92 gives a mound 36.8 high that can be resized
// with one number.
RigPart moundPart(double w) {
    const double h = w * 0.4;
    return {"mound", w, h, 0, 4, 0, [w, h](PartPainter& p) {
                cairo_move_to(p.cr(), 2, h - 3);
                cairo_curve_to(p.cr(), w * 0.1, h * 0.2, w * 0.3, h * 0.05, w * 0.5, h * 0.08);
                cairo_curve_to(p.cr(), w * 0.72, h * 0.05, w * 0.9, h * 0.2, w - 2, h - 3);
                cairo_close_path(p.cr());
                p.body(tone::dirt, 2.4);
                // Each row is x as a share of the width, y as a share of the height, and radius as
                // a share of the width. At w = 92 the first clod has radius 4.6.
                const double clods[][3] = {
                    {0.25, 0.5, 0.05}, {0.6, 0.35, 0.04}, {0.78, 0.62, 0.05}, {0.42, 0.7, 0.035}};
                for (auto& cl : clods) {
                    p.circle(w * cl[0], h * cl[1], w * cl[2]);
                    p.body(tone::dirt.darker(0.2), 1.2);
                }
                p.line({{w * 0.2, h * 0.32}, {w * 0.4, h * 0.18}}, 1.6, tone::dirt.lighter(0.35));
            }};
}
} // namespace

// Builds a chain in which seg2, seg3 and the head each hang from the piece below, so turning one
// piece carries everything above it. The walk is written by hand here, while the other clips start
// from MonsterKit and get extra keys.
Rig buildBug(int stage, double unitScale) {
    const UnitColor c = wormColor(stage);
    const std::string word = "bug";
    Rig rig(word + std::to_string(stage), unitScale);
    // Segments shrink upwards under a larger head. Spacing must stay below the sum of neighbouring
    // radii to avoid gaps: seg2 sits 19 above the first segment, well under 22 + 20.
    const double r1 = 22, r2 = 20, r3 = 18, rh = 25;
    rig.bone("body", "root", 0, -30, 0, 20);
    // Offsets add up from the body's -30: seg2 rests at -11, seg3 at 6 and the head at 30.
    rig.bone("seg2", "body", 0, 19);
    rig.bone("seg3", "seg2", 0, 17);
    rig.bone("head", "seg3", 0, 24);
    rig.bone("antL", "head", -11, rh - 4);
    rig.bone("antR", "head", 11, rh - 4);
    rig.bone("legL", "root", -16, -47);
    rig.bone("legR", "root", 16, -47);
    // The arms attach 17 units from the centre of seg3, one unit inside its edge, so no gap shows
    // at the shoulder.
    rig.bone("armL", "seg3", -r3 + 1, 2);
    rig.bone("armR", "seg3", r3 - 1, 2);
    if (stage >= 2) rig.bone("hat", "head", 0, rh - 2);
    if (stage == 2) rig.bone("item", "armR", 0, -14);
    // Parented to the root so that the body's own movement leaves the mound on the ground.
    rig.bone("mound", "root", 0, -44);

    MonsterKit::addAura(rig, 60);
    rig.slot("legL", "legL", {footPart("legL", c.darker(0.2), 18, 11)});
    rig.slot("legR", "legR", {footPart("legR", c.darker(0.2), 18, 11)});
    // The darkening falls from 0.08 to 0.04 to none going up the body, which sets the lower
    // segments back.
    rig.slot("seg1", "body", {segmentPart("seg1", c.darker(0.08), r1, stage)});
    rig.slot("seg2", "seg2", {segmentPart("seg2", c.darker(0.04), r2, stage)});
    rig.slot("armL", "armL", {limbPart("armL", c.darker(0.1), 10, 18)});
    rig.slot("armR", "armR", {limbPart("armR", c.darker(0.1), 10, 18)});
    rig.slot("seg3", "seg3", {segmentPart("seg3", c, r3, stage)});
    if (stage == 2) rig.slot("item", "item", {staffPart("staff", 54, tone::leaf.lighter(0.2))});
    rig.slot("antL", "antL", {antennaPart("antL", c, -1)});
    rig.slot("antR", "antR", {antennaPart("antR", c, 1)});
    rig.slot("head", "head", {wormHead(c, rh, stage)});
    EyeStyle eyes;
    eyes.spacing = 24;
    eyes.r = 8;
    eyes.angry = stage == 3 || stage == 0;
    // The mask colour is set for stage 0 alone; other stages keep whatever default EyeStyle has.
    if (stage == 0) eyes.mask = UnitColor::hex(0x2c2c3c);
    auto eyeSet = eyeParts(eyes);
    for (auto& e : eyeSet) e.y = 3;
    rig.slot("eyes", "head", eyeSet);
    MouthStyle mouth;
    mouth.w = 14;
    mouth.fangs = stage == 3;
    auto mouths = mouthParts(mouth);
    for (auto& m : mouths) m.y = -13;
    rig.slot("mouth", "head", mouths);
    if (stage == 2) rig.slot("hat", "hat", {wizardHat("hat", UnitColor::hex(0x2f6fc0), 46, 40, 10)});
    if (stage == 3) rig.slot("hat", "hat", {crownPart("crown", 40, 30)});
    // Stage 1 is the one that uses rangedAttack below, so it is the one given a flash.
    if (stage == 1) MonsterKit::addFlash(rig, "head", 0, -14, 26, UnitColor::hex(0x8cff4a));
    // The empty last argument leaves the slot without a picture at rest. The walk clip names
    // "mound" to bring it up.
    rig.slot("mound", "mound", {moundPart(92)}, "");
    // Stages with a hat or crown put the stars at 25 + 22 = 47, bare heads at 31.
    MonsterKit::addStars(rig, rh + (stage >= 2 ? 22 : 6), 44);

    MonsterKit kit(rig, word + std::to_string(stage + 1));
    kit.tint = {"seg1", "seg2", "seg3", "head", "armL", "armR"};
    kit.bob = 3;
    // Burrowed walk: the body sinks behind the mound and wriggles forwards.
    auto& walk = rig.animation(kit.prefix() + "_walking");
    // One key at time 0 holds for the whole clip. Sinking by 14 and 12 cuts the gaps of 19 and 17
    // to 5 each, and with its own 6 the head starts 32 lower.
    walk.translate("seg2", {{0, 0, -14}});
    walk.translate("seg3", {{0, 0, -12}});
    walk.translate("head", {{0, 0, -6, Ease::Out},
                            {0.2, 0, -2, Ease::In},
                            {0.4, 0, -6, Ease::Out},
                            {0.6, 0, -2, Ease::In},
                            {0.8, 0, -6}});
    walk.rotate("head", {{0, -7}, {0.4, 7}, {0.8, -7}});
    walk.rotate("antL", {{0, 10}, {0.2, -10}, {0.4, 10}, {0.6, -10}, {0.8, 10}});
    walk.rotate("antR", {{0, -10}, {0.2, 10}, {0.4, -10}, {0.6, 10}, {0.8, -10}});
    walk.attachment("mound", {{0, "mound"}});
    // An empty name hides the slot. Limbs are hidden while the worm is burrowed, and the staff too
    // at stage 2, the one stage that has an item slot.
    walk.attachment("armL", {{0, ""}});
    walk.attachment("armR", {{0, ""}});
    walk.attachment("legL", {{0, ""}});
    walk.attachment("legR", {{0, ""}});
    if (stage == 2) walk.attachment("item", {{0, ""}});
    // The mound widens and flattens at 0.2 and 0.6 s, the moments when the head peeks highest.
    // Shift these keys together with the head's.
    walk.scale("mound", {{0, 1, 1}, {0.2, 1.06, 0.92}, {0.4, 1, 1}, {0.6, 1.06, 0.92}, {0.8, 1, 1}});
    walk.translate("mound", {{0, 0, 0}, {0.2, 0, 1.5}, {0.4, 0, 0}, {0.6, 0, 1.5}, {0.8, 0, 0}});
    walk.attachment("eyes", {{0, "eyes"}, {0.55, "eyes_shut"}, {0.65, "eyes"}});

    // seg2 and seg3 turn by equal and opposite angles. Since seg3 inherits seg2's turn, -4 and +4
    // cancel and the head stays level while the spine bends. d should match the clip's length so
    // that the last key closes the loop.
    auto wiggle = [&](RigAnimation& a, double d, double amp) {
        a.rotate("seg2", {{0, -amp}, {d / 2, amp}, {d, -amp}});
        a.rotate("seg3", {{0, amp}, {d / 2, -amp}, {d, amp}});
        a.rotate("antL", {{0, 8}, {d / 2, -8}, {d, 8}});
        a.rotate("antR", {{0, -8}, {d / 2, 8}, {d, -8}});
    };
    wiggle(kit.waiting(), 1.2, 4);
    kit.gethurt();
    wiggle(kit.qualm(kit.prefix() + "_qualm"), 1.2, 8);
    // A pointer is used because a reference could not be chosen in branches. The final else covers
    // the remaining stages, so it is set before use.
    RigAnimation* strike = nullptr;
    if (stage == 2) strike = &kit.call();
    else if (stage == 1) strike = &kit.rangedAttack();
    else strike = &kit.attack();
    // Reading the length from the chosen clip lets one set of keys fit all three. A clip of 0.8 s,
    // for instance, would rear back at 0.28 s and strike at 0.4 s.
    const double d = strike->duration();
    strike->rotate("seg3", {{0, 0}, {d * 0.35, 8}, {d * 0.5, -10}, {d, 0}});
    strike->translate("head", {{0, 0, 0}, {d * 0.35, 0, 4}, {d * 0.5, 0, -4}, {d, 0, 0}});
    return rig;
}

} // namespace assetgen::units
