#pragma once
// MP3 files through LAME at a fixed bitrate (CBR) and quality, with no ID3 tag; the
// Info frame carries the encoder delay and padding so players can loop without a gap.
#include <filesystem>
#include <vector>

namespace assetgen {

class Mp3Writer {
public:
    /// Stereo samples in [-1, 1] at `rate`. Throws on an encoder or file error.
    static void write(const std::filesystem::path& path, const std::vector<float>& left,
                      const std::vector<float>& right, int rate, int kbps);
};

} // namespace assetgen
