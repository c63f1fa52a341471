#pragma once
// Deterministic PNG and JPEG encoders over libpng and libjpeg.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

class ImageWriter {
public:
    /// Writes 8-bit RGBA (straight alpha), rows top to bottom. False on failure (logged).
    static bool writePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<uint8_t>& rgba);
    /// Writes 8-bit RGB at the given quality (baseline, 4:2:0). False on failure (logged).
    static bool writeJpeg(const std::filesystem::path& path, int width, int height,
                          const std::vector<uint8_t>& rgb, int quality = 90);
};

} // namespace assetgen
