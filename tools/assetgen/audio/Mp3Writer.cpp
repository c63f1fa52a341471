/*
 * Turns two float channels into one MP3 file through LAME. The encoder is configured first, the
 * samples are then fed to it in chunks and flushed, and the finished stream is held in memory so
 * its first frame can be replaced before anything reaches the disk. Encoder and file errors
 * surface as exceptions, and the encoder handle is released on each of those paths.
 */
#include "audio/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr int kChunk = 4096;

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

// Settings must be complete before lame_init_params, which applies them. Input and output rate are
// equal, so LAME does not resample.
Lame makeEncoder(int rate, int kbps) {
    Lame lame(lame_init());
    if (!lame) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(lame.get(), rate);
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame parameters rejected");
    return lame;
}

std::vector<unsigned char> encode(lame_global_flags* lame, const std::vector<float>& left,
                                  const std::vector<float>& right) {
    std::vector<unsigned char> mp3;
    // LAME's worst case for a chunk, 1.25 * samples + 7200 bytes: 12320 for 4096 samples. Raising
    // kChunk enlarges it too.
    std::vector<unsigned char> buffer(static_cast<size_t>(1.25 * kChunk + 7200));
    std::vector<float> l(kChunk), r(kChunk);
    for (size_t at = 0; at < left.size(); at += kChunk) {
        // The last chunk is usually shorter; only n samples are passed on, so leftovers in l and r
        // from the previous chunk are ignored.
        const size_t n = std::min<size_t>(kChunk, left.size() - at);
        for (size_t i = 0; i < n; ++i) {
            l[i] = std::clamp(left[at + i], -1.0f, 1.0f);
            r[i] = std::clamp(right[at + i], -1.0f, 1.0f);
        }
        const int bytes = lame_encode_buffer_ieee_float(lame, l.data(), r.data(), static_cast<int>(n),
                                                        buffer.data(), static_cast<int>(buffer.size()));
        if (bytes < 0) throw std::runtime_error("lame encoding failed");
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    // LAME holds back samples until a frame is full; without the flush the end of the sound would
    // be missing.
    const int bytes = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (bytes < 0) throw std::runtime_error("lame flush failed");
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    return mp3;
}

} // namespace

void Mp3Writer::write(const std::filesystem::path& path, const std::vector<float>& left,
                      const std::vector<float>& right, int rate, int kbps) {
    if (left.size() != right.size()) throw std::runtime_error("channel lengths differ");
    Lame lame = makeEncoder(rate, kbps);
    std::vector<unsigned char> mp3 = encode(lame.get(), left, right);
    // The first frame was reserved for the Info tag; fill it in now that the totals are known.
    std::vector<unsigned char> tag(8192);
    const size_t tagBytes = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // The tag replaces bytes already in the stream, so the size check keeps the copy inside it. A
    // size of zero means there is no tag and the stream stays as it is.
    if (tagBytes > 0 && tagBytes <= mp3.size())
        std::copy(tag.begin(), tag.begin() + static_cast<long>(tagBytes), mp3.begin());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
    if (!out) throw std::runtime_error("write failed: " + path.string());
}

} // namespace assetgen
