// The octopuses: Naughty Octopus, Octopus Spy, Octopus Summoner, Octopus Chief.
#include <cmath>

#include "units/MonsterFace.h"
#include "units/MonsterKit.h"
#include "units/MonsterParts.h"
#include "units/MonsterRigs.h"

namespace assetgen::units {
namespace {
// Stages 0 to 2 have their own case; any other value, including 3, gets the default red.
UnitColor octoColor(int stage) {
    switch (stage) {
    case 0: return UnitColor::hex(0xff8a4c);
    case 1: return UnitColor::hex(0x4cc9b0);
    case 2: return UnitColor::hex(0xa67ae8);
    default: return UnitColor::hex(0xe8474f);
    }
}

// The box is 6 units larger than the dome, 3 on each side, because Rig::write clips painting to it
// and an outline 2.6 wide reaches 1.3 beyond the path. With rx 44 and ry 34 the part is 94 by 74.
// The painter runs later, from Rig::write, so it captures its numbers by value.
RigPart mantlePart(int stage, const UnitColor& c, double rx, double ry) {
    const double w = rx * 2 + 6, h = ry * 2 + 6;
    return {"mantle", w, h, 0, 0, 0, [stage, c, rx, ry, w, h](PartPainter& p) {
                const double cx = w / 2, cy = h / 2;
                p.blob({{cx, cy - ry},
                        {cx + rx * 0.8, cy - ry * 0.6},
                        {cx + rx, cy + ry * 0.15},
                        {cx + rx * 0.82, cy + ry * 0.8},
                        {cx, cy + ry},
                        {cx - rx * 0.82, cy + ry * 0.8},
                        {cx - rx, cy + ry * 0.15},
                        {cx - rx * 0.8, cy - ry * 0.6}});
                p.shade(c, 0.4, 0.25);
                p.outline(2.6);
                // Spots on the dome.
                const double spots[][3] = {
                    {-0.5, -0.45, 0.1}, {0.45, -0.55, 0.08}, {0.6, -0.1, 0.07}, {-0.05, -0.72, 0.07}};
                for (auto& s : spots) {
                    p.circle(cx + s[0] * rx, cy + s[1] * ry, s[2] * rx);
                    p.solid(c.darker(0.18).withAlpha(0.7));
                    // solid keeps the path, so it is cleared here; otherwise the next round would
                    // fill the earlier spots again and their 0.7 alpha would build up.
                    cairo_new_path(p.cr());
                }
                p.shine(cx - rx * 0.4, cy - ry * 0.5, rx * 0.2, ry * 0.13, 0.65);
                p.cheek(cx - rx * 0.55, cy + ry * 0.45, rx * 0.16);
                p.cheek(cx + rx * 0.55, cy + ry * 0.45, rx * 0.16);
                if (stage == 3) {
                    for (int i = -1; i <= 1; i += 2)
                        p.line({{cx + i * rx * 0.2, cy - ry * 0.95}, {cx + i * rx * 0.3, cy - ry * 1.02}},
                               1.5, tone::outline);
                }
            }};
}

// A tentacle hanging from its root, curling at the tip towards `curl` (-1 left, 1 right).
RigPart tentaclePart(const std::string& name, const UnitColor& c, double len, double width, int curl) {
    // The box is 2.4 widths wide so that the curl fits: the tip lies 0.7 widths off centre and its
    // furthest control point 0.5 more, 1.2 in all, exactly half the box.
    const double w = width * 2.4, h = len;
    // The offset lifts the top of the part 0.4 widths above the bone, so the tentacle turns just
    // below its upper end. With len 34 and width 20 the centre is at -9 and the top at 8.
    return {name, w, h, 0, -len / 2 + width * 0.4, 0, [c, w, h, width, curl](PartPainter& p) {
                const double cx = w / 2;
                const double tipX = cx + curl * width * 0.7;
                cairo_move_to(p.cr(), cx - width / 2, 2);
                cairo_curve_to(p.cr(), cx - width / 2, h * 0.45, cx - width * 0.45 + curl * 2, h * 0.7,
                               tipX - width * 0.2, h - 3);
                cairo_curve_to(p.cr(), tipX + curl * width * 0.4, h - 1, tipX + curl * width * 0.5, h - 8,
                               tipX + curl * 1.5, h - 7);
                cairo_curve_to(p.cr(), cx + width * 0.3 + curl * 2, h * 0.7, cx + width / 2, h * 0.45,
                               cx + width / 2, 2);
                cairo_close_path(p.cr());
                p.body(c, 2.2);
                // Suckers down the inner side.
                for (int i = 0; i < 3; ++i) {
                    const double y = h * (0.35 + i * 0.17);
                    p.circle(cx + curl * width * (0.05 + i * 0.08), y, width * 0.14);
                    p.solid(c.lighter(0.45));
                    p.outline(0.9, c.darker(0.45));
                }
            }};
}
} // namespace

Rig buildOctopus(int stage, double unitScale) {
    const UnitColor c = octoColor(stage);
    const std::string word = "octopus";
    const double rx = stage == 3 ? 50 : 44, ry = 34;
    Rig rig(word + std::to_string(stage), unitScale);
    rig.bone("body", "root", 0, -28, 0, 20);
    rig.bone("head", "body", 0, 40);
    const double tx[4] = {-27, -9, 9, 27};
    // The spacing is set for rx 44 and grows with the mantle: at rx 50 the outer tentacles move
    // from 27 to about 30.7.
    for (int i = 0; i < 4; ++i) rig.bone("t" + std::to_string(i + 1), "body", tx[i] * rx / 44, 12);
    rig.bone("armL", "body", -rx * 0.85, 22);
    rig.bone("armR", "body", rx * 0.85, 22);
    if (stage >= 1) rig.bone("hat", "head", 0, ry - 4);
    // As a child of armR the staff follows that arm's motion.
    if (stage == 2) rig.bone("item", "armR", 0, -26);

    MonsterKit::addAura(rig, 78);
    for (int i = 0; i < 4; ++i) {
        const std::string n = "t" + std::to_string(i + 1);
        // Slots draw in the order they are added, so the mantle, added later, covers the roots: a
        // tentacle's top is 20 above the body bone, while the mantle's lower edge is 40 - 34 = 6
        // above it.
        rig.slot(n, n, {tentaclePart(n, c.darker(0.05), 34, 20, i < 2 ? -1 : 1)});
    }
    rig.slot("armL", "armL", {tentaclePart("armL", c.darker(0.08), 32, 13, -1)});
    rig.slot("armR", "armR", {tentaclePart("armR", c.darker(0.08), 32, 13, 1)});
    rig.slot("mantle", "head", {mantlePart(stage, c, rx, ry)});
    // The summoner's staff is held in front of the body.
    if (stage == 2) rig.slot("item", "item", {staffPart("staff", 62, tone::gemBlue)});
    EyeStyle eyes;
    eyes.spacing = 32;
    eyes.r = stage == 3 ? 10 : 9.5;
    eyes.angry = stage == 3;
    if (stage == 1) eyes.lens = UnitColor::hex(0x263040);
    auto eyeSet = eyeParts(eyes);
    // Rig y points up, unlike painter y. Each part of the set gets the same offset, so swapping
    // one for another does not shift the face.
    for (auto& e : eyeSet) e.y = 2;
    rig.slot("eyes", "head", eyeSet);
    MouthStyle mouth;
    mouth.w = 16;
    mouth.grin = stage == 0;
    mouth.fangs = stage == 3;
    auto mouths = mouthParts(mouth);
    for (auto& m : mouths) m.y = -18;
    rig.slot("mouth", "head", mouths);
    if (stage == 1)
        rig.slot("hat", "hat", {RigPart{"hat", 58, 26, 0, 6, -8, [c](PartPainter& p) {
                                            // Spy's fedora.
                                            const UnitColor felt = UnitColor::hex(0x3b3f58);
                                            p.ellipse(29, 20, 27, 5);
                                            p.body(felt, 2.2);
                                            p.roundRect(14, 3, 30, 18, 8);
                                            p.body(felt.lighter(0.08), 2.2);
                                            cairo_rectangle(p.cr(), 14.5, 13, 29, 4);
                                            p.solid(c.darker(0.2));
                                            // A cairo path is not part of the state saved and
                                            // restored around each part, so what solid leaves
                                            // behind would run into the next part drawn.
                                            cairo_new_path(p.cr());
                                        }}});
    if (stage == 2) rig.slot("hat", "hat", {wizardHat("hat", UnitColor::hex(0x4b3598), 56, 46, -8)});
    if (stage == 3) rig.slot("hat", "hat", {crownPart("crown", 50, 36)});
    if (stage == 1) MonsterKit::addFlash(rig, "head", 0, -20, 30, UnitColor::hex(0x7a5cff));
    MonsterKit::addStars(rig, ry + (stage >= 1 ? 20 : 4), 52);

    // The rig's own name counts stages from 0 and the kit's from 1: stage 2 gives octopus2 and
    // octopus3.
    MonsterKit kit(rig, word + std::to_string(stage + 1));
    kit.legs = false;
    kit.bob = 3;
    // These are names of slots added above, so renaming one there means changing it here too.
    kit.tint = {"mantle", "t1", "t2", "t3", "t4", "armL", "armR"};
    // Tentacles paddle in a wave along the row.
    auto& walk = kit.walking();
    for (int i = 0; i < 4; ++i) {
        // The phase delays the two inner swings: for t4 ph is 0.3, which puts them at 0.35 and
        // 0.75, still ahead of the keys at 0.4 and 0.8. Neighbours swing opposite ways, and equal
        // first and last keys let the cycle repeat without a jump.
        const double ph = i * 0.1, sgn = (i % 2) ? 1 : -1;
        walk.rotate("t" + std::to_string(i + 1), {{0, sgn * 10},
                                                  {0.2 + ph / 2, -sgn * 12},
                                                  {0.4, sgn * 10},
                                                  {0.6 + ph / 2, -sgn * 12},
                                                  {0.8, sgn * 10}});
        walk.scale("t" + std::to_string(i + 1),
                   {{0, 1, 0.92}, {0.2, 1, 1.06}, {0.4, 1, 0.92}, {0.6, 1, 1.06}, {0.8, 1, 0.92}});
    }
    // A negative turn swings a hanging tip to the left, so the left and right pairs both splay
    // outwards.
    auto& hurt = kit.gethurt();
    for (int i = 0; i < 4; ++i)
        hurt.rotate("t" + std::to_string(i + 1),
                    {{0, 0, Ease::Out}, {0.08, (i < 2 ? -25.0 : 25.0)}, {0.45, 0}});
    auto& dizzy = kit.qualm(kit.prefix() + "_qualm");
    for (int i = 0; i < 4; ++i) dizzy.rotate("t" + std::to_string(i + 1), {{0, 14}, {0.6, -14}, {1.2, 14}});
    // The stage decides which kit animation is extended, and the tentacles then get the same
    // motion in it: drawn inwards until 0.25, flung outwards by 0.34 and back at rest by 0.7.
    RigAnimation* strike = nullptr;
    if (stage == 2) strike = &kit.call();
    else if (stage == 1) strike = &kit.rangedAttack();
    else strike = &kit.attack();
    for (int i = 0; i < 4; ++i)
        strike->rotate("t" + std::to_string(i + 1),
                       {{0, 0}, {0.25, (i < 2 ? 18.0 : -18.0)}, {0.34, (i < 2 ? -12.0 : 12.0)}, {0.7, 0}});
    return rig;
}

} // namespace assetgen::units
