#pragma once
// OGG Vorbis files with fixed encoder settings and a fixed stream serial number, so the
// same samples always give the same bytes.
#include <filesystem>
#include <vector>

namespace assetgen {

class VorbisWriter {
public:
    /// Mono samples in [-1, 1] at `rate`. Throws on an encoder or file error.
    static void write(const std::filesystem::path& path, const std::vector<float>& samples, int rate,
                      int serial);
};

} // namespace assetgen
