/*
 * Holds a colour as plain doubles and derives new ones by value, leaving the source untouched. The
 * shades go through mix(), and no channel is clamped before rgba() packs it. Everything but rgba()
 * is constexpr, so the palette is built at compile time.
 */
#pragma once
// Colours of the character art: straight-alpha RGBA, channels 0..1.
#include <cstdint>

namespace assetgen::units {

struct UnitColor {
    double r = 0, g = 0, b = 0, a = 1;

    // Alpha is a separate argument, and bits above the lower 24 are ignored. 0xff7f9a gives r = 1,
    // g = 127 / 255 and b = 154 / 255.
    static constexpr UnitColor hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    // Blends alpha along with the colour; t outside 0..1 overshoots the two ends.
    constexpr UnitColor mix(const UnitColor& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    // The target takes this colour's own alpha, so only the colour channels move. darker(0.1)
    // leaves 90% of each.
    constexpr UnitColor lighter(double t) const { return mix({1, 1, 1, a}, t); }
    constexpr UnitColor darker(double t) const { return mix({0, 0, 0, a}, t); }
    constexpr UnitColor withAlpha(double alpha) const { return {r, g, b, alpha}; }
    /// "rrggbbaa" as Spine writes slot colours.
    uint32_t rgba() const;
};

/// The shared bright palette of the characters.
namespace tone {
inline constexpr UnitColor outline = UnitColor::hex(0x3a2418);
inline constexpr UnitColor ink = UnitColor::hex(0x2b1a10);
inline constexpr UnitColor white = UnitColor::hex(0xffffff);
inline constexpr UnitColor cream = UnitColor::hex(0xfff4d6);
// The one translucent tone: the colour beneath shows through.
inline constexpr UnitColor cheek = UnitColor::hex(0xff7f9a, 0.55);
inline constexpr UnitColor mouth = UnitColor::hex(0x8a2b2b);
inline constexpr UnitColor tongue = UnitColor::hex(0xff6f7f);
inline constexpr UnitColor gold = UnitColor::hex(0xffc928);
inline constexpr UnitColor goldDark = UnitColor::hex(0xd9901a);
inline constexpr UnitColor gem = UnitColor::hex(0xe8325a);
inline constexpr UnitColor gemBlue = UnitColor::hex(0x3fb8ff);
inline constexpr UnitColor steel = UnitColor::hex(0xb8c4d0);
inline constexpr UnitColor wood = UnitColor::hex(0xb57a45);
inline constexpr UnitColor leaf = UnitColor::hex(0x4fb848);
inline constexpr UnitColor magic = UnitColor::hex(0xb070ff);
inline constexpr UnitColor dirt = UnitColor::hex(0x9a6a3e);
} // namespace tone

} // namespace assetgen::units
