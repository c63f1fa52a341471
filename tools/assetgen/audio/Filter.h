#pragma once
// A state-variable filter (two-pole, 12 dB/octave) whose cutoff may change per sample.

namespace assetgen {

class Filter {
public:
    enum class Kind { Low, Band, High };

    Filter(Kind kind, float resonance = 0.7f) : kind_(kind), damping_(1.0f / resonance) {}
    /// One sample through the filter with the given cutoff (Hz) at `rate` samples/s.
    float process(float input, float cutoff, float rate);

private:
    Kind kind_;
    float damping_;
    float low_ = 0, band_ = 0;
};

} // namespace assetgen
