/*
 * Opens one font face on the first request and hands the same FreeType and cairo handles to later
 * callers. Both accessors share a function-local static, so a failed load is not retried and both
 * handles stay null.
 */
#include "core/FontLibrary.h"

#include <cairo-ft.h>
#include <cstdio>

namespace assetgen {
namespace {
// The cairo face keeps using the FT_Face, so the two must live equally long; neither is released
// here.
struct Loaded {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairo = nullptr;
    Loaded() {
        if (FT_Init_FreeType(&library) != 0) return;
        if (FT_New_Face(library, FontLibrary::path(), 0, &face) != 0) {
            std::fprintf(stderr, "assetgen: cannot open font %s\n", FontLibrary::path());
            face = nullptr;
            return;
        }
        // Outlines only, no hinting: glyph shapes do not depend on any system setting.
        cairo = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    }
};
Loaded& loaded() {
    static Loaded instance;
    return instance;
}
} // namespace

const char* FontLibrary::path() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }
FT_Face FontLibrary::face() { return loaded().face; }
cairo_font_face_t* FontLibrary::cairoFace() { return loaded().cairo; }

} // namespace assetgen
