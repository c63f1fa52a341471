#pragma once
// Decodes PNG and JPEG from memory into premultiplied RGBA8 (rows top to bottom).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class ImageDecoder {
public:
    /// PNG or JPEG by signature; empty image (and one log line naming `what`) when the
    /// bytes are neither or are corrupt.
    static Image decode(const uint8_t* data, size_t size, const std::string& what = "image");
    static Image decode(const std::vector<uint8_t>& bytes, const std::string& what = "image") {
        return decode(bytes.data(), bytes.size(), what);
    }
    /// Reads `name` through FileUtils and decodes it; empty with one log line on failure.
    static Image decodeFile(const std::string& name);

    static bool isPng(const uint8_t* data, size_t size);
    static bool isJpeg(const uint8_t* data, size_t size);
    /// Multiplies r, g, b by a in place.
    static void premultiply(Image& image);

    /// Straight-alpha RGBA8 to PNG bytes (tests write fixtures with it). Empty on failure.
    static std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgba);

private:
    static Image decodePng(const uint8_t* data, size_t size, std::string& error);
    static Image decodeJpeg(const uint8_t* data, size_t size, std::string& error);
};

} // namespace eng
