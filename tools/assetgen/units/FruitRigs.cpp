/*
 * Paints five kinds of fruit with cairo and assembles each into a rig with four idle clips and a
 * spin clip. A design record picks the body painter and the places for face and ornaments;
 * buildFruit then loads every stage's pictures into shared slots, and each idle clip selects its
 * own by name. Those names are built from the stage number, so slot contents and clip keys must
 * agree. Stages run from 0 to 3 in the code but from 1 to 4 in names. Painters are stored as
 * closures with their own copies of the data, because they may run after the builder returns.
 */
#include "units/FruitRigs.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "units/MonsterFace.h"

namespace assetgen::units {
namespace {
// Applied to the "grow" bone by each idle clip; the body pictures themselves share one size. A
// fruit 64 units wide becomes 64 * 1.26 = 80.6 at the last stage.
constexpr double kStageScale[4] = {1.0, 1.08, 1.17, 1.26};
using Paint = std::function<void(PartPainter&)>;

// Body pictures are drawn in an 80 x 80 box centred on the fruit.
constexpr double kBox = 80;

// design() fills this by position, so changing the order of the numeric fields would swap their
// meaning without a compile error.
struct FruitDesign {
    // Face offsets start at the centre of the box and count upwards, while the pictures count
    // downwards. The front cherry is drawn at (34, 52) in a box centred on (40, 40), so its face
    // offset is (-6, -12).
    double faceX = 0, faceY = 0, eyeR = 6, eyeSpacing = 18;
    double decoY = 30; ///< where the crown and badge sit
    std::function<void(PartPainter&, int stage)> body;
};

// The result darkens by 0.06 per stage, 0.18 at the last, and is then mixed with the base colour
// so the kind stays recognisable.
UnitColor stageTone(const UnitColor& base, int stage) {
    // Higher stages are richer: more saturated and a little darker.
    return base.darker(stage * 0.06).mix(base, 0.2);
}

void leaf(PartPainter& p, double x, double y, double len, double angle, const UnitColor& c) {
    cairo_save(p.cr());
    cairo_translate(p.cr(), x, y);
    cairo_rotate(p.cr(), angle);
    cairo_move_to(p.cr(), 0, 0);
    cairo_curve_to(p.cr(), len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(p.cr(), len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(p.cr());
    p.body(c, 1.8);
    p.line({{len * 0.1, 0}, {len * 0.8, 0}}, 1.2, c.darker(0.35));
    // Undoes the move and rotation; without it everything the caller draws next would be shifted
    // and turned.
    cairo_restore(p.cr());
}

void cherryBody(PartPainter& p, int stage) {
    const UnitColor red = stageTone(UnitColor::hex(0xf03a46), stage);
    // Each stem is stroked twice, 3.2 wide in the outline colour and 1.6 in green, which leaves a
    // dark rim of 0.8 on each side. The stems come first so the cherries cover their lower ends.
    p.line({{50, 30}, {46, 16}, {40, 6}}, 3.2, tone::outline);
    p.line({{50, 30}, {46, 16}, {40, 6}}, 1.6, UnitColor::hex(0x7bbf3a));
    p.line({{32, 40}, {34, 20}, {40, 6}}, 3.2, tone::outline);
    p.line({{32, 40}, {34, 20}, {40, 6}}, 1.6, UnitColor::hex(0x7bbf3a));
    leaf(p, 40, 7, 20 + stage * 2, -0.35, tone::leaf);
    if (stage >= 1) leaf(p, 40, 7, 15, -2.6, tone::leaf.lighter(0.1));
    p.circle(52, 40, 15);
    p.body(red.darker(0.08), 2.4);
    p.shine(47, 34, 4, 3, 0.6);
    // The front cherry is painted last, overlapping the one behind, and carries the face.
    p.circle(34, 52, 21);
    p.body(red, 2.6);
    p.shine(26, 42, 6, 4, 0.7);
}

void chestnutBody(PartPainter& p, int stage) {
    const UnitColor brown = stageTone(UnitColor::hex(0xa8602e), stage);
    // This outline is issued twice with the same points: once to shade and clip, once to stroke.
    // Change both copies together.
    p.blob({{40, 8}, {58, 22}, {68, 44}, {62, 66}, {40, 73}, {18, 66}, {12, 44}, {22, 22}});
    p.shade(brown, 0.4, 0.3);
    cairo_save(p.cr());
    // The clip keeps the pale base inside the nut, since its ellipse reaches down to y = 88, past
    // the box. The preserved path is then dropped so the ellipse does not merge with it.
    cairo_clip_preserve(p.cr());
    cairo_new_path(p.cr());
    p.ellipse(40, 74, 34, 14);
    p.solid(UnitColor::hex(0xe8c89a));
    cairo_new_path(p.cr());
    // Seven specks from x = 16 to 64, with y alternating between 66 and 69 through the integer
    // remainder.
    for (int i = 0; i < 7; ++i) {
        p.circle(16 + i * 8, 66 + (i % 2) * 3, 0.9);
        p.solid(UnitColor::hex(0xa08060));
        cairo_new_path(p.cr());
    }
    // Lifting the clip before the outline matters: under it, the outer half of the stroke would be
    // cut off.
    cairo_restore(p.cr());
    p.blob({{40, 8}, {58, 22}, {68, 44}, {62, 66}, {40, 73}, {18, 66}, {12, 44}, {22, 22}});
    p.outline(2.6);
    p.polygon({{37, 11}, {40, 3}, {43, 11}});
    p.body(brown.darker(0.2), 1.6);
    p.shine(28, 24, 8, 5, 0.7);
}

void lilyBody(PartPainter& p, int stage) {
    const UnitColor petal = UnitColor::hex(0xfff6fa), pink = stageTone(UnitColor::hex(0xff8fb8), stage);
    leaf(p, 40, 60, 28, 0.5, tone::leaf);
    // Subtracting the angle from pi mirrors the first leaf to the left; both point downwards.
    leaf(p, 40, 60, 28, M_PI - 0.5, tone::leaf.lighter(0.08));
    const int n = 6;
    for (int k = 0; k < n; ++k) {
        // Petals are 60 degrees apart, and the extra half step starts them at -60 degrees, so none
        // points straight up.
        const double a = -M_PI / 2 + k * 2 * M_PI / n + M_PI / n;
        cairo_save(p.cr());
        cairo_translate(p.cr(), 40, 42);
        cairo_rotate(p.cr(), a);
        cairo_move_to(p.cr(), 0, 0);
        cairo_curve_to(p.cr(), 12, -12, 30, -8, 34, 0);
        cairo_curve_to(p.cr(), 30, 8, 12, 12, 0, 0);
        cairo_close_path(p.cr());
        // The gradient is set in the petal's rotated coordinates, so it runs from base (0) to tip
        // (34) whatever the petal's direction.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 34, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, pink.r, pink.g, pink.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.55, petal.r, petal.g, petal.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, pink.lighter(0.15).r, pink.lighter(0.15).g,
                                          pink.lighter(0.15).b, 1);
        cairo_set_source(p.cr(), g);
        cairo_fill_preserve(p.cr());
        // cairo_set_source took its own reference, so this releases just the one from creation.
        // Leaving it out would leak a pattern per petal.
        cairo_pattern_destroy(g);
        p.outline(2.0);
        cairo_restore(p.cr());
    }
    // The disc hides the point where the petals meet and forms the ground for the face. Its colour
    // moves towards orange by 0.15 per stage.
    p.circle(40, 42, 15);
    p.body(UnitColor::hex(0xffd84a).mix(UnitColor::hex(0xffb020), stage * 0.15), 2.2);
}

void mangoBody(PartPainter& p, int stage) {
    // An oblong, slightly tilted mango: red-orange shoulder, golden belly, green tip.
    const UnitColor orange = stageTone(UnitColor::hex(0xffa020), stage);
    const std::vector<Pt> outline = {{34, 12}, {54, 12}, {68, 28}, {70, 50}, {58, 68},
                                     {38, 73}, {20, 66}, {12, 48}, {16, 28}};
    p.blob(outline);
    // The gradient line slants from upper right to lower left, which gives the mango its tilt. The
    // first two stops follow the stage colour; gold and green stay the same.
    cairo_pattern_t* g = cairo_pattern_create_linear(60, 14, 22, 72);
    const UnitColor top = UnitColor::hex(0xff5a3a).mix(orange, 0.25), bottom = UnitColor::hex(0xc8d84a);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, orange.r, orange.g, orange.b);
    cairo_pattern_add_color_stop_rgb(g, 0.8, UnitColor::hex(0xffd040).r, UnitColor::hex(0xffd040).g,
                                     UnitColor::hex(0xffd040).b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(p.cr(), g);
    // The path is preserved because the outline strokes the same shape.
    cairo_fill_preserve(p.cr());
    cairo_pattern_destroy(g);
    p.outline(2.6);
    p.line({{44, 13}, {47, 5}}, 3.2, tone::outline);
    p.line({{44, 13}, {47, 5}}, 1.6, tone::wood);
    leaf(p, 47, 7, 22 + stage * 2, -0.25, tone::leaf);
    p.shine(30, 26, 8, 5, 0.65);
}

void peachBody(PartPainter& p, int stage) {
    const UnitColor pink = stageTone(UnitColor::hex(0xffa0a8), stage);
    p.blob({{40, 14}, {60, 18}, {70, 40}, {60, 64}, {40, 72}, {20, 64}, {10, 40}, {20, 18}});
    // The small inner circle at (30, 30) puts the light spot up and left of the middle. The outer
    // circle, radius 40 around (40, 44), takes in every outline point.
    cairo_pattern_t* g = cairo_pattern_create_radial(30, 30, 2, 40, 44, 40);
    const UnitColor light = UnitColor::hex(0xfff0d8), deep = UnitColor::hex(0xff6f8a).mix(pink, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, pink.r, pink.g, pink.b);
    cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
    cairo_set_source(p.cr(), g);
    cairo_fill_preserve(p.cr());
    cairo_pattern_destroy(g);
    p.outline(2.6);
    p.line({{40, 15}, {34, 30}, {36, 44}}, 1.8, deep.darker(0.2));
    leaf(p, 41, 14, 22 + stage * 2, -0.4, tone::leaf);
    leaf(p, 40, 14, 16, -2.5, tone::leaf.lighter(0.1));
    p.shine(26, 30, 7, 5, 0.6);
}

// Values come in field order: face x and y, eye radius, eye spacing, ornament height, painter.
// Kinds without a case get the peach.
FruitDesign design(int kind) {
    switch (kind) {
    case 0: return {-6, -12, 5.5, 16, 22, cherryBody};
    case 1: return {0, -6, 6, 18, 30, chestnutBody};
    case 2: return {0, -2, 4.5, 13, 28, lilyBody};
    case 3: return {0, -4, 6, 18, 26, mangoBody};
    default: return {0, -4, 6, 18, 26, peachBody};
    }
}

RigPart boxPart(const std::string& name, double w, double h, double x, double y, Paint paint) {
    return {name, w, h, x, y, 0, std::move(paint)};
}

// r is half the box side, so (r, r) is the centre. With rays at 0 it paints just the soft disc;
// otherwise wedges go underneath.
RigPart glowPart(const std::string& name, double r, const UnitColor& c, int rays) {
    const double s = r * 2;
    return boxPart(name, s, s, 0, 0, [r, c, rays](PartPainter& p) {
        if (rays > 0) {
            cairo_save(p.cr());
            cairo_translate(p.cr(), r, r);
            for (int i = 0; i < rays; ++i) {
                // The rotation adds up from one pass to the next: 12 rays step by 30 degrees. The
                // wedges gather in one path and are filled once, after the loop.
                cairo_rotate(p.cr(), 2 * M_PI / rays);
                cairo_move_to(p.cr(), 0, 0);
                cairo_line_to(p.cr(), r * 0.98, -r * 0.12);
                cairo_line_to(p.cr(), r * 0.98, r * 0.12);
                cairo_close_path(p.cr());
            }
            cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, r * 0.2, 0, 0, r);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.8);
            // Fading to zero alpha at radius r makes the rays vanish before the picture's edge.
            cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
            cairo_set_source(p.cr(), g);
            cairo_fill(p.cr());
            cairo_pattern_destroy(g);
            cairo_restore(p.cr());
        }
        p.glow(r, r, r * 0.85, c);
    });
}
} // namespace

const char* fruitWord(int kind) {
    static const char* words[5] = {"cherry", "chestnut", "lily", "mango", "peal"};
    // Clamping keeps the index inside the table for any int. The words are literals, so the
    // returned pointer stays valid and must not be freed.
    return words[std::clamp(kind, 0, 4)];
}

Rig buildFruit(int kind) {
    const FruitDesign d = design(kind);
    const std::string word = fruitWord(kind);
    Rig rig(word, 1.0);
    // "spin" carries everything. Idle clips key "grow", "glow" and "sparkle" but never "spin", so
    // the rotation clip can turn a fruit without touching the same bone. "glow" is a sibling of
    // "grow" and so escapes its squash.
    rig.bone("spin", "root", 0, 0);
    rig.bone("glow", "spin", 0, 0);
    rig.bone("grow", "spin", 0, 0);
    rig.bone("face", "grow", d.faceX, d.faceY);
    rig.bone("deco", "grow", 0, d.decoY);
    rig.bone("sparkle", "grow", 26, 22);

    rig.slot("glow", "glow",
             {glowPart("glow2", 46, tone::white.withAlpha(0.45), 0),
              glowPart("glow3", 52, tone::gold.withAlpha(0.6), 0),
              glowPart("glow4", 62, tone::gold.withAlpha(0.7), 12)},
             "");
    std::vector<RigPart> bodies;
    // The stage and the design are captured by value, as both are gone by the time a painter may
    // run.
    for (int s = 0; s < 4; ++s)
        bodies.push_back(boxPart("body" + std::to_string(s + 1), kBox, kBox, 0, 0,
                                 [d, s](PartPainter& p) { d.body(p, s); }));
    rig.slot("body", "grow", bodies);
    EyeStyle eyes;
    eyes.spacing = d.eyeSpacing;
    eyes.r = d.eyeR;
    eyes.look = 0.1;
    auto eyeSet = eyeParts(eyes);
    // Relies on the open picture being first and the shut one second, as the idle clips use those
    // two by name.
    eyeSet.resize(2); // open and shut
    EyeStyle brave = eyes;
    brave.angry = true;
    auto braveSet = eyeParts(brave);
    // Renamed so it does not clash with the ordinary open eyes in the same slot. Just the first
    // picture of the angry set is needed, because blinks share the normal shut eyes.
    braveSet[0].name = "eyes_brave";
    eyeSet.push_back(braveSet[0]);
    // Runs after the brave picture is added, so all three sit at the same height.
    for (auto& e : eyeSet) e.y = 2;
    rig.slot("eyes", "face", eyeSet);
    MouthStyle mouth;
    // Mouth size and height scale with the eyes: a cherry's eye radius of 5.5 gives a width of 8.8
    // and an offset of -6.6.
    mouth.w = d.eyeR * 1.6;
    auto mouths = mouthParts(mouth);
    for (auto& m : mouths) m.y = -d.eyeR * 1.2;
    rig.slot("mouth", "face", mouths);
    rig.slot("cheeks", "face",
             {boxPart("cheeks", d.eyeSpacing * 2.2, d.eyeR * 2, 0, -d.eyeR * 0.7, [d](PartPainter& p) {
                 // Must repeat the box width given above, since the right cheek is measured back
                 // from it. A spacing of 16 gives 35.2, placing the cheeks at 6.05 and 29.15.
                 const double w = d.eyeSpacing * 2.2;
                 p.cheek(d.eyeR * 1.1, d.eyeR, d.eyeR);
                 p.cheek(w - d.eyeR * 1.1, d.eyeR, d.eyeR);
             })});
    // Part offsets place the bow left of the bone, the badge right and the crown in the middle.
    // The slot starts empty and each idle clip picks one or none.
    rig.slot("deco", "deco",
             {boxPart("bow2", 26, 16, -20, -6,
                      [](PartPainter& p) {
                          const UnitColor bow = UnitColor::hex(0x4fb8ff);
                          p.blob({{13, 8}, {3, 2}, {1, 8}, {3, 14}});
                          p.body(bow, 1.6);
                          p.blob({{13, 8}, {23, 2}, {25, 8}, {23, 14}});
                          p.body(bow, 1.6);
                          p.circle(13, 8, 3.4);
                          p.body(bow.lighter(0.25), 1.4);
                      }),
              boxPart("badge3", 24, 24, 20, -4, [](PartPainter& p) { p.star(12, 12, 10.5, 5, tone::gold); }),
              boxPart("crown4", 34, 26, 0, 4, [](PartPainter& p) { p.crown(17, 24, 24, 19); })},
             "");
    rig.slot("sparkle", "sparkle",
             {boxPart("sparkle", 16, 16, 0, 0, [](PartPainter& p) { p.star(8, 8, 7, 4, tone::white, 0.3); })},
             "");

    for (int s = 0; s < 4; ++s) {
        // 1.2 s idle: breathing squash, a sway, one blink; the higher stages pulse their glow.
        auto& a = rig.animation(word + std::to_string(s + 1) + "_waiting");
        const double k = kStageScale[s];
        // Width grows as height shrinks, so the area stays nearly constant: 1.04 * 0.96 is about
        // 0.998. Every key is multiplied by k because the clip itself sets the stage's size.
        a.scale("grow",
                {{0, k, k}, {0.3, k * 1.04, k * 0.96}, {0.6, k, k}, {0.9, k * 0.97, k * 1.03}, {1.2, k, k}});
        // Dips while the fruit is squashed and rises while it is stretched, in time with the scale
        // keys.
        a.translate("grow", {{0, 0, 0}, {0.3, 0, -1.5}, {0.6, 0, 0}, {0.9, 0, 2}, {1.2, 0, 0}});
        a.rotate("grow", {{0, -3}, {0.6, 3}, {1.2, -3}});
        // Each idle clip names a picture, or an empty one, for body, eyes, glow, ornament and
        // sparkle at time 0. That stops a look from an earlier clip lingering after a stage
        // change.
        a.attachment("body", {{0, "body" + std::to_string(s + 1)}});
        const std::string open = s >= 2 ? "eyes_brave" : "eyes";
        a.attachment("eyes", {{0, open}, {0.8, "eyes_shut"}, {0.9, open}});
        a.attachment("glow", {{0, s == 0 ? "" : "glow" + std::to_string(s + 1)}});
        a.attachment("deco", {{0, s == 1 ? "bow2" : s == 2 ? "badge3" : s == 3 ? "crown4" : ""}});
        a.attachment("sparkle", {{0, s >= 1 ? "sparkle" : ""}});
        // Stage 0 shows no glow, so it needs no pulse keys.
        if (s >= 1) {
            a.scale("glow", {{0, 0.92, 0.92}, {0.6, 1.06, 1.06}, {1.2, 0.92, 0.92}});
            a.rotate("glow", {{0, 0}, {0.6, -10}, {1.2, 0}});
            a.color("glow", {{0, tone::white.withAlpha(0.7), Ease::Smooth},
                             {0.6, tone::white, Ease::Smooth},
                             {1.2, tone::white.withAlpha(0.7)}});
        }
        // The sparkle flares once at 0.3 s and then rests small for the second half of the loop.
        a.scale("sparkle", {{0, 0.3, 0.3}, {0.3, 1.2, 1.2}, {0.6, 0.3, 0.3}, {1.2, 0.3, 0.3}});
        a.rotate("sparkle", {{0, 0}, {0.6, -45}, {1.2, 0}});
    }
    auto& spin = rig.animation("rotation");
    // Quarter-turn steps keep the direction clear even for a player that blends angles the short
    // way round; a single key pair of 0 and -360 could look like no turn. Linear easing holds the
    // speed at 90 degrees per 0.125 s.
    spin.rotate("spin", {{0, 0, Ease::Linear},
                         {0.125, -90, Ease::Linear},
                         {0.25, -180, Ease::Linear},
                         {0.375, -270, Ease::Linear},
                         {0.5, -360}});
    return rig;
}

} // namespace assetgen::units
