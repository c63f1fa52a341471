#pragma once
// Images carried inside property lists: base64 text of a gzip- (or zlib-) compressed
// PNG, as particle files embed their texture.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"

namespace eng {

class EmbeddedImage {
public:
    /// Skips whitespace and other non-alphabet bytes; stops at '='.
    static std::vector<uint8_t> base64Decode(const std::string& text);
    static std::string base64Encode(const std::vector<uint8_t>& bytes);
    /// What an image of the largest size the decoder accepts can take as a file (stored
    /// uncompressed, with room for its headers): inflated data beyond it is refused.
    static constexpr size_t kMaxInflatedBytes =
        size_t(ImageDecoder::kMaxSide) * size_t(ImageDecoder::kMaxSide) * 4 + (size_t(1) << 20);
    /// gzip or zlib data inflated; raw bytes are returned unchanged when they are
    /// neither. Empty on corrupt data and as soon as the output passes `maxBytes` (with
    /// `tooLarge` set), so a small compressed bomb costs no more than that.
    static std::vector<uint8_t> inflate(const std::vector<uint8_t>& bytes,
                                        size_t maxBytes = kMaxInflatedBytes, bool* tooLarge = nullptr);
    static std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes);
    /// base64 -> inflate -> PNG/JPEG decode; empty image (log line) on failure.
    static Image decode(const std::string& base64, const std::string& what);
};

} // namespace eng
