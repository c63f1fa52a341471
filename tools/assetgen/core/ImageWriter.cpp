/*
 * Encodes tightly packed 8-bit pixel rows into image files, PNG through libpng and JPEG through
 * libjpeg. Both writers check the dimensions and buffer size before opening the file, so rejected
 * input leaves an existing file untouched. A scoped handle then closes the file when the writer
 * returns.
 */
#include "core/ImageWriter.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

namespace assetgen {
namespace {
struct File {
    FILE* f;
    explicit File(const std::filesystem::path& p) : f(std::fopen(p.c_str(), "wb")) {
        if (!f) std::fprintf(stderr, "assetgen: cannot write %s\n", p.c_str());
    }
    ~File() {
        if (f) std::fclose(f);
    }
};
} // namespace

bool ImageWriter::writePng(const std::filesystem::path& path, int width, int height,
                           const std::vector<uint8_t>& rgba) {
    // A larger buffer is accepted and its tail ignored. The size_t cast comes first so that the
    // product is not computed in int; a 10 by 4 image needs 160 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
    File file(path);
    if (!file.f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Null when either create call failed; the destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back here, so this has to be set before the encoding calls
    // below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.f);
    // No time or text chunks: the bytes depend on the pixels only.
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba.data() + size_t(y) * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool ImageWriter::writeJpeg(const std::filesystem::path& path, int width, int height,
                            const std::vector<uint8_t>& rgb, int quality) {
    if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * height * 3) return false;
    File file(path);
    if (!file.f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.f);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set first. It also resets the quality and DCT choice, so
    // those follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW; // integer DCT: identical output on every machine
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg wants a non-const row but only reads it when compressing. Each written row
        // advances next_scanline, which ends the loop; at width 10, row 2 starts at byte 60.
        JSAMPROW row = const_cast<uint8_t*>(rgb.data() + size_t(cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace assetgen
