/*
 * Lays out many poses on one sheet to be looked over by eye. writePreview() shows one rig over
 * time, a row for the setup pose and one per animation; writeGallery() shows many rigs at one
 * time, a cell each. Both move the origin into a cell, flip y up and let RigPoser draw.
 */
#include "units/UnitsPreview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "units/RigPoser.h"

namespace assetgen::units {

void writePreview(const Rig& rig, const std::filesystem::path& file, double zoom, int columns, int maxRows) {
    RigPoser poser(rig);
    double x0, y0, x1, y1;
    poser.bounds(x0, y0, x1, y1);
    // Cells are sized by the setup pose alone; the factor 1.5 and 20 pixels leave room for
    // movement.
    const int cell = static_cast<int>(std::ceil(std::max(x1 - x0, y1 - y0) * zoom * 1.5)) + 20;
    // Row 0 is the setup pose, so row n shows animation n - 1; maxRows cuts off the rest.
    const int rows = std::min<int>(static_cast<int>(rig.animations().size()) + 1, maxRows);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell * columns + 160, cell * rows);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.55, 0.72, 0.5);
    cairo_paint(cr);
    for (int row = 0; row < rows; ++row) {
        const RigAnimation* anim = row ? &rig.animations()[row - 1] : nullptr;
        const double d = anim ? anim->duration() : 0;
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 4, row * cell + 14);
        cairo_show_text(cr, anim ? anim->name().c_str() : "setup");
        for (int c = 0; c < columns; ++c) {
            // Stops one step short of the end, where a loop would repeat its first pose: 2 seconds
            // in 8 columns gives 0, 0.25 up to 1.75.
            const double t = d * c / columns;
            poser.pose(anim, t);
            cairo_save(cr);
            cairo_translate(cr, 160 + c * cell + cell / 2.0, row * cell + cell * 0.7);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_move_to(cr, -cell * 0.4, 0);
            cairo_line_to(cr, cell * 0.4, 0);
            cairo_stroke(cr);
            // Scaled only after the ground line, which is measured in pixels.
            cairo_scale(cr, zoom, -zoom);
            poser.draw(cr);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
}

void writeGallery(const std::vector<Rig>& rigs, const std::vector<std::string>& animations, double t,
                  const std::filesystem::path& file, double zoom, int columns) {
    const int cell = static_cast<int>(130 * zoom);
    // Rounds up so that a part-filled last row gets its space: 20 rigs in 6 columns need 25 / 6 =
    // 4 rows.
    const int rows = (static_cast<int>(rigs.size()) + columns - 1) / columns;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell * columns, cell * rows);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.55, 0.72, 0.5);
    cairo_paint(cr);
    for (size_t i = 0; i < rigs.size(); ++i) {
        RigPoser poser(rigs[i]);
        // Rigs beyond the end of the animation list show their setup pose, so an empty list means
        // setup for all.
        poser.pose(i < animations.size() ? rigs[i].findAnimation(animations[i]) : nullptr, t);
        cairo_save(cr);
        cairo_translate(cr, (i % columns) * cell + cell / 2.0, (i / columns) * cell + cell * 0.55);
        cairo_scale(cr, zoom, -zoom);
        poser.draw(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
}

} // namespace assetgen::units
