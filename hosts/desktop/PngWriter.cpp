/*
 * Checks an image and encodes it as an 8-bit RGBA PNG. writePng() owns the file and the row table,
 * and encodeRows() confines the libpng calls that may jump.
 */
#include "hosts/desktop/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"

namespace host {
namespace {
/// libpng reports errors by longjmp, so this frame holds nothing with a destructor.
bool encodeRows(FILE* f, int width, int height, png_const_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Changed after setjmp, so without volatile its value would be indeterminate after a longjmp.
    volatile bool ok = false;
    // A libpng error in the block returns here with a nonzero value, skips the block and goes on
    // to the clean-up with `ok` still false.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_rows(png, const_cast<png_bytepp>(rows), png_uint_32(height));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}
} // namespace

bool writePng(const std::string& path, const eng::Image& image) {
    // Four bytes per pixel: 480x720 needs 1382400. Widening before multiplying keeps the product
    // out of int range limits.
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        eng::log("screenshot: no pixels to write to %s", path.c_str());
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        eng::log("screenshot: cannot write %s", path.c_str());
        return false;
    }
    std::vector<png_const_bytep> rows(size_t(image.height));
    // The rows point into the image without copying it; at width 480, row 2 starts at byte 3840.
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = &image.pixels[size_t(y) * size_t(image.width) * 4];
    bool ok = encodeRows(f, image.width, image.height, rows.data());
    std::fclose(f);
    if (!ok) eng::log("screenshot: libpng failed writing %s", path.c_str());
    return ok;
}

} // namespace host
