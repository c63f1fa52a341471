// The piggies: Lazy Piggie, Shield Piggir, Piggie Summoner, Piggie Chief.
#include <cmath>

#include "units/MonsterFace.h"
#include "units/MonsterKit.h"
#include "units/MonsterParts.h"
#include "units/MonsterRigs.h"

namespace assetgen::units {
namespace {
// Passed around by reference but copied into each part's paint closure, so the closures stay valid
// after buildBoar's local palette is gone.
struct PigLook {
    UnitColor skin, snout;
};

// Stages 0 to 2 have their own case; stage 3 and every other value fall through to the default
// palette.
PigLook pigLook(int stage) {
    switch (stage) {
    case 0: return {UnitColor::hex(0xffb0c4), UnitColor::hex(0xff8fab)};
    case 1: return {UnitColor::hex(0xe8b07c), UnitColor::hex(0xd98f5f)};
    case 2: return {UnitColor::hex(0xf7a8bc), UnitColor::hex(0xe98aa4)};
    default: return {UnitColor::hex(0x9a6448), UnitColor::hex(0xc88c6c)};
    }
}

// Returns a part whose closure draws later in a 72 x 56 box, which is why stage and L are captured
// by value. The skin ellipse comes first, then one overlay chosen by stage: a robe for 2, steel
// plate for 3, a pale belly for the rest.
RigPart torsoPart(int stage, const PigLook& L) {
    return {"torso", 72, 56, 0, 22, 0, [stage, L](PartPainter& p) {
                p.ellipse(36, 28, 33, 26);
                p.body(L.skin, 2.6);
                if (stage == 2) {
                    // Summoner's robe over the belly.
                    cairo_move_to(p.cr(), 12, 10);
                    cairo_curve_to(p.cr(), 24, 18, 48, 18, 60, 10);
                    // The control points mirror each other about x = 36, for example 70 against 2
                    // and 62 against 10. Move them in pairs or the robe turns lopsided.
                    cairo_curve_to(p.cr(), 70, 30, 62, 50, 36, 54);
                    cairo_curve_to(p.cr(), 10, 50, 2, 30, 12, 10);
                    cairo_close_path(p.cr());
                    p.body(UnitColor::hex(0x7a4fc8), 2.2);
                    p.line({{36, 20}, {36, 52}}, 2, tone::gold);
                } else if (stage == 3) {
                    p.ellipse(36, 30, 22, 18);
                    p.body(tone::steel.darker(0.1), 2.2);
                    p.line({{20, 24}, {52, 24}}, 1.8, tone::steel.darker(0.4));
                    p.line({{18, 34}, {54, 34}}, 1.8, tone::steel.darker(0.4));
                } else {
                    p.ellipse(36, 33, 19, 15);
                    p.solid(L.skin.lighter(0.3));
                    // Clears the current path so that the belly ellipse cannot join a shape added
                    // later on the same cairo context.
                    cairo_new_path(p.cr());
                }
            }};
}

// The outline is mirrored about x = 40, half the box width: 66 pairs with 14, 77 with 3 and 68
// with 12. Shading comes before the outline, and the shine and cheeks go over both.
RigPart headPart(int stage, const PigLook& L) {
    return {"head", 80, 66, 0, 2, 0, [stage, L](PartPainter& p) {
                p.blob({{40, 3}, {66, 10}, {77, 34}, {68, 57}, {40, 64}, {12, 57}, {3, 34}, {14, 10}});
                p.shade(L.skin, 0.35, 0.25);
                p.outline(2.6);
                p.shine(24, 16, 9, 5, 0.55);
                p.cheek(16, 42, 7);
                p.cheek(64, 42, 7);
                // The three bases sit at x = 32, 40 and 48, and each tip is 2 units further left,
                // so the bristles lean the same way.
                if (stage == 3) {
                    // Bristles of the chief.
                    for (int i = 0; i < 3; ++i)
                        p.line({{32.0 + i * 8, 6}, {30.0 + i * 8, -1}}, 2.2, tone::outline);
                }
            }};
}

// side is -1 for the left ear and 1 for the right. It mirrors the offset (side * 4) and picks
// between two triangles reflected about x = 13, so 24 in one is 2 in the other.
RigPart earPart(const char* name, const PigLook& L, int side) {
    return {name, 26, 26, side * 4.0, 8, 0, [L, side](PartPainter& p) {
                if (side < 0) p.polygon({{24, 24}, {3, 3}, {8, 24}});
                else p.polygon({{2, 24}, {23, 3}, {18, 24}});
                p.body(L.skin.darker(0.05), 2.2);
                if (side < 0) p.polygon({{20, 22}, {7, 9}, {10, 22}});
                else p.polygon({{6, 22}, {19, 9}, {16, 22}});
                // The partly transparent inner colour lets some of the ear's skin tone show
                // through.
                p.solid(L.snout.withAlpha(0.8));
                cairo_new_path(p.cr());
            }};
}

RigPart snoutPart(const PigLook& L, bool tusks) {
    return {"snout", 40, 30, 0, 0, 0, [L, tusks](PartPainter& p) {
                // Tusks are painted before the snout so that its ellipse covers their inner roots.
                // The snout spans x = 5 to 35, which leaves the tips at x = 1 and 39 visible.
                if (tusks) {
                    p.polygon({{6, 20}, {1, 4}, {11, 18}});
                    p.body(tone::cream, 1.6);
                    p.polygon({{34, 20}, {39, 4}, {29, 18}});
                    p.body(tone::cream, 1.6);
                }
                p.ellipse(20, 15, 15, 11);
                p.body(L.snout, 2.2);
                // The nostrils lie 5.5 units either side of the snout's centre at x = 20.
                p.ellipse(14.5, 15, 3, 4.5);
                p.solid(L.snout.darker(0.55));
                cairo_new_path(p.cr());
                p.ellipse(25.5, 15, 3, 4.5);
                p.solid(L.snout.darker(0.55));
                cairo_new_path(p.cr());
                p.shine(15, 9, 5, 2, 0.5);
            }};
}
} // namespace

// Builds bones, then the slots that hang pictures on them, then the clips that refer to both by
// name. A bone or slot made for certain stages needs the same stage test wherever it is used.
Rig buildBoar(int stage, double unitScale) {
    const PigLook L = pigLook(stage);
    const std::string word = "boar";
    Rig rig(word + std::to_string(stage), unitScale);
    // Bone offsets are relative to the parent: the head rests at -44 + 60 = 16 above the root. The
    // legs hang from the root, so moving the body bone does not carry them along.
    rig.bone("body", "root", 0, -44, 0, 30);
    rig.bone("head", "body", 0, 60);
    rig.bone("earL", "head", -28, 26, 0);
    rig.bone("earR", "head", 28, 26, 0);
    rig.bone("legL", "root", -17, -45);
    rig.bone("legR", "root", 17, -45);
    rig.bone("armL", "body", -30, 34);
    rig.bone("armR", "body", 30, 34);
    if (stage >= 1) rig.bone("hat", "head", 0, 30);
    // Stage 2 holds its item in the right arm and stages 1 and 3 in the left; stage 0 has no item
    // bone. The item slots below follow the same split.
    if (stage != 0) rig.bone("item", stage == 2 ? "armR" : "armL", 0, stage == 2 ? -18 : -14);

    MonsterKit::addAura(rig, 70);
    rig.slot("legL", "legL", {footPart("legL", L.skin.darker(0.12), 20, 14)});
    rig.slot("legR", "legR", {footPart("legR", L.skin.darker(0.12), 20, 14)});
    rig.slot("torso", "body", {torsoPart(stage, L)});
    rig.slot("earL", "earL", {earPart("earL", L, -1)});
    rig.slot("earR", "earR", {earPart("earR", L, 1)});
    rig.slot("head", "head", {headPart(stage, L)});
    EyeStyle eyes;
    eyes.spacing = 32;
    eyes.r = 8.5;
    eyes.sleepy = stage == 0;
    eyes.angry = stage >= 1;
    auto eyeSet = eyeParts(eyes);
    // Each picture in the set gets the same height, so switching from open to shut eyes causes no
    // jump.
    for (auto& e : eyeSet) e.y = 12;
    rig.slot("eyes", "head", eyeSet);
    // The lambda is called on the spot so that y can be changed before the part enters the slot's
    // list.
    rig.slot("snout", "head", {[&] {
                 RigPart s = snoutPart(L, stage == 3);
                 s.y = -4;
                 return s;
             }()});
    MouthStyle mouth;
    mouth.w = 20;
    mouth.fangs = stage == 3;
    auto mouths = mouthParts(mouth);
    for (auto& m : mouths) m.y = -22;
    rig.slot("mouth", "head", mouths);
    if (stage == 1) rig.slot("hat", "hat", {helmetPart("helmet", 54, 26)});
    if (stage == 2) rig.slot("hat", "hat", {wizardHat("hood", UnitColor::hex(0x5b3fa8), 56, 44, 6)});
    if (stage == 3) rig.slot("hat", "hat", {crownPart("crown", 46, 34)});
    rig.slot("armL", "armL", {limbPart("armL", L.skin.darker(0.06), 14, 26)});
    if (stage == 2) rig.slot("item", "item", {staffPart("staff", 60, tone::magic)});
    rig.slot("armR", "armR", {limbPart("armR", L.skin.darker(0.06), 14, 26)});
    // The shield slot comes after both arms, while the staff slot sits between them. Both are
    // named "item", but their stage tests exclude each other, so at most one is created.
    if (stage == 1 || stage == 3)
        rig.slot("item", "item",
                 {shieldPart("shield", stage == 1 ? tone::wood : UnitColor::hex(0xb03030), 15, stage == 3)});
    MonsterKit::addStars(rig, stage == 2 ? 56 : 40, 48);

    // Clip names count from 1 while the rig's own name counts from 0: stage 2 gives rig "boar2"
    // and prefix "boar3".
    MonsterKit kit(rig, word + std::to_string(stage + 1));
    kit.tint = {"torso", "head", "earL", "earR", "armL", "armR"};
    auto& walk = kit.walking();
    // Two ear flaps per 0.8 s cycle, with opposite signs on the two sides. The first and last keys
    // match so the loop has no jump.
    walk.rotate("earL", {{0, 6}, {0.2, -8}, {0.4, 6}, {0.6, -8}, {0.8, 6}});
    walk.rotate("earR", {{0, -6}, {0.2, 8}, {0.4, -6}, {0.6, 8}, {0.8, -6}});
    kit.gethurt()
        .rotate("earL", {{0, 0, Ease::Out}, {0.08, 25}, {0.45, 0}})
        .rotate("earR", {{0, 0, Ease::Out}, {0.08, -25}, {0.45, 0}});
    // Stage 0 registers its clip as "boa1r_qualm", and the alias near the end ties "boar1_qualm"
    // to it. That literal has to stay identical in both places.
    const std::string qualm = stage == 0 ? "boa1r_qualm" : kit.prefix() + "_qualm";
    // Here both ears turn the same way, each by -20 degrees and back, unlike the mirrored flapping
    // of the walk.
    kit.qualm(qualm)
        .rotate("earL", {{0, 15}, {0.6, -5}, {1.2, 15}})
        .rotate("earR", {{0, 5}, {0.6, -15}, {1.2, 5}});
    // The summoner gets a call clip in place of the attack and bite clips.
    if (stage == 2) kit.call();
    else {
        kit.attack();
        kit.bite()
            .rotate("earL", {{0, 0}, {0.24, 20}, {0.6, 0}})
            .rotate("earR", {{0, 0}, {0.24, -20}, {0.6, 0}});
    }
    if (stage == 0) rig.alias("boar1_qualm", "boa1r_qualm");
    return rig;
}

} // namespace assetgen::units
