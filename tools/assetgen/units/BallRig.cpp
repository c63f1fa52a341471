// The egg monsters: Hungry Egg, Cute Egg, Egg Summoner, Egg Chief.
#include <cmath>

#include "units/MonsterFace.h"
#include "units/MonsterKit.h"
#include "units/MonsterRigs.h"

namespace assetgen::units {
namespace {
// Colours and half sizes of one egg. The radii also place the arms, the hat and the stars in
// buildBall, so changing them moves more than the shell.
struct EggLook {
    UnitColor shell, spots, feet;
    double rx, ry;
};

EggLook eggLook(int stage) {
    switch (stage) {
    case 0: return {UnitColor::hex(0xfff0c4), UnitColor::hex(0xffd98a), UnitColor::hex(0xff9d3c), 44, 47};
    case 1: return {UnitColor::hex(0x9fdcff), UnitColor::hex(0xffffff), UnitColor::hex(0xff8fb5), 46, 47};
    case 2: return {UnitColor::hex(0xcaa8ff), UnitColor::hex(0xf4e6ff), UnitColor::hex(0x8a5fd0), 46, 47};
    // Any other stage gets the chief's colours, but the belt, the angry eyes and the fangs test
    // for exactly 3, so a new stage needs its own entries there as well.
    default: return {UnitColor::hex(0xffd24a), UnitColor::hex(0xfff2a8), UnitColor::hex(0xc0392b), 47, 48};
    }
}

RigPart shellPart(int stage, const EggLook& L) {
    // Leaves a margin of 3 on each side, enough for the half of the 2.6 wide outline that falls
    // outside the egg. Stage 0 gives a part of 94 x 100.
    const double w = L.rx * 2 + 6, h = L.ry * 2 + 6;
    // The painter runs only after the part exists, so it takes copies; references to w and h would
    // be dead once this function returns.
    return {"shell", w, h, 0, L.ry, 0, [stage, L, w, h](PartPainter& p) {
                const double cx = w / 2, cy = h / 2;
                // Egg: narrower at the top.
                p.blob({{cx, cy - L.ry},
                        {cx + L.rx * 0.72, cy - L.ry * 0.55},
                        {cx + L.rx, cy + L.ry * 0.2},
                        {cx + L.rx * 0.7, cy + L.ry * 0.82},
                        {cx, cy + L.ry},
                        {cx - L.rx * 0.7, cy + L.ry * 0.82},
                        {cx - L.rx, cy + L.ry * 0.2},
                        {cx - L.rx * 0.72, cy - L.ry * 0.55}});
                p.shade(L.shell, 0.45, 0.28);
                cairo_save(p.cr());
                // Needs the egg path still in place after shading. From here to the restore, paint
                // is confined to the egg, and the path is kept, which is why each detail begins by
                // clearing it.
                cairo_clip_preserve(p.cr());
                if (stage == 1 || stage == 2) {
                    // Each row is x, y and radius as shares of the egg's radii, with the radius
                    // taken from rx. At stage 1 the first spot lands at about (23.7, 33.6) with a
                    // radius of 7.4.
                    const double spots[][3] = {{-0.55, -0.35, 0.16},
                                               {0.5, -0.5, 0.12},
                                               {0.62, 0.35, 0.15},
                                               {-0.6, 0.45, 0.12},
                                               {0.05, -0.8, 0.1}};
                    cairo_new_path(p.cr());
                    for (auto& s : spots) p.circle(cx + s[0] * L.rx, cy + s[1] * L.ry, s[2] * L.rx);
                    p.solid(L.spots.withAlpha(0.75));
                    cairo_new_path(p.cr());
                }
                if (stage == 3) {
                    // Belt of the chief.
                    cairo_new_path(p.cr());
                    // Spans the full part width and lets the clip trim it to the shell's curve.
                    // The buckle runs from 0.38 to 0.68 of ry and so sticks out a little above and
                    // below the belt.
                    cairo_rectangle(p.cr(), 0, cy + L.ry * 0.42, w, L.ry * 0.22);
                    p.shade(UnitColor::hex(0x8a4b2a));
                    p.outline(1.6);
                    p.roundRect(cx - 8, cy + L.ry * 0.38, 16, L.ry * 0.3, 3);
                    p.shade(tone::gold);
                    p.outline(1.6);
                }
                cairo_new_path(p.cr());
                // Shadow band along the bottom.
                p.ellipse(cx + L.rx * 0.1, cy + L.ry * 1.05, L.rx * 1.1, L.ry * 0.35);
                // The ellipse is centred below the egg, so the clip leaves only its top, from
                // about 0.7 of ry downwards.
                p.solid(L.shell.darker(0.55).withAlpha(0.18));
                cairo_new_path(p.cr());
                cairo_restore(p.cr());
                // The egg is traced again because cairo's restore drops the clip but does not
                // bring back a cleared path. Outlining waits until now since the clip would cut
                // off the outer half of the line. These points must stay equal to the first list.
                p.blob({{cx, cy - L.ry},
                        {cx + L.rx * 0.72, cy - L.ry * 0.55},
                        {cx + L.rx, cy + L.ry * 0.2},
                        {cx + L.rx * 0.7, cy + L.ry * 0.82},
                        {cx, cy + L.ry},
                        {cx - L.rx * 0.7, cy + L.ry * 0.82},
                        {cx - L.rx, cy + L.ry * 0.2},
                        {cx - L.rx * 0.72, cy - L.ry * 0.55}});
                p.outline(2.6);
                p.shine(cx - L.rx * 0.42, cy - L.ry * 0.45, L.rx * 0.2, L.ry * 0.14, 0.7);
                p.cheek(cx - L.rx * 0.55, cy + L.ry * 0.2, L.rx * 0.18);
                p.cheek(cx + L.rx * 0.55, cy + L.ry * 0.2, L.rx * 0.18);
            }};
}

RigPart footPart(const char* name, const UnitColor& c, double side) {
    // A side of -1 or 1 shifts the foot by 2 in that direction, while the drawing is the same for
    // both.
    return {name, 24, 14, side * 2, 0, 0, [c](PartPainter& p) {
                p.ellipse(12, 7.5, 10.5, 5.5);
                p.body(c, 2.0);
                p.shine(8, 5.5, 4, 1.6, 0.5);
            }};
}

RigPart armPart(const char* name, const UnitColor& c) {
    // The colour is captured by value because buildBall passes a temporary from darker(), which is
    // gone before the painter is used.
    return {name, 12, 22, 0, -8, 0, [c](PartPainter& p) {
                p.blob({{6, 2}, {10, 8}, {10, 16}, {6, 20.5}, {2, 16}, {2, 8}});
                p.body(c, 2.0);
            }};
}

RigPart hatPart(int stage) {
    switch (stage) {
    case 0:
        return {"hat", 30, 16, 0, 0, 0, [](PartPainter& p) {
                    // A tiny sprout on the hungry egg.
                    p.line({{15, 15}, {15, 7}}, 2.4, tone::outline);
                    p.blob({{15, 8}, {6, 2}, {2, 7}, {9, 10}});
                    p.body(tone::leaf, 1.6);
                    p.blob({{15, 8}, {24, 1}, {28, 6}, {21, 10}});
                    p.body(tone::leaf.lighter(0.15), 1.6);
                }};
    case 1:
        return {"hat", 40, 22, 0, 0, -10, [](PartPainter& p) {
                    const UnitColor bow = UnitColor::hex(0xff6f9f);
                    p.blob({{20, 11}, {6, 2}, {2, 11}, {6, 20}});
                    p.body(bow, 2);
                    p.blob({{20, 11}, {34, 2}, {38, 11}, {34, 20}});
                    p.body(bow, 2);
                    // The knot comes last to cover the point where both loops meet.
                    p.circle(20, 11, 5);
                    p.body(bow.lighter(0.2), 2);
                }};
    case 2:
        return {"hat", 50, 44, 0, 6, 8, [](PartPainter& p) {
                    const UnitColor hat = UnitColor::hex(0x5b3fa8);
                    p.polygon({{4, 40}, {25, 2}, {32, 12}, {46, 40}});
                    p.body(hat, 2.2);
                    // The brim is painted after the cone and hides its straight lower edge at y =
                    // 40.
                    p.ellipse(25, 39, 23, 5);
                    p.body(hat.lighter(0.1), 2.2);
                    p.star(25, 24, 6, 5, tone::gold);
                }};
    default: return {"hat", 44, 32, 0, 4, 0, [](PartPainter& p) { p.crown(22, 30, 34, 26); }};
    }
}

RigPart itemPart(int stage) {
    if (stage == 2)
        return {"item", 20, 46, 0, -2, 0, [](PartPainter& p) {
                    // The glow goes first so that the staff and star stand in front of it. The
                    // shaft is a line of 3.6 with one of 1.8 over it, leaving a dark rim of 0.9 on
                    // each side.
                    p.glow(10, 9, 9.5, tone::gold.withAlpha(0.8));
                    p.line({{10, 44}, {10, 14}}, 3.6, tone::outline);
                    p.line({{10, 44}, {10, 14}}, 1.8, tone::wood.lighter(0.2));
                    p.star(10, 9, 7.5, 5, tone::gold);
                }};
    return {"item", 30, 22, 0, -16, 0, [](PartPainter& p) {
                // The chief's little sceptre.
                p.line({{4, 18}, {22, 6}}, 4, tone::outline);
                p.line({{4, 18}, {22, 6}}, 2, tone::goldDark);
                p.gem(24, 5, 4.5, tone::gem);
            }};
}
} // namespace

// Builds one egg in three steps that depend on each other: bones, then slots that hang parts on
// those bones by name, then the animations that the kit makes for the rig.
Rig buildBall(int stage, double unitScale) {
    const EggLook L = eggLook(stage);
    Rig rig("ball" + std::to_string(stage), unitScale);
    rig.bone("body", "root", 0, -48, 0, 40);
    rig.bone("head", "body", 0, 50);
    // The legs hang from the root and not from the body, so moving the body bone does not carry
    // the feet along.
    rig.bone("legL", "root", -18, -47);
    rig.bone("legR", "root", 18, -47);
    rig.bone("armL", "body", -L.rx + 2, 40);
    rig.bone("armR", "body", L.rx - 2, 40);
    // Follows the egg's height. Stage 0 gives (0, 43), while the bow of stage 1 sits off centre at
    // (12, 39).
    rig.bone("hat", "head", stage == 1 ? 12 : 0, L.ry - 4 + (stage == 1 ? -4 : 0));
    // Uses the same test as the item slot below; the two have to change together, as that slot
    // names this bone.
    if (stage >= 2) rig.bone("item", "armR", 0, -16);

    MonsterKit::addAura(rig, 60);
    rig.slot("legL", "legL", {footPart("footL", L.feet, -1)});
    rig.slot("legR", "legR", {footPart("footR", L.feet, 1)});
    rig.slot("shell", "body", {shellPart(stage, L)});
    EyeStyle eyes;
    eyes.spacing = 30;
    eyes.r = stage == 1 ? 10.5 : 9.5;
    eyes.lashes = stage == 1;
    eyes.angry = stage == 3;
    rig.slot("eyes", "head", eyeParts(eyes));
    MouthStyle mouth;
    mouth.w = stage == 0 ? 22 : 18;
    mouth.fangs = stage == 3;
    auto mouths = mouthParts(mouth);
    // Gives all mouth shapes the same height, replacing whatever mouthParts set, so the mouth does
    // not jump when they are swapped.
    for (auto& m : mouths) m.y = -17;
    rig.slot("mouth", "head", mouths);
    rig.slot("hat", "hat", {hatPart(stage)});
    rig.slot("armL", "armL", {armPart("armL", L.shell.darker(0.06))});
    if (stage >= 2) rig.slot("item", "item", {itemPart(stage)});
    rig.slot("armR", "armR", {armPart("armR", L.shell.darker(0.06))});
    // Raises the stars for the taller hats: 47 at stages 0 and 1, 69 at stage 2 and 62 at stage 3.
    MonsterKit::addStars(rig, L.ry + (stage == 2 ? 22 : stage == 3 ? 14 : 0), 44);
    // The kit counts from 1 while the rig's own name counts from 0, so stage 2 is rig "ball2" with
    // a kit named "ball3".
    MonsterKit kit(rig, "ball" + std::to_string(stage + 1));
    // These must match the slot names above. The list is filled before the animation calls, and
    // leaves out the face, feet, hat and item.
    kit.tint = {"shell", "armL", "armR"};
    kit.walking();
    kit.gethurt();
    kit.qualm(kit.prefix() + "_qualm");
    // The egg summoner calls at the wall and still has a blow of its own.
    if (stage == 2) kit.call();
    kit.attack();
    return rig;
}

} // namespace assetgen::units
