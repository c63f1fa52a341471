#pragma once
// The small white sprites the particle effects draw (tinted by the emitter colours).
#include <string>
#include <vector>

namespace assetgen {

struct Context;

class ParticleTextures {
public:
    /// Writes every texture under lizixiaoguo/ and keeps its PNG bytes.
    explicit ParticleTextures(const Context& ctx);
    /// Base64 of the gzipped PNG of a texture written here ("" when unknown).
    const std::string& embedded(const std::string& file) const;

private:
    struct Entry {
        std::string file;
        std::string data;
    };
    std::vector<Entry> entries_;
};

} // namespace assetgen
