#pragma once
// A tiny seeded generator for scattering decorations: same seed, same picture.
#include <cstdint>

namespace assetgen {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    /// Uniform in [0, 1).
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 11) * (1.0 / 9007199254740992.0);
    }
    /// Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    /// Integer in [0, n).
    int below(int n) { return n > 0 ? int(next() * n) : 0; }

private:
    uint64_t state_;
};

} // namespace assetgen
