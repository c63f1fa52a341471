/*
 * Synthesises sound into a mono float buffer by summing voices. Both add overloads compute a voice
 * sample by sample, through pitch or cutoff sweep, oscillator or noise, filter and envelope, then
 * hand it to accumulate, which decides whether an index wraps, lands or is dropped. mix sends a
 * finished track down the same route. Sums are not limited on the way, so normalize belongs after
 * the last voice, and fadeEdges after normalize, since removing the mean would lift faded ends off
 * zero.
 */
#include "audio/Track.h"

#include <algorithm>
#include <cmath>

#include "audio/Noise.h"

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.28318530718f;

float waveAt(Wave wave, float phase, float duty) {
    switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f;
    case Wave::Pulse: return phase < duty ? 1.0f : -1.0f;
    }
    return 0;
}

// Exponential interpolation: pitch and cutoff sweeps sound even over their range.
float sweep(float from, float to, float x) {
    // A target of zero or less means no sweep and keeps the ratio positive. From 400 to 100, x =
    // 0.5 gives 200, the middle in pitch.
    if (to <= 0) return from;
    return from * std::pow(to / from, x);
}

} // namespace

float Envelope::at(float t, float duration) const {
    if (t < 0 || t >= duration) return 0;
    float level = attack > 0 && t < attack ? t / attack : 1.0f;
    // The fall starts from 1, where the attack ended, so the level does not jump. With decay 0 it
    // stays at 1 and sustain has no effect.
    if (t >= attack && decay > 0) level = sustain + (1.0f - sustain) * std::exp(-(t - attack) / decay);
    const float left = duration - t;
    // Scales whatever level was reached, so the sound ends at zero even if the attack or decay is
    // still running.
    if (release > 0 && left < release) level *= left / release;
    return level;
}

Track::Track(float seconds, int rate, bool loops)
    : samples_(static_cast<size_t>(std::lround(seconds * rate)), 0.0f), rate_(rate), loops_(loops) {}

void Track::accumulate(long index, float value) {
    const long n = static_cast<long>(samples_.size());
    if (n == 0) return;
    // The remainder keeps the sign of index, hence the added n: with n = 100, -1 lands on 99 and
    // 250 on 50.
    if (loops_) index = ((index % n) + n) % n;
    if (index >= 0 && index < n) samples_[static_cast<size_t>(index)] += value;
}

void Track::add(const Tone& tone) {
    const long first = std::lround(tone.start * rate_);
    const long count = std::lround(tone.duration * rate_);
    Filter lowpass(Filter::Kind::Low, 0.6f);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate_;
        float f = sweep(tone.freq, tone.freqEnd, t / tone.duration);
        if (tone.vibratoDepth > 0) {
            // vibrato fades in so note onsets stay clean
            const float depth = tone.vibratoDepth * std::min(1.0f, t / 0.15f);
            f *= std::pow(2.0f, depth / 12.0f * std::sin(kTwoPi * tone.vibratoRate * t));
        }
        // Phase is summed in cycles instead of computed from t, so a changing pitch bends the wave
        // without jumps. Dropping whole cycles keeps it in the range waveAt works on.
        phase += f / rate_;
        phase -= std::floor(phase);
        float v = waveAt(tone.wave, static_cast<float>(phase), tone.duty);
        if (tone.brightness > 0) v = lowpass.process(v, tone.brightness, static_cast<float>(rate_));
        accumulate(first + i, v * tone.amp * tone.env.at(t, tone.duration));
    }
}

void Track::add(const NoiseBurst& noise) {
    const long first = std::lround(noise.start * rate_);
    const long count = std::lround(noise.duration * rate_);
    Filter filter(noise.kind, noise.resonance);
    Noise source(noise.seed);
    for (long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate_;
        const float cutoff = sweep(noise.cutoff, noise.cutoffEnd, t / noise.duration);
        const float v = filter.process(source.white(), cutoff, static_cast<float>(rate_));
        accumulate(first + i, v * noise.amp * noise.env.at(t, noise.duration));
    }
}

void Track::mix(const Track& other, float start, float gain) {
    const long first = std::lround(start * rate_);
    for (size_t i = 0; i < other.samples_.size(); ++i)
        accumulate(first + static_cast<long>(i), other.samples_[i] * gain);
}

void Track::normalize(float peak) {
    if (samples_.empty()) return;
    double mean = 0;
    for (float v : samples_) mean += v;
    mean /= static_cast<double>(samples_.size());
    float highest = 0;
    for (float& v : samples_) {
        // The peak is measured after the shift, which changes it: 0 and 1 become -0.5 and 0.5, so
        // a peak of 0.9 needs a gain of 1.8.
        v -= static_cast<float>(mean);
        highest = std::max(highest, std::fabs(v));
    }
    // A silent or constant track is all zero by now and would divide by zero.
    if (highest <= 0) return;
    const float gain = peak / highest;
    for (float& v : samples_) v *= gain;
}

void Track::fadeEdges(float seconds) {
    // Half the length at most, so the two fades cannot overlap.
    const size_t n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * rate_));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= g;
        samples_[samples_.size() - 1 - i] *= g;
    }
}

} // namespace assetgen
