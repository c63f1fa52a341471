/*
 * Wraps a cairo image surface and its context in chainable drawing calls and exports the pixels.
 * Path calls extend the context's current path; fill and stroke load a Paint as the source and use
 * up the path unless told to keep it. Shapes such as gloss, glow and text are built on those same
 * calls, so they share that one path and source. For output, rgba converts the surface to straight
 * alpha, rgb flattens that onto a background, and the save functions pass the result to
 * ImageWriter.
 */
#include "core/Canvas.h"

#include <cmath>
#include <utility>

#include "AssetGen.h"
#include "core/FontLibrary.h"
#include "core/ImageWriter.h"

namespace assetgen {

// Sizes below 1 become 1. The surface is created from the clamped members, so width_ and height_
// must be declared before surface_, and surface_ before cr_.
Canvas::Canvas(int width, int height)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    if (auto* face = FontLibrary::cairoFace()) {
        cairo_set_font_face(cr_, face);
        cairo_font_options_t* options = cairo_font_options_create();
        // Without hinting, glyph shapes and advances grow in proportion to the font size, which
        // text relies on when it shrinks a string to fit.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
    }
}

Canvas::~Canvas() {
    // Both handles are null in a canvas that has been moved from.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

Canvas::Canvas(Canvas&& o) noexcept
    : width_(o.width_), height_(o.height_), surface_(std::exchange(o.surface_, nullptr)),
      cr_(std::exchange(o.cr_, nullptr)) {}

// The swap leaves the old surface with o, whose destructor releases it, and makes self-assignment
// harmless.
Canvas& Canvas::operator=(Canvas&& o) noexcept {
    std::swap(width_, o.width_);
    std::swap(height_, o.height_);
    std::swap(surface_, o.surface_);
    std::swap(cr_, o.cr_);
    return *this;
}

// The comma runs the cairo call, then yields *this for chaining. Saved state covers transform,
// clip, source and font, but not the current path.
Canvas& Canvas::save() { return cairo_save(cr_), *this; }
Canvas& Canvas::restore() { return cairo_restore(cr_), *this; }
Canvas& Canvas::translate(double x, double y) { return cairo_translate(cr_, x, y), *this; }
Canvas& Canvas::rotate(double r) { return cairo_rotate(cr_, r), *this; }
Canvas& Canvas::scale(double sx, double sy) { return cairo_scale(cr_, sx, sy), *this; }
// Uses up the path and can only narrow the existing clip, so put it between save and restore to
// get the full area back.
Canvas& Canvas::clipPath() { return cairo_clip(cr_), *this; }

Canvas& Canvas::newPath() { return cairo_new_path(cr_), *this; }
Canvas& Canvas::moveTo(double x, double y) { return cairo_move_to(cr_, x, y), *this; }
Canvas& Canvas::lineTo(double x, double y) { return cairo_line_to(cr_, x, y), *this; }
Canvas& Canvas::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    return cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3), *this;
}
// Raises the quadratic curve to a cubic, whose control points lie two thirds of the way from each
// end to (cx, cy). From (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
Canvas& Canvas::quadTo(double cx, double cy, double x, double y) {
    double x0 = x, y0 = y;
    if (cairo_has_current_point(cr_)) cairo_get_current_point(cr_, &x0, &y0);
    return curveTo(x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                   y + 2.0 / 3 * (cy - y), x, y);
}
Canvas& Canvas::closePath() { return cairo_close_path(cr_), *this; }
Canvas& Canvas::rect(double x, double y, double w, double h) {
    return cairo_rectangle(cr_, x, y, w, h), *this;
}

Canvas& Canvas::roundRect(double x, double y, double w, double h, double r) {
    // Half the shorter side is the limit, or the corners would overlap: a 40 by 10 box with r = 8
    // gets 5.
    r = std::fmin(r, std::fmin(w, h) / 2);
    // A new sub-path stops cairo from drawing a line from the previous point to the first arc.
    // Between the four arcs that same joining line is wanted, as it forms the straight sides.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr_);
    return *this;
}

Canvas& Canvas::circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr_);
    return *this;
}

Canvas& Canvas::ellipse(double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the context into a lasting error state.
    if (rx <= 0 || ry <= 0) return *this;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    // Restoring before any stroke keeps the line width even: the points are already transformed,
    // but the pen would be stretched by rx and ry.
    cairo_restore(cr_);
    return *this;
}

// Left open, so a stroke draws just the curve. With y pointing down, growing angles run clockwise
// on screen.
Canvas& Canvas::arc(double cx, double cy, double r, double from, double to) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, from, to);
    return *this;
}

Canvas& Canvas::star(double cx, double cy, int points, double outer, double inner, double rotation) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2) ? inner : outer;
        // The first corner points straight up at rotation 0. Outer and inner corners alternate, so
        // 5 points make ten corners 36 degrees apart.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr_, x, y);
        else cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
    return *this;
}

Canvas& Canvas::polygon(const std::vector<double>& xy) {
    cairo_new_sub_path(cr_);
    // Values are read in x, y pairs; a leftover odd value is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0) cairo_move_to(cr_, xy[i], xy[i + 1]);
        else cairo_line_to(cr_, xy[i], xy[i + 1]);
    }
    cairo_close_path(cr_);
    return *this;
}

void Canvas::setSource(const Paint& p) {
    if (p.kind == Paint::Kind::Solid) {
        cairo_set_source_rgba(cr_, p.color.r, p.color.g, p.color.b, p.color.a);
        return;
    }
    cairo_pattern_t* pattern = p.kind == Paint::Kind::Linear
                                   ? cairo_pattern_create_linear(p.x0, p.y0, p.x1, p.y1)
                                   : cairo_pattern_create_radial(p.x0, p.y0, p.r0, p.x1, p.y1, p.r1);
    for (auto& s : p.stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
    // Cairo ties the gradient to the transform in force at this call, so any translate or scale
    // meant for it must come first.
    cairo_set_source(cr_, pattern);
    // The context holds its own reference, so this one is released here.
    cairo_pattern_destroy(pattern);
}

Canvas& Canvas::fill(const Paint& p, bool keep) {
    setSource(p);
    // A kept path stays current, and later shapes are added to it until something uses it up or
    // newPath clears it.
    keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
    return *this;
}

Canvas& Canvas::stroke(const Paint& p, double width, bool keep) {
    setSource(p);
    cairo_set_line_width(cr_, width);
    keep ? cairo_stroke_preserve(cr_) : cairo_stroke(cr_);
    return *this;
}

// The stroke keeps the path because the fill needs it again. Under a translucent fill the inner
// half of the outline shows through.
Canvas& Canvas::fillOutlined(const Paint& p, const Rgba& outline, double width) {
    // A stroke twice as wide, then the fill over its inner half: the outline lies outside.
    if (width > 0) stroke(outline, width * 2, true);
    return fill(p);
}

Canvas& Canvas::paint(const Paint& p) {
    setSource(p);
    cairo_paint(cr_);
    return *this;
}

Canvas& Canvas::gloss(double x, double y, double w, double h, double strength) {
    save();
    // The gradient spans exactly the ellipse's height: in a 100 by 50 box at the origin, both run
    // from y = 4 to y = 24.
    ellipse(x + w / 2, y + h * 0.28, w * 0.42, h * 0.2);
    fill(
        Paint::vertical(y + h * 0.08, y + h * 0.48, palette::white.alpha(strength), palette::white.alpha(0)));
    return restore();
}

Canvas& Canvas::softShadow(double cx, double cy, double rx, double ry, double alpha) {
    save();
    translate(cx, cy);
    // Squashes the circle and its gradient together, so the shadow fades evenly to its rim;
    // ellipse would undo its scale before the fill. With rx = 40 and ry = 10 the vertical scale is
    // 0.25. rx is a divisor and must not be zero.
    scale(1, ry / rx);
    circle(0, 0, rx);
    fill(
        Paint::radial(0, 0, 0, 0, 0, rx,
                      {{0, Rgba{0, 0, 0, alpha}}, {0.6, Rgba{0, 0, 0, alpha * 0.6}}, {1, Rgba{0, 0, 0, 0}}}));
    return restore();
}

Canvas& Canvas::glow(double cx, double cy, double radius, const Rgba& c) {
    circle(cx, cy, radius);
    // The last stop is fully transparent at the rim, so the circle shows no hard edge.
    return fill(
        Paint::radial(cx, cy, 0, cx, cy, radius, {{0, c}, {0.45, c.alpha(c.a * 0.5)}, {1, c.alpha(0)}}));
}

double Canvas::textWidth(const std::string& utf8, double size) const {
    cairo_save(cr_);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    cairo_restore(cr_);
    // The advance, not the inked width, so side bearings and trailing spaces count.
    return ext.x_advance;
}

Canvas& Canvas::text(const std::string& utf8, double x, double y, const TextStyle& s) {
    double size = s.size;
    if (s.maxWidth > 0) {
        double w = textWidth(utf8, size) + s.outlineWidth * 2;
        // The outline counts towards the width: 125 against a limit of 100 takes size 20 down to
        // 16.
        if (w > s.maxWidth) size *= s.maxWidth / w;
    }
    cairo_save(cr_);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    // Measured again because the size may have shrunk, and alignment needs the final advance.
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    double left = s.align == Align::Left    ? x
                  : s.align == Align::Right ? x - ext.x_advance
                                            : x - ext.x_advance / 2;
    // Capital height of DejaVu Sans Bold is 0.729 em.
    double base = s.middle ? y + size * 0.729 / 2 : y;
    // Clears any leftover path, which would otherwise be painted along with the glyphs. The text
    // goes in as outlines so that it can be both stroked and filled.
    cairo_new_path(cr_);
    cairo_move_to(cr_, left, base);
    cairo_text_path(cr_, utf8.c_str());
    Paint fillPaint = s.fill;
    if (s.outlineWidth > 0) fillOutlined(fillPaint, s.outline, s.outlineWidth);
    else fill(fillPaint);
    cairo_restore(cr_);
    return *this;
}

Canvas& Canvas::draw(const Canvas& other, double x, double y, double sc, double alpha) {
    cairo_surface_flush(other.surface_);
    cairo_save(cr_);
    // Translating before scaling keeps x and y in this canvas's units, with sc affecting just the
    // image. The source is set afterwards so that it follows both.
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, sc, sc);
    cairo_set_source_surface(cr_, other.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    return *this;
}

std::vector<uint8_t> Canvas::rgba() const {
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface_);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> out(size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        // Rows are stride bytes apart, which may exceed width * 4. Each pixel is a native-endian
        // 32-bit value, so the shifts below work in either byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* o = out.data() + size_t(y) * width_ * 4;
        for (int x = 0; x < width_; ++x, o += 4) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // Cairo stores premultiplied ARGB; un-premultiply with rounding.
            auto un = [a](uint32_t c) { return a ? uint8_t((c * 255 + a / 2) / a) : uint8_t(0); };
            // A stored red of 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 gives
            // black, as there is nothing to divide by.
            o[0] = un((p >> 16) & 0xff);
            o[1] = un((p >> 8) & 0xff);
            o[2] = un(p & 0xff);
            o[3] = uint8_t(a);
        }
    }
    return out;
}

std::vector<uint8_t> Canvas::rgb(const Rgba& bg) const {
    auto px = rgba();
    std::vector<uint8_t> out(size_t(width_) * height_ * 3);
    for (size_t i = 0, n = size_t(width_) * height_; i < n; ++i) {
        // Background channels run from 0 to 1 and are scaled to 255 here. A channel of 200 at
        // alpha 128 over white comes to about 100.4 + 127, stored as 227.
        double a = px[i * 4 + 3] / 255.0;
        out[i * 3 + 0] = uint8_t(std::lround(px[i * 4 + 0] * a + bg.r * 255 * (1 - a)));
        out[i * 3 + 1] = uint8_t(std::lround(px[i * 4 + 1] * a + bg.g * 255 * (1 - a)));
        out[i * 3 + 2] = uint8_t(std::lround(px[i * 4 + 2] * a + bg.b * 255 * (1 - a)));
    }
    return out;
}

bool Canvas::writePng(const std::filesystem::path& path) const {
    return ImageWriter::writePng(path, width_, height_, rgba());
}

bool Canvas::savePng(const Context& ctx, const std::string& relative) const {
    return writePng(prepare(ctx, relative));
}

// JPEG has no alpha channel, so the pixels are flattened onto rgb's default background first.
bool Canvas::saveJpeg(const Context& ctx, const std::string& relative, int quality) const {
    return ImageWriter::writeJpeg(prepare(ctx, relative), width_, height_, rgb(), quality);
}

} // namespace assetgen
