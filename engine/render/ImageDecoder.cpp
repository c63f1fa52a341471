/*
 * Turns PNG and JPEG bytes into premultiplied RGBA8, and RGBA8 back into PNG. Decoding goes to the
 * installed codec or, without one, to LibraryCodec, which picks libpng or libjpeg by signature.
 * ImageDecoder::decode then checks the result, logs a failure and premultiplies, so codecs must
 * return straight alpha: a second multiplication would darken translucent pixels. The codec is
 * shared static state without a lock, so setCodec must not run while another thread decodes.
 */
#include "engine/render/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

bool ImageDecoder::isPng(const uint8_t* data, size_t size) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first, so input shorter than the signature is not read past its end.
    return size >= 8 && std::memcmp(data, sig, 8) == 0;
}

bool ImageDecoder::isJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

void ImageDecoder::premultiply(Image& image) {
    uint8_t* p = image.pixels.data();
    size_t n = image.pixels.size() / 4;
    for (size_t i = 0; i < n; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 255) continue;
        // Rounded division by 255 keeps premultiplied 255-alpha pixels exact.
        p[0] = uint8_t((p[0] * a + 127) / 255);
        // With g = 200 and a = 128, (25600 + 127) / 255 gives 100.
        p[1] = uint8_t((p[1] * a + 127) / 255);
        p[2] = uint8_t((p[2] * a + 127) / 255);
    }
}

namespace {

std::string tooLarge(unsigned long w, unsigned long h, int maxSide) {
    char text[96];
    std::snprintf(text, sizeof text, "%lux%lu is larger than the %dx%d limit", w, h, maxSide, maxSide);
    return text;
}

Image decodePng(const uint8_t* data, size_t size, int maxSide, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        error = png.message;
        return {};
    }
    // Only the header has been read here. With a maxSide of 4096 the buffer below is at most 4096
    // * 4096 * 4 bytes, 64 MiB.
    if (png.width > png_uint_32(maxSide) || png.height > png_uint_32(maxSide)) {
        error = tooLarge(png.width, png.height, maxSide);
        png_image_free(&png);
        return {};
    }
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.width = int(png.width);
    img.height = int(png.height);
    img.pixels.resize(PNG_IMAGE_SIZE(png));
    // Row stride 0 means packed rows, top row first. On success libpng releases its own state, so
    // the return below needs no png_image_free.
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return {};
    }
    return img;
}

// mgr must stay the first member: libjpeg holds a pointer to it, and jpegErrorExit casts that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return, and its default one exits the process. The
// text is formatted before the jump because runJpeg destroys cinfo on landing.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Drops warnings and trace messages, after which libjpeg carries on decoding.
void jpegSilent(j_common_ptr, int) {}

// libjpeg's own working memory (a progressive image keeps every coefficient) stays
// within what an image of the largest accepted size needs.
constexpr long kJpegWorkingMemory = 256L << 20;

// Everything libjpeg touches lives outside this function, so the longjmp skips no
// destructor. Writes RGBA rows into `out` once the header has passed the size check.
bool runJpeg(jpeg_decompress_struct& cinfo, JpegError& err, const uint8_t* data, size_t size, int maxSide,
             Image& out, std::vector<uint8_t>& row) {
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilent;
    // setjmp returns 0 when armed and 1 when jpegErrorExit jumps back. It has to come before
    // jpeg_create_decompress, which can already fail, and the libjpeg calls stay in this function
    // because the jump needs its frame still active.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegWorkingMemory;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > JDIMENSION(maxSide) || cinfo.image_height > JDIMENSION(maxSide)) {
        std::snprintf(err.message, sizeof err.message, "%s",
                      tooLarge(cinfo.image_width, cinfo.image_height, maxSide).c_str());
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
#ifdef JCS_EXTENSIONS
    cinfo.out_color_space = JCS_EXT_RGBA; // libjpeg-turbo writes the opaque alpha itself
    (void)row;
#else
    cinfo.out_color_space = JCS_RGB;
#endif
    jpeg_start_decompress(&cinfo);
    // The output size is read after jpeg_start_decompress, which settles it.
    const size_t w = cinfo.output_width, h = cinfo.output_height;
    out.width = int(w);
    out.height = int(h);
    out.pixels.resize(w * h * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, since jpeg_read_scanlines advances output_scanline. For w = 100,
        // scanline 2 starts at byte 800.
        uint8_t* dst = out.pixels.data() + size_t(cinfo.output_scanline) * w * 4;
#ifdef JCS_EXTENSIONS
        JSAMPROW rows[1] = {dst};
        jpeg_read_scanlines(&cinfo, rows, 1);
#else
        row.resize(w * 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        // Widens 3 bytes per pixel to 4: pixel 2 moves from bytes 6-8 to bytes 8-10, and its alpha
        // goes to byte 11.
        for (size_t x = 0; x < w; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
#endif
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Owns everything that must outlive a jump out of libjpeg. On failure a partly filled img is
// dropped and only the message is passed on.
Image decodeJpeg(const uint8_t* data, size_t size, int maxSide, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    Image img;
    std::vector<uint8_t> row;
    err.message[0] = 0;
    if (!runJpeg(cinfo, err, data, size, maxSide, img, row)) {
        error = err.message;
        return {};
    }
    return img;
}

// libpng and libjpeg, chosen by the file's signature.
class LibraryCodec : public ImageDecoder::Codec {
public:
    Image decode(const uint8_t* data, size_t size, int maxSide, std::string& error) override {
        if (data && ImageDecoder::isPng(data, size)) return decodePng(data, size, maxSide, error);
        if (data && ImageDecoder::isJpeg(data, size)) return decodeJpeg(data, size, maxSide, error);
        error = "not a PNG or JPEG";
        return {};
    }
};

// Holds null until setCodec installs a codec. The holder is never deleted, so it can still be used
// while static objects are destroyed.
std::unique_ptr<ImageDecoder::Codec>& codec() {
    static auto* installed = new std::unique_ptr<ImageDecoder::Codec>();
    return *installed;
}

} // namespace

void ImageDecoder::setCodec(std::unique_ptr<Codec> replacement) { codec() = std::move(replacement); }

Image ImageDecoder::decode(const uint8_t* data, size_t size, const std::string& what) {
    std::string error;
    Image img;
    if (codec()) {
        img = codec()->decode(data, size, kMaxSide, error);
    } else {
        LibraryCodec libraries;
        img = libraries.decode(data, size, kMaxSide, error);
    }
    // Applies to a replacement codec too, which might ignore maxSide or return too few pixels: a
    // 10x10 image must bring at least 400 bytes.
    if (!img.empty() && (img.width > kMaxSide || img.height > kMaxSide ||
                         img.pixels.size() < size_t(img.width) * size_t(img.height) * 4)) {
        error = tooLarge(unsigned(img.width), unsigned(img.height), kMaxSide);
        img = {};
    }
    if (img.empty()) {
        log("image: cannot decode %s: %s", what.c_str(), error.empty() ? "no image" : error.c_str());
        return {};
    }
    premultiply(img);
    return img;
}

Image ImageDecoder::decodeFile(const std::string& name) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name);
    if (bytes.empty()) return {}; // FileUtils has logged the missing file
    return decode(bytes, name);
}

// `rgba` must hold width * height * 4 bytes in packed rows, top row first.
std::vector<uint8_t> ImageDecoder::encodePng(int width, int height, const uint8_t* rgba) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    // With a null buffer libpng only measures, leaving the needed size in `bytes`; the second call
    // writes into a buffer of that size.
    if (!png_image_write_to_memory(&png, nullptr, &bytes, 0, rgba, 0, nullptr)) return {};
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&png, out.data(), &bytes, 0, rgba, 0, nullptr)) return {};
    out.resize(bytes);
    return out;
}

} // namespace eng
