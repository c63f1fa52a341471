#pragma once
// A mono sample buffer and the few instruments the sound recipes are built from: tones
// with pitch sweeps and vibrato, filtered noise, all shaped by envelopes. A looping track
// wraps what rings past its end round to the start, so the loop point is seamless.
#include <cstdint>
#include <vector>

#include "audio/Filter.h"

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw, Pulse };

/// Linear attack, exponential decay towards `sustain`, linear release at the end.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f; ///< time constant of the fall (s); 0 = no fall
    float sustain = 0.0f;
    float release = 0.02f;
    float at(float t, float duration) const;
};

struct Tone {
    float start = 0, duration = 0.2f;
    float freq = 440, freqEnd = 0; ///< freqEnd 0 = constant; else exponential sweep
    Wave wave = Wave::Sine;
    float duty = 0.25f; ///< pulse width
    float amp = 0.5f;
    Envelope env;
    float vibratoDepth = 0, vibratoRate = 5.5f; ///< depth in semitones
    float brightness = 0;                       ///< lowpass cutoff in Hz for the tone; 0 = none
};

struct NoiseBurst {
    float start = 0, duration = 0.2f;
    Filter::Kind kind = Filter::Kind::Band;
    float cutoff = 1000, cutoffEnd = 0; ///< cutoffEnd 0 = constant; else exponential sweep
    float resonance = 0.8f;
    float amp = 0.5f;
    Envelope env;
    uint32_t seed = 1;
};

class Track {
public:
    Track(float seconds, int rate, bool loops = false);

    void add(const Tone& tone);
    void add(const NoiseBurst& noise);
    /// Adds another track (same rate) starting at `start` seconds.
    void mix(const Track& other, float start, float gain);
    /// Scales so the highest peak is `peak` (no clipping) and removes any DC offset.
    void normalize(float peak);
    /// Short fades at both ends (not for loops).
    void fadeEdges(float seconds);

    int rate() const { return rate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }

private:
    void accumulate(long index, float value);
    std::vector<float> samples_;
    int rate_;
    bool loops_;
};

} // namespace assetgen
