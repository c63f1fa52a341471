/*
 * Converts between image bytes and the compressed base64 text that carries them in property lists.
 * Decoding turns the text into bytes, inflates them if they have a gzip or zlib header, and passes
 * the result to the image decoder. The encoding half offers the reverse steps separately. Failures
 * in the inflate and gzip steps come back as empty vectors.
 */
#include "engine/nodes/EmbeddedImage.h"

#include <zlib.h>

#include "engine/base/Log.h"
#include "engine/render/ImageDecoder.h"

namespace eng {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::vector<uint8_t> EmbeddedImage::base64Decode(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        int v = sextet(c);
        if (v < 0) continue;
        // Only the low bits still waiting for output matter; older ones may fall off the top. For
        // "TW" the values 19 and 22 make 1238 with 12 bits, and shifting by 4 gives 77, the byte
        // 'M'. The 4 leftover bits wait for the next character, or are dropped at the end.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return out;
}

std::string EmbeddedImage::base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int k = 3; k >= 0; --k) out += kAlphabet[(v >> (6 * k)) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        // One leftover byte gives two characters and "==", two give three and "=". The single byte
        // 0x4D becomes "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<uint8_t> EmbeddedImage::inflate(const std::vector<uint8_t>& bytes, size_t maxBytes,
                                            bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    bool gz = bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
    // A zlib header has 8 (deflate) in the low four bits of its first byte, and its two bytes read
    // as a big-endian number divide by 31: 0x78 0x9C is 30876 = 31 * 996.
    bool zl = bytes.size() >= 2 && (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
    if (!gz && !zl) return bytes;
    z_stream zs{};
    // 15 + 32: let zlib detect the gzip or zlib header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return {};
    std::vector<uint8_t> out;
    uint8_t buf[16384];
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = uInt(bytes.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const size_t produced = sizeof buf - zs.avail_out;
        // Checked before the chunk is appended, so the output vector never holds more than
        // maxBytes.
        if (out.size() + produced > maxBytes) {
            if (tooLarge) *tooLarge = true;
            inflateEnd(&zs);
            return {};
        }
        out.insert(out.end(), buf, buf + produced);
    }
    inflateEnd(&zs);
    // Truncated input also ends here: zlib stops making progress and returns an error code without
    // reaching the stream end.
    if (rc != Z_STREAM_END) return {};
    return out;
}

std::vector<uint8_t> EmbeddedImage::gzip(const std::vector<uint8_t>& bytes) {
    z_stream zs{};
    // 15 + 16: write a gzip header.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound needs the initialised stream. The buffer is sized for the worst case because a
    // single deflate call has to finish the job.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(bytes.size())) + 32);
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = uInt(bytes.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END ? out : std::vector<uint8_t>();
}

Image EmbeddedImage::decode(const std::string& base64, const std::string& what) {
    bool tooLarge = false;
    std::vector<uint8_t> raw = inflate(base64Decode(base64), kMaxInflatedBytes, &tooLarge);
    if (raw.empty()) {
        if (tooLarge)
            log("embedded image: %s inflates to more than %zu bytes, refused", what.c_str(),
                kMaxInflatedBytes);
        else log("embedded image: %s is not valid base64/gzip data", what.c_str());
        return {};
    }
    return ImageDecoder::decode(raw, what);
}

} // namespace eng
