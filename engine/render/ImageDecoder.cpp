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
        p[1] = uint8_t((p[1] * a + 127) / 255);
        p[2] = uint8_t((p[2] * a + 127) / 255);
    }
}

Image ImageDecoder::decodePng(const uint8_t* data, size_t size, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        error = png.message;
        return {};
    }
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.width = int(png.width);
    img.height = int(png.height);
    img.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return {};
    }
    return img;
}

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegSilent(j_common_ptr, int) {}

// Everything libjpeg touches lives outside this function, so the longjmp skips no
// destructor.
bool runJpeg(jpeg_decompress_struct& cinfo, JpegError& err, const uint8_t* data, size_t size,
             std::vector<uint8_t>& rgb, int& w, int& h) {
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilent;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    w = int(cinfo.output_width);
    h = int(cinfo.output_height);
    rgb.resize(size_t(w) * size_t(h) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.output_scanline) * size_t(w) * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

Image ImageDecoder::decodeJpeg(const uint8_t* data, size_t size, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    err.message[0] = 0;
    if (!runJpeg(cinfo, err, data, size, rgb, w, h)) {
        error = err.message;
        return {};
    }
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
        img.pixels[i * 4 + 0] = rgb[i * 3 + 0];
        img.pixels[i * 4 + 1] = rgb[i * 3 + 1];
        img.pixels[i * 4 + 2] = rgb[i * 3 + 2];
        img.pixels[i * 4 + 3] = 255;
    }
    return img;
}

Image ImageDecoder::decode(const uint8_t* data, size_t size, const std::string& what) {
    std::string error;
    Image img;
    if (data && isPng(data, size)) {
        img = decodePng(data, size, error);
    } else if (data && isJpeg(data, size)) {
        img = decodeJpeg(data, size, error);
    } else {
        error = "not a PNG or JPEG";
    }
    if (img.empty()) {
        log("image: cannot decode %s: %s", what.c_str(), error.c_str());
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

std::vector<uint8_t> ImageDecoder::encodePng(int width, int height, const uint8_t* rgba) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&png, nullptr, &bytes, 0, rgba, 0, nullptr)) return {};
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&png, out.data(), &bytes, 0, rgba, 0, nullptr)) return {};
    out.resize(bytes);
    return out;
}

} // namespace eng
