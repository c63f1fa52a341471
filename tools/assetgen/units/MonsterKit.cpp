/*
 * Writes the keyframes of the shared monster motions into a rig and adds the extra bones and slots
 * some of them need. Each motion gets its animation by name, keys body, head and limbs as changes
 * from the setup pose, and returns it so the caller can add more. One-shot motions end at rest,
 * while loops end on the pose they start with. The stars serve qualm(), the flash rangedAttack()
 * and the aura call(), so the matching add function belongs with each. In the rig y grows upwards,
 * in the painters downwards.
 */
#include "units/MonsterKit.h"

#include <cmath>

namespace assetgen::units {
namespace {
const UnitColor kHurt = UnitColor::hex(0xff5a5a);
// White with zero alpha, so that a fade to or from tone::white changes only the opacity and does
// not pass through a darker colour.
const UnitColor kClear = UnitColor::hex(0xffffff, 0);
} // namespace

// The eyes stay shut for 0.1 s. The time must be above 0 and leave that much room before the cycle
// ends, as 0.55 does in the 0.8 s walk.
void MonsterKit::blink(RigAnimation& a, double at) {
    a.attachment("eyes", {{0, "eyes"}, {at, "eyes_shut"}, {at + 0.1, "eyes"}});
}

RigAnimation& MonsterKit::walking(const std::string& suffix) {
    // Two steps per 0.8 s cycle: a bounce per step, the body rocking over the feet.
    auto& a = rig_.animation(prefix_ + suffix);
    // An ease shapes the stretch from its own key to the next one. Here the body slows as it rises
    // to bob at 0.2 and speeds up as it falls back at 0.4, like a real hop.
    a.translate("body", {{0, 0, 0, Ease::Out},
                         {0.2, 0, bob, Ease::In},
                         {0.4, 0, 0, Ease::Out},
                         {0.6, 0, bob, Ease::In},
                         {0.8, 0, 0}});
    // Width and height change in opposite directions, which roughly keeps the volume: 1.05 * 0.95
    // is about 1. The body is widest when lowest.
    a.scale("body", {{0, 1.05, 0.95, Ease::Out},
                     {0.2, 0.98, 1.03, Ease::In},
                     {0.4, 1.05, 0.95, Ease::Out},
                     {0.6, 0.98, 1.03, Ease::In},
                     {0.8, 1.05, 0.95}});
    a.rotate("body", {{0, -4}, {0.4, 4}, {0.8, -4}});
    a.rotate("head", {{0, 3}, {0.4, -3}, {0.8, 3}});
    if (legs) {
        // The legs take turns: the left one lifts before 0.4 and the right one after it. Each
        // peak, at 0.2 and 0.6, meets a peak of the body's bounce.
        a.translate("legL", {{0, 0, 0, Ease::Out}, {0.2, 0, stride, Ease::In}, {0.4, 0, 0}, {0.8, 0, 0}});
        a.translate("legR", {{0, 0, 0}, {0.4, 0, 0, Ease::Out}, {0.6, 0, stride, Ease::In}, {0.8, 0, 0}});
        a.rotate("legL", {{0, 0}, {0.2, -10}, {0.4, 0}, {0.8, 0}});
        a.rotate("legR", {{0, 0}, {0.4, 0}, {0.6, 10}, {0.8, 0}});
    }
    if (arms) {
        // Equal signs swing both arms the same way round. Raising both takes opposite signs,
        // negative for armL and positive for armR, as in call().
        a.rotate("armL", {{0, 18}, {0.4, -14}, {0.8, 18}});
        a.rotate("armR", {{0, 14}, {0.4, -18}, {0.8, 14}});
    }
    blink(a, 0.55);
    return a;
}

RigAnimation& MonsterKit::attack() {
    // Wind up (rise and stretch), slam towards the wall (drop and spread), recover.
    auto& a = rig_.animation(prefix_ + "_attack");
    // The rise takes 0.22 s but the drop from 7 to -7 only 0.08 s, and that contrast gives the
    // blow its weight. The other timelines share these key times, so retime them together.
    a.translate("body", {{0, 0, 0}, {0.22, 0, 7, Ease::In}, {0.3, 0, -7, Ease::Out}, {0.6, 0, 0}});
    a.scale("body", {{0, 1, 1}, {0.22, 0.94, 1.08, Ease::In}, {0.3, 1.14, 0.9, Ease::Out}, {0.6, 1, 1}});
    a.rotate("body", {{0, 0}, {0.22, 6, Ease::In}, {0.3, -5, Ease::Out}, {0.6, 0}});
    a.rotate("head", {{0, 0}, {0.22, -6, Ease::In}, {0.3, 4}, {0.6, 0}});
    if (arms) {
        a.rotate("armL", {{0, 0}, {0.22, -120, Ease::In}, {0.3, 30, Ease::Out}, {0.6, 0}});
        a.rotate("armR", {{0, 0}, {0.22, 120, Ease::In}, {0.3, -30, Ease::Out}, {0.6, 0}});
    }
    if (legs) a.translate("legL", {{0, 0, 0}, {0.22, 0, 3}, {0.3, 0, 0}, {0.6, 0, 0}});
    a.attachment("mouth", {{0, "mouth"}, {0.14, "mouth_open"}, {0.46, "mouth"}});
    a.attachment("eyes", {{0, "eyes"}, {0.26, "eyes_shut"}, {0.36, "eyes"}});
    return a;
}

// This writes to the same animation name as attack(), so a monster should use one or the other.
RigAnimation& MonsterKit::rangedAttack() {
    // 0.8 s: gather (0-0.35), the shot at 0.4 with the muzzle flash, recoil, settle.
    auto& a = rig_.animation(prefix_ + "_attack");
    a.translate("body", {{0, 0, 0}, {0.35, 0, 6, Ease::In}, {0.42, 0, -4, Ease::Out}, {0.8, 0, 0}});
    a.scale("body", {{0, 1, 1}, {0.35, 0.95, 1.07, Ease::In}, {0.42, 1.1, 0.92, Ease::Out}, {0.8, 1, 1}});
    a.rotate("head", {{0, 0}, {0.35, 5}, {0.42, -3}, {0.8, 0}});
    if (arms) {
        a.rotate("armL", {{0, 0}, {0.35, -40}, {0.42, -60, Ease::Out}, {0.8, 0}});
        a.rotate("armR", {{0, 0}, {0.35, 150, Ease::In}, {0.42, 95, Ease::Out}, {0.8, 0}});
    }
    a.attachment("mouth", {{0, "mouth"}, {0.38, "mouth_open"}, {0.56, "mouth"}});
    // The flash bone and colour return to their setup values once the flash is hidden.
    a.attachment("flash", {{0, ""}, {0.3, "flash"}, {0.62, ""}});
    // The flash is attached at 0.3 while still clear, so it fades in instead of popping up. The
    // stepped key at 0.62 holds it clear until 0.8, when the colour jumps back to white without a
    // visible fade.
    a.color(
        "flash",
        {{0, kClear}, {0.3, kClear}, {0.4, tone::white}, {0.62, kClear, Ease::Stepped}, {0.8, tone::white}});
    a.scale("flash", {{0, 0.3, 0.3},
                      {0.3, 0.3, 0.3, Ease::Out},
                      {0.4, 1.3, 1.3},
                      {0.62, 0.8, 0.8, Ease::Stepped},
                      {0.8, 1, 1}});
    // The event falls on the instant the flash is brightest and largest. If it moves, the 0.4 keys
    // of the colour and scale must move too.
    a.event(0.4, "remoteattack");
    return a;
}

RigAnimation& MonsterKit::gethurt() {
    // Knocked back up and squeezed, a red flash, then a small overshoot and rest.
    auto& a = rig_.animation(prefix_ + "_gethurt");
    a.translate("body", {{0, 0, 0, Ease::Out}, {0.08, 0, 8, Ease::In}, {0.2, 0, -2}, {0.45, 0, 0}});
    a.scale("body", {{0, 1, 1, Ease::Out}, {0.08, 0.88, 1.1}, {0.2, 1.08, 0.93}, {0.45, 1, 1}});
    a.rotate("body", {{0, 0, Ease::Out}, {0.08, 9}, {0.2, -4}, {0.45, 0}});
    a.rotate("head", {{0, 0, Ease::Out}, {0.08, -8}, {0.2, 3}, {0.45, 0}});
    if (arms) {
        a.rotate("armL", {{0, 0, Ease::Out}, {0.08, -50}, {0.45, 0}});
        a.rotate("armR", {{0, 0, Ease::Out}, {0.08, 50}, {0.45, 0}});
    }
    // The red is there from the first frame, holds to 0.12 and is gone at 0.32, when the eyes
    // reopen. An empty tint list simply gives no flash.
    for (auto& s : tint) a.color(s, {{0, kHurt}, {0.12, kHurt}, {0.32, tone::white}});
    a.attachment("eyes", {{0, "eyes_shut"}, {0.32, "eyes"}});
    a.attachment("mouth", {{0, "mouth_open"}, {0.3, "mouth"}});
    return a;
}

// The name is used as given, without prefix_, unlike in the other motions.
RigAnimation& MonsterKit::qualm(const std::string& name) {
    // 1.2 s loop: swaying on the feet, spiral eyes, stars circling the head.
    auto& a = rig_.animation(name);
    a.rotate("body", {{0, -8}, {0.6, 8}, {1.2, -8}});
    a.translate("body", {{0, -3, 0}, {0.3, 0, 2}, {0.6, 3, 0}, {0.9, 0, 2}, {1.2, -3, 0}});
    a.rotate("head", {{0, 7}, {0.6, -7}, {1.2, 7}});
    if (arms) {
        a.rotate("armL", {{0, -25}, {0.6, 5}, {1.2, -25}});
        a.rotate("armR", {{0, -5}, {0.6, 25}, {1.2, -5}});
    }
    // A single key at 0 holds the picture for the whole loop.
    a.attachment("eyes", {{0, "eyes_dizzy"}});
    a.attachment("mouth", {{0, "mouth_open"}});
    a.attachment("stars", {{0, "stars"}});
    // The full turn is split into quarters, so no step comes near the half turn where the
    // direction could become ambiguous. Linear easing keeps the speed even, and -360 looks the
    // same as 0, so the loop has no seam.
    a.rotate("stars", {{0, 0, Ease::Linear},
                       {0.3, -90, Ease::Linear},
                       {0.6, -180, Ease::Linear},
                       {0.9, -270, Ease::Linear},
                       {1.2, -360}});
    return a;
}

RigAnimation& MonsterKit::call() {
    // 1.0 s: arms up, a magic circle grows on the ground and fades.
    auto& a = rig_.animation(prefix_ + "_call");
    a.translate("body", {{0, 0, 0}, {0.35, 0, 8, Ease::Out}, {0.7, 0, 8}, {1.0, 0, 0}});
    a.scale("body", {{0, 1, 1}, {0.35, 1.06, 1.06}, {0.7, 1.06, 1.06}, {1.0, 1, 1}});
    a.rotate("head", {{0, 0}, {0.35, 0}, {0.5, 6}, {0.7, -6}, {1.0, 0}});
    if (arms) {
        a.rotate("armL", {{0, 0}, {0.35, -150, Ease::Out}, {0.5, -140}, {0.7, -150}, {1.0, 0}});
        a.rotate("armR", {{0, 0}, {0.35, 150, Ease::Out}, {0.5, 140}, {0.7, 150}, {1.0, 0}});
    }
    a.attachment("aura", {{0, ""}, {0.2, "aura"}, {0.95, ""}});
    // The circle starts growing when it is attached at 0.2 and is still spreading as it fades. The
    // stepped key keeps the return to full size from showing as a shrink.
    a.scale("aura", {{0, 0.2, 0.2},
                     {0.2, 0.2, 0.2, Ease::Out},
                     {0.7, 1.15, 1.15},
                     {0.95, 1.3, 1.3, Ease::Stepped},
                     {1.0, 1, 1}});
    a.color("aura", {{0, kClear},
                     {0.2, kClear},
                     {0.35, tone::white},
                     {0.75, tone::white},
                     {0.95, kClear, Ease::Stepped},
                     {1.0, tone::white}});
    a.attachment("mouth", {{0, "mouth"}, {0.3, "mouth_open"}, {0.75, "mouth"}});
    return a;
}

RigAnimation& MonsterKit::bite() {
    // 0.6 s: lunge with the jaw wide, snap shut, two chews.
    auto& a = rig_.animation(prefix_ + "_bite");
    a.translate("head", {{0, 0, 0},
                         {0.15, 0, 4, Ease::In},
                         {0.24, 0, -7, Ease::Out},
                         {0.36, 0, -2},
                         {0.46, 0, -5},
                         {0.6, 0, 0}});
    a.scale("head", {{0, 1, 1},
                     {0.15, 1.05, 1.05, Ease::In},
                     {0.24, 1.16, 1.1, Ease::Out},
                     {0.36, 1.04, 1.04},
                     {0.46, 1.08, 1.02},
                     {0.6, 1, 1}});
    a.scale("body", {{0, 1, 1}, {0.24, 1.05, 0.95}, {0.6, 1, 1}});
    // The jaw shuts at 0.22, just before the head reaches its lowest point at 0.24. The openings
    // at 0.32 and 0.46 are the two chews.
    a.attachment("mouth", {{0, "mouth_open"},
                           {0.22, "mouth"},
                           {0.32, "mouth_open"},
                           {0.4, "mouth"},
                           {0.46, "mouth_open"},
                           {0.52, "mouth"}});
    a.attachment("eyes", {{0, "eyes"}, {0.22, "eyes_shut"}, {0.55, "eyes"}});
    return a;
}

RigAnimation& MonsterKit::waiting() {
    // 1.2 s loop: breathing in place with a look around and a blink.
    auto& a = rig_.animation(prefix_ + "_waiting");
    a.scale("body", {{0, 1, 1}, {0.6, 1.03, 0.97}, {1.2, 1, 1}});
    a.translate("body", {{0, 0, 0}, {0.6, 0, 2}, {1.2, 0, 0}});
    a.rotate("head", {{0, -4}, {0.6, 4}, {1.2, -4}});
    if (arms) {
        a.rotate("armL", {{0, 6}, {0.6, -6}, {1.2, 6}});
        a.rotate("armR", {{0, -6}, {0.6, 6}, {1.2, -6}});
    }
    blink(a, 0.9);
    return a;
}

void MonsterKit::addStars(Rig& rig, double headTop, double size) {
    // As a child of the head, the ring follows every nod and sway while it spins.
    rig.bone("stars", "head", 0, headTop + size * 0.12);
    rig.slot("stars", "stars",
             {{"stars", size * 0.8, size * 0.8, 0, 0, 0,
               [size](PartPainter& p) {
                   const double c = size * 0.4;
                   for (int i = 0; i < 3; ++i) {
                       // The first star is at the top, the others 120 degrees apart. Orbit and
                       // star radius add up to 0.38 size, just inside the half box of 0.4, and the
                       // centred ring turns without wobbling.
                       const double a = -M_PI / 2 + i * 2 * M_PI / 3;
                       p.star(c + std::cos(a) * size * 0.27, c + std::sin(a) * size * 0.27, size * 0.11, 5,
                              tone::gold);
                   }
               }}},
             "");
}

void MonsterKit::addFlash(Rig& rig, const std::string& bone, double x, double y, double size,
                          const UnitColor& c) {
    rig.bone("flash", bone, x, y);
    rig.slot("flash", "flash",
             {{"flash", size, size, 0, 0, 0,
               [size, c](PartPainter& p) {
                   p.glow(size / 2, size / 2, size / 2, c.withAlpha(0.9));
                   p.star(size / 2, size / 2, size * 0.32, 8, c.lighter(0.5), 0.5);
               }}},
             "");
}

void MonsterKit::addAura(Rig& rig, double size) {
    // Hung from the root and not the body, the circle stays on the ground while the body rises.
    rig.bone("aura", "root", 0, -50);
    const double w = size * 1.5;
    rig.slot("aura", "aura",
             {{"aura", w, w * 0.42, 0, 0, 0,
               [w](PartPainter& p) {
                   const double cx = w / 2, cy = w * 0.21, rx = w * 0.47, ry = w * 0.19;
                   p.ellipse(cx, cy, rx, ry);
                   p.solid(tone::magic.withAlpha(0.25));
                   p.outline(w * 0.025, tone::magic.lighter(0.3));
                   p.ellipse(cx, cy, rx * 0.78, ry * 0.78);
                   p.outline(w * 0.012, tone::white.withAlpha(0.8));
                   for (int i = 0; i < 6; ++i) {
                       const double a = i * M_PI / 3;
                       // The factor 0.89 is halfway between the outer ring at 1 and the inner one
                       // at 0.78, so the six stars sit in the gap between them.
                       p.star(cx + std::cos(a) * rx * 0.89, cy + std::sin(a) * ry * 0.89, w * 0.035, 4,
                              tone::white, 0.35);
                   }
               }}},
             "");
}

} // namespace assetgen::units
