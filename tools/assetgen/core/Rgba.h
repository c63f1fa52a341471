#pragma once
// Colours and gradient paints shared by all generator modules.
#include <cstdint>
#include <vector>

namespace assetgen {

/// A colour with straight alpha, channels 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    /// From 0xRRGGBB.
    static constexpr Rgba hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    /// Mixes towards `other` by t (0 = this, 1 = other).
    Rgba mix(const Rgba& other, double t) const;
    Rgba lighter(double t) const; ///< towards white
    Rgba darker(double t) const;  ///< towards black
    Rgba alpha(double alpha) const { return {r, g, b, alpha}; }
};

/// One colour stop of a gradient.
struct Stop {
    double at;
    Rgba color;
};

/// A fill source: solid colour, linear or radial gradient.
struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Rgba color;
    double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
    std::vector<Stop> stops;

    Paint() = default;
    Paint(const Rgba& c) : color(c) {} // NOLINT: a colour is a paint
    static Paint linear(double x0, double y0, double x1, double y1, std::vector<Stop> stops);
    /// Top-to-bottom gradient between two colours.
    static Paint vertical(double top, double bottom, const Rgba& a, const Rgba& b);
    static Paint radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                        std::vector<Stop> stops);
    /// Soft body shading for a shape in the box (x, y, w, h): lit from the upper left.
    static Paint body(const Rgba& base, double x, double y, double w, double h);
};

/// The shared palette: one coherent bright set used by every module.
namespace palette {
inline constexpr Rgba outline = Rgba::hex(0x3a2418); // warm dark brown outline
inline constexpr Rgba ink = Rgba::hex(0x2b1a10);
inline constexpr Rgba white = Rgba::hex(0xffffff);
inline constexpr Rgba cream = Rgba::hex(0xfff4d6);
inline constexpr Rgba wood = Rgba::hex(0xc98a4b);
inline constexpr Rgba woodDark = Rgba::hex(0x8a5a2b);
inline constexpr Rgba grass = Rgba::hex(0x7ccf4a);
inline constexpr Rgba leaf = Rgba::hex(0x3f9f3a);
inline constexpr Rgba sky = Rgba::hex(0x7fd3f7);
inline constexpr Rgba water = Rgba::hex(0x3fa9e0);
inline constexpr Rgba gold = Rgba::hex(0xffc928);
inline constexpr Rgba orange = Rgba::hex(0xff9a2a);
inline constexpr Rgba red = Rgba::hex(0xf0483e);
inline constexpr Rgba pink = Rgba::hex(0xff8fb5);
inline constexpr Rgba purple = Rgba::hex(0x9a6be0);
inline constexpr Rgba blue = Rgba::hex(0x3d8bf0);
inline constexpr Rgba green = Rgba::hex(0x52c234);
inline constexpr Rgba stone = Rgba::hex(0x9aa3ad);
inline constexpr Rgba ice = Rgba::hex(0xbfefff);
} // namespace palette

} // namespace assetgen
