#pragma once
// Deterministic white noise: xorshift32 from a fixed seed, so every run writes the same
// bytes.
#include <cstdint>

namespace assetgen {

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// Uniform in [-1, 1).
    float white() { return static_cast<float>(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    /// Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

private:
    uint32_t state_;
};

} // namespace assetgen
