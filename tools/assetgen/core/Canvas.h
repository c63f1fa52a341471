#pragma once
// An RGBA drawing surface over cairo: anti-aliased paths, gradient fills, dark outlines,
// soft shading and outlined text. Path calls build the current path; fill/stroke paint it.
#include <cairo.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Rgba.h"

namespace assetgen {

struct Context;

enum class Align { Left, Center, Right };

class Canvas {
public:
    Canvas(int width, int height); ///< transparent
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; } ///< for anything the helpers do not cover

    // Transform and state.
    Canvas& save();
    Canvas& restore();
    Canvas& translate(double x, double y);
    Canvas& rotate(double radians);
    Canvas& scale(double sx, double sy);
    Canvas& clipPath(); ///< clips to the current path (consumes it); undone by restore()

    // Paths. Each shape call starts a new sub-path; newPath() clears.
    Canvas& newPath();
    Canvas& moveTo(double x, double y);
    Canvas& lineTo(double x, double y);
    Canvas& curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    Canvas& quadTo(double cx, double cy, double x, double y);
    Canvas& closePath();
    Canvas& rect(double x, double y, double w, double h);
    Canvas& roundRect(double x, double y, double w, double h, double r);
    Canvas& circle(double cx, double cy, double r);
    Canvas& ellipse(double cx, double cy, double rx, double ry);
    Canvas& arc(double cx, double cy, double r, double from, double to);
    /// A star with `points` tips; rotation 0 puts a tip straight up.
    Canvas& star(double cx, double cy, int points, double outer, double inner, double rotation = 0);
    Canvas& polygon(const std::vector<double>& xy); ///< x0,y0,x1,y1,...

    // Painting. `keep` leaves the path for a following call.
    Canvas& fill(const Paint& paint, bool keep = false);
    Canvas& stroke(const Paint& paint, double width, bool keep = false);
    /// The house style: a dark outline of `width` outside the shape, then the fill.
    Canvas& fillOutlined(const Paint& paint, const Rgba& outline = palette::outline, double width = 3);
    /// Paints the whole surface (inside the clip).
    Canvas& paint(const Paint& paint);

    // Soft shading helpers.
    /// A glossy white highlight across the top of the box, clipped to an ellipse.
    Canvas& gloss(double x, double y, double w, double h, double strength = 0.45);
    /// A soft elliptic shadow (radial fade) centred at (cx, cy).
    Canvas& softShadow(double cx, double cy, double rx, double ry, double alpha = 0.35);
    /// A soft glow ring/blob of colour around (cx, cy).
    Canvas& glow(double cx, double cy, double radius, const Rgba& color);

    // Text in DejaVu Sans Bold. (x, y) is the baseline anchor unless `middle`.
    struct TextStyle {
        double size = 24;
        Paint fill = palette::white;
        Rgba outline = palette::outline;
        double outlineWidth = 3; ///< 0 = none
        Align align = Align::Center;
        bool middle = true;  ///< y is the vertical centre of the capitals
        double maxWidth = 0; ///< shrinks the size to fit when > 0
    };
    Canvas& text(const std::string& utf8, double x, double y, const TextStyle& style);
    double textWidth(const std::string& utf8, double size) const;

    /// Draws another canvas with its top-left at (x, y), scaled and faded.
    Canvas& draw(const Canvas& other, double x, double y, double scale = 1, double alpha = 1);

    /// Straight-alpha RGBA, rows top to bottom.
    std::vector<uint8_t> rgba() const;
    /// Opaque RGB over `background`.
    std::vector<uint8_t> rgb(const Rgba& background = palette::white) const;

    /// Writes under ctx.out (folders made). False on failure (logged).
    bool savePng(const Context& ctx, const std::string& relative) const;
    bool saveJpeg(const Context& ctx, const std::string& relative, int quality = 90) const;
    bool writePng(const std::filesystem::path& path) const;

    cairo_surface_t* surface() const { return surface_; }

private:
    void setSource(const Paint& paint);
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace assetgen
