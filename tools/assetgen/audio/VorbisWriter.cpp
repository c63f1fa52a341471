/*
 * Encodes mono samples to Vorbis packets and writes them out as Ogg pages. write sets up an
 * Encoder, sends the headers, then submits the samples block by block; after each block
 * drainPackets moves finished packets into the stream and writePages stores the pages that are
 * full. The library states build on one another, so they are set up in a fixed order, and the
 * headers must enter the stream before any audio.
 */
#include "audio/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr float kQuality = 0.3f; // about 80 kbit/s at 44.1 kHz: plenty for short effects
constexpr int kBlock = 1024;

struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Tells the destructor whether stream, block and dsp were set up; if choosing the encoder mode
    // fails, only comment and info need clearing.
    bool started = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (started) {
            // Reverse order of set-up, because block depends on dsp and dsp on info.
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void writePages(ogg_stream_state& stream, std::ofstream& out, bool flush) {
    ogg_page page;
    // Pageout yields a page once enough data has gathered, while flush also forces out a partly
    // filled one.
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

void drainPackets(Encoder& e, std::ofstream& out) {
    // One submitted buffer can complete no block or several, so this loops until the library wants
    // more input.
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        // No packet is taken here: the bitrate manager receives the block and hands the packets
        // out below.
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            writePages(e.stream, out, false);
        }
    }
}

void writeHeaders(Encoder& e, std::ofstream& out) {
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    writePages(e.stream, out, true); // audio starts on a fresh page, as decoders expect
}

} // namespace

void VorbisWriter::write(const std::filesystem::path& path, const std::vector<float>& samples, int rate,
                         int serial) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, rate, kQuality) != 0)
        throw std::runtime_error("vorbis set-up failed");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, serial);
    e.started = true;
    writeHeaders(e, out);
    for (size_t at = 0; at < samples.size(); at += kBlock) {
        // The last block may be shorter: 2500 samples go in as 1024, 1024 and 452.
        const size_t n = std::min<size_t>(kBlock, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drainPackets(e, out);
    }
    // Submitting zero samples marks the end of the stream. The drain after it collects the
    // remaining audio, and the flush writes the last, partly filled page.
    vorbis_analysis_wrote(&e.dsp, 0);
    drainPackets(e, out);
    writePages(e.stream, out, true);
    // A failed stream stays failed, so one test covers the writes before it.
    if (!out) throw std::runtime_error("write failed: " + path.string());
}

} // namespace assetgen
