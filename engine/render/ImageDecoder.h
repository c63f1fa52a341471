#pragma once
// Decodes PNG and JPEG from memory into premultiplied RGBA8 (rows top to bottom).
// Images wider or taller than kMaxSide are refused from their header, before any pixel
// buffer is allocated. The decoding itself sits behind ImageDecoder::Codec, so a host
// can put another decoder (a browser's) in place of libpng and libjpeg.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class ImageDecoder {
public:
    /// The largest width and height accepted (the smallest maximum texture size that
    /// phones' GLES2 drivers commonly offer; every asset is far below it).
    static constexpr int kMaxSide = 4096;

    /// Turns encoded bytes into straight-alpha RGBA8.
    class Codec {
    public:
        virtual ~Codec() = default;
        /// Empty image and `error` set when the bytes are not an image it reads, are
        /// corrupt, or declare a side beyond `maxSide` (checked before allocating).
        virtual Image decode(const uint8_t* data, size_t size, int maxSide, std::string& error) = 0;
    };
    /// Replaces the codec (null restores libpng and libjpeg).
    static void setCodec(std::unique_ptr<Codec> codec);

    /// Premultiplied image; empty (and one log line naming `what`) when the bytes are not
    /// a PNG or JPEG, are corrupt, or are larger than kMaxSide.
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
};

} // namespace eng
