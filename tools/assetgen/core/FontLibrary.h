#pragma once
// The one typeface of the generated art (DejaVu Sans Bold), loaded through FreeType.
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace assetgen {

class FontLibrary {
public:
    /// Path of the typeface file.
    static const char* path();
    /// The FreeType face, or null when the file is missing (logged once).
    static FT_Face face();
    /// The same face for cairo text drawing, or null.
    static cairo_font_face_t* cairoFace();
};

} // namespace assetgen
