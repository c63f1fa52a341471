#pragma once
// The bot's own random source (splitmix64). The player limits draw from it, never from
// the game's generator, so limits change what the bot does but not the game's draws.
#include <cmath>
#include <cstdint>

class BotRandom {
public:
    explicit BotRandom(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) {
        state_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
        spare_ = false;
    }
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Standard normal (Box-Muller, the second value kept for the next call).
    double gaussian() {
        if (spare_) {
            spare_ = false;
            return spareValue_;
        }
        double u = uniform();
        while (u <= 0) u = uniform();
        const double v = uniform();
        const double r = std::sqrt(-2.0 * std::log(u));
        spareValue_ = r * std::sin(6.283185307179586 * v);
        spare_ = true;
        return r * std::cos(6.283185307179586 * v);
    }
    /// 1 + sigma x a normal draw, kept within [1 - 2.5 sigma, 1 + 2.5 sigma] and above 0.1.
    double factor(double sigma) {
        if (sigma <= 0) return 1.0;
        double g = gaussian();
        g = g < -2.5 ? -2.5 : (g > 2.5 ? 2.5 : g);
        const double f = 1.0 + sigma * g;
        return f < 0.1 ? 0.1 : f;
    }

private:
    uint64_t state_ = 0;
    bool spare_ = false;
    double spareValue_ = 0;
};
