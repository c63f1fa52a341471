/*
 * Draws eight white 64 x 64 sprites and prepares each for embedding in a property list. The
 * constructor does all the work in one pass: it draws a sprite, saves it as a PNG, reads that file
 * back, gzips the bytes and stores them as base64. Reading the saved file back keeps the embedded
 * copy identical to the one on disk. After that embedded() only looks entries up, so the table
 * does not change once construction ends.
 */
#include "particles/ParticleTextures.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "AssetGen.h"
#include "core/Canvas.h"

namespace assetgen {
namespace {

// The drawing functions use literal coordinates around the centre (32, 32), so changing this alone
// would not rescale the sprites.
constexpr int kSize = 64;
const Rgba kWhite = palette::white;

// core is a fraction of r: alpha falls from 1 to 0.85 at core * r, then to 0 at the rim, which
// avoids a hard edge. circle() uses 0.25 * 31, so its bright core is about 8 pixels in radius.
Paint softDisc(double cx, double cy, double r, double core) {
    return Paint::radial(cx, cy, 0, cx, cy, r,
                         {{0, kWhite}, {core, kWhite.alpha(0.85)}, {1, kWhite.alpha(0)}});
}

Canvas circle() {
    Canvas c(kSize, kSize);
    c.circle(32, 32, 31).fill(softDisc(32, 32, 31, 0.25));
    return c;
}

Canvas star() {
    Canvas c(kSize, kSize);
    // A faint halo goes down first, so the solid star stays crisp on top of it.
    c.circle(32, 32, 30)
        .fill(Paint::radial(32, 32, 0, 32, 32, 30, {{0, kWhite.alpha(0.5)}, {1, kWhite.alpha(0)}}));
    c.star(32, 33, 5, 27, 11).fill(kWhite);
    return c;
}

Canvas ring() {
    Canvas c(kSize, kSize);
    // The gradient spans radii 18 to 31, so the stop at 0.45 lies at 18 + 0.45 * 13 = 24 pixels
    // and the one at 0.6 at about 26. That is the bright band; it fades to both sides.
    c.circle(32, 32, 30)
        .fill(Paint::radial(
            32, 32, 18, 32, 32, 31,
            {{0, kWhite.alpha(0)}, {0.45, kWhite}, {0.6, kWhite.alpha(0.9)}, {1, kWhite.alpha(0)}}));
    return c;
}

// A streak along x: sparks look fast when rotated into their flight.
Canvas spark() {
    Canvas c(kSize, kSize);
    // The gradient is round with radius 30 but the ellipse is only 5 high, so the streak fades
    // along its length and hardly at all across it.
    c.ellipse(32, 32, 30, 5)
        .fill(Paint::radial(32, 32, 0, 32, 32, 30,
                            {{0, kWhite}, {0.5, kWhite.alpha(0.7)}, {1, kWhite.alpha(0)}}));
    c.ellipse(32, 32, 12, 3).fill(kWhite);
    return c;
}

// A lumpy puff: several soft discs.
Canvas smoke() {
    Canvas c(kSize, kSize);
    // Each row is centre x, centre y and radius. The discs stay within 8..57, clear of the canvas
    // edges, and their overlaps make the middle denser.
    const double lumps[][3] = {{32, 34, 22}, {22, 28, 14}, {42, 27, 15}, {27, 42, 13}, {41, 41, 13}};
    for (const auto& l : lumps) c.circle(l[0], l[1], l[2]).fill(softDisc(l[0], l[1], l[2], 0.3));
    return c;
}

// An ice splinter: a long faceted diamond with a bright edge.
Canvas shard() {
    Canvas c(kSize, kSize);
    c.polygon({32, 3, 42, 26, 34, 61, 22, 30}).fill(kWhite.alpha(0.85));
    // The brighter facet covers the upper right part, and the outline comes last so that neither
    // fill hides it.
    c.polygon({32, 3, 42, 26, 32, 30}).fill(kWhite);
    c.polygon({32, 3, 42, 26, 34, 61, 22, 30}).closePath().stroke(kWhite, 1.5);
    return c;
}

Canvas bubble() {
    Canvas c(kSize, kSize);
    // Alpha rises from 0.15 in the middle to 0.6 at radius 10 + 0.8 * 17 = 23.6, where the rim
    // stroke below takes over, so the bubble looks hollow.
    c.circle(32, 32, 26)
        .fill(Paint::radial(32, 32, 10, 32, 32, 27,
                            {{0, kWhite.alpha(0.15)}, {0.8, kWhite.alpha(0.6)}, {1, kWhite.alpha(0)}}));
    c.circle(32, 32, 25).stroke(kWhite, 3);
    c.ellipse(24, 23, 7, 5).fill(kWhite);
    return c;
}

// A teardrop flame, rounded at the bottom and pointed upwards.
Canvas flame() {
    Canvas c(kSize, kSize);
    c.moveTo(32, 2)
        .curveTo(44, 20, 56, 32, 52, 46)
        .curveTo(48, 60, 16, 60, 12, 46)
        .curveTo(8, 32, 20, 20, 32, 2)
        .closePath();
    // The gradient starts low in the flame and reaches alpha 0 at 34 pixels from (32, 40), so the
    // tip at y = 2 fades out fully.
    c.fill(
        Paint::radial(32, 44, 0, 32, 40, 34, {{0, kWhite}, {0.55, kWhite.alpha(0.8)}, {1, kWhite.alpha(0)}}));
    return c;
}

// A file that cannot be opened gives an empty string, not an exception.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// gzip with no name and a zero time stamp, so the bytes are fixed.
std::string gzip(const std::string& data) {
    z_stream z{};
    // Adding 16 to the 15 window bits asks zlib for a gzip wrapper instead of its own.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib set-up failed");
    // deflateBound needs the initialised stream. A buffer of at least that size lets the single
    // Z_FINISH call below complete.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Tested only after deflateEnd, so the zlib state is released before the throw.
    if (result != Z_STREAM_END) throw std::runtime_error("zlib compression failed");
    return out;
}

// Packs three bytes into 24 bits and emits four 6-bit digits, with '=' for absent bytes. The
// single byte 65 gives 16, 16 and two pads: "QQ==".
std::string base64(const std::string& data) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3) {
        // The unsigned cast stops bytes above 127 from being sign-extended into the other bits.
        uint32_t v = static_cast<uint8_t>(data[i]) << 16;
        if (i + 1 < data.size()) v |= static_cast<uint8_t>(data[i + 1]) << 8;
        if (i + 2 < data.size()) v |= static_cast<uint8_t>(data[i + 2]);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < data.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[v & 63] : '=';
    }
    return out;
}

} // namespace

ParticleTextures::ParticleTextures(const Context& ctx) {
    const struct {
        const char* file;
        Canvas (*draw)();
    } textures[] = {{"particle_circle.png", circle}, {"particle_star.png", star},
                    {"particle_ring.png", ring},     {"particle_spark.png", spark},
                    {"particle_smoke.png", smoke},   {"particle_shard.png", shard},
                    {"particle_bubble.png", bubble}, {"particle_flame.png", flame}};
    for (const auto& t : textures) {
        const std::string relative = std::string("lizixiaoguo/") + t.file;
        // Saving must succeed before the next line reads the same path back.
        if (!t.draw().savePng(ctx, relative)) throw std::runtime_error("cannot write " + relative);
        entries_.push_back({t.file, base64(gzip(readBytes(ctx.out / relative)))});
    }
}

// The returned reference points into this object and is valid only while it lives.
const std::string& ParticleTextures::embedded(const std::string& file) const {
    // Static, so the reference returned for an unknown name outlives the call.
    static const std::string none;
    for (const Entry& e : entries_)
        if (e.file == file) return e.data;
    return none;
}

} // namespace assetgen
