// The menu and pause music: a cheerful 48 s loop (24 bars at 120 bpm in C major) with a
// lead, a plucked arpeggio, a bouncing bass and a simple drum kit, written as CBR MP3.
// Every layer is rendered into a looping track, so notes ringing past the end continue
// at the start and the loop point is seamless.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "audio/Mp3Writer.h"
#include "audio/Track.h"

namespace assetgen {
namespace {

constexpr int kRate = 44100;
constexpr float kBeat = 0.5f; // 120 bpm
constexpr float kBar = 4 * kBeat;
// Tied to the tables below: progression() must give this many chords and melody() must add up to
// 24 * 8 = 192 eighths, or the lead and the harmony drift apart.
constexpr int kBars = 24;
constexpr float kLength = kBars * kBar;

// Equal temperament from A4 = 69 = 440 Hz: 12 steps up double the frequency, so note(81) is 880
// and note(60) about 261.6.
float note(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

enum : int { C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71 };
// Shifts a note by whole octaves: o(E4, 1) is 76, o(C4, 2) is 84.
constexpr int o(int n, int octaves) { return n + 12 * octaves; }

// Melody notes as (midi, length in eighths); 0 = rest. Eight eighths per bar.
struct Step {
    int midi;
    int eighths;
};

// Adds up to 56 eighths, seven bars; the eighth bar comes from kVerseEnd or kLoopEnd. Keep the
// total when editing a length, since everything after it shifts.
const std::vector<Step> kVerse = {
    {o(E4, 1), 1}, {o(G4, 1), 1}, {o(C4, 2), 2}, {o(B4, 1), 1}, {o(A4, 1), 1}, {o(G4, 1), 2}, {o(A4, 1), 3},
    {o(G4, 1), 1}, {o(E4, 1), 2}, {o(C4, 1), 2}, {o(F4, 1), 1}, {o(A4, 1), 1}, {o(C4, 2), 2}, {o(D4, 2), 1},
    {o(C4, 2), 1}, {o(A4, 1), 2}, {o(G4, 1), 3}, {o(F4, 1), 1}, {o(D4, 1), 4}, {o(E4, 1), 1}, {o(G4, 1), 1},
    {o(C4, 2), 2}, {o(E4, 2), 2}, {o(D4, 2), 1}, {o(C4, 2), 1}, {o(B4, 1), 2}, {o(A4, 1), 2}, {o(E4, 1), 2},
    {o(A4, 1), 2}, {o(A4, 1), 1}, {o(G4, 1), 1}, {o(F4, 1), 2}, {o(A4, 1), 1}, {o(G4, 1), 1}, {o(F4, 1), 2},
};
const std::vector<Step> kVerseEnd = {{o(D4, 1), 2}, {o(G4, 1), 2}, {o(B4, 1), 4}};
// Fills 8 eighths like kVerseEnd, but splits the held last note in two so the line keeps moving
// into the repeat.
const std::vector<Step> kLoopEnd = {{o(D4, 1), 2}, {o(G4, 1), 2}, {o(B4, 1), 2}, {o(D4, 2), 2}};
// 64 eighths, eight full bars, matching the eight bridge chords in progression().
const std::vector<Step> kBridge = {
    {o(C4, 2), 4}, {o(A4, 1), 2}, {o(F4, 1), 2}, {o(D4, 2), 4}, {o(B4, 1), 2}, {o(G4, 1), 2}, {o(E4, 2), 3},
    {o(D4, 2), 1}, {o(B4, 1), 2}, {o(G4, 1), 2}, {o(C4, 2), 3}, {o(B4, 1), 1}, {o(A4, 1), 4}, {o(A4, 1), 1},
    {o(C4, 2), 1}, {o(F4, 2), 2}, {o(E4, 2), 1}, {o(D4, 2), 1}, {o(C4, 2), 2}, {o(B4, 1), 1}, {o(D4, 2), 1},
    {o(G4, 2), 2}, {o(F4, 2), 1}, {o(E4, 2), 1}, {o(D4, 2), 2}, {o(E4, 2), 2}, {o(C4, 2), 2}, {o(G4, 1), 2},
    {o(E4, 1), 2}, {o(F4, 1), 1}, {o(E4, 1), 1}, {o(D4, 1), 2}, {o(G4, 1), 4},
};

// Chord roots and triads per bar (verse: C Am F G C Am F G; bridge: F G Em Am F G C G).
struct Chord {
    int root;
    int third, fifth;
};
// Roots other than C are taken an octave down, so each triad stays in root position close to
// middle C: F is 53, 57, 60.
const Chord kC{C4, E4, G4}, kAm{A4 - 12, C4, E4}, kF{F4 - 12, A4 - 12, C4}, kG{G4 - 12, B4 - 12, D4},
    kEm{E4 - 12, G4 - 12, B4 - 12};

// Verse, bridge, verse: 8 + 8 + 8 = 24 entries. renderHarmony indexes this by bar number, so it
// must never be shorter than kBars.
std::vector<Chord> progression() {
    const std::vector<Chord> verse = {kC, kAm, kF, kG, kC, kAm, kF, kG};
    const std::vector<Chord> bridge = {kF, kG, kEm, kAm, kF, kG, kC, kG};
    std::vector<Chord> bars = verse;
    bars.insert(bars.end(), bridge.begin(), bridge.end());
    bars.insert(bars.end(), verse.begin(), verse.end());
    return bars;
}

// Parts join without gaps: 56 + 8 + 64 + 56 + 8 = 192 eighths, which is exactly kBars bars.
std::vector<Step> melody() {
    std::vector<Step> m = kVerse;
    m.insert(m.end(), kVerseEnd.begin(), kVerseEnd.end());
    m.insert(m.end(), kBridge.begin(), kBridge.end());
    m.insert(m.end(), kVerse.begin(), kVerse.end());
    m.insert(m.end(), kLoopEnd.begin(), kLoopEnd.end()); // leads back into bar 1
    return m;
}

void renderLead(Track& lead, Track& shimmer) {
    float at = 0;
    for (const Step& s : melody()) {
        // An eighth is half a beat, 0.25 s, so a step of 3 lasts 0.75 s.
        const float length = s.eighths * kBeat / 2;
        if (s.midi) {
            // Sounding for 92% of the step leaves a small gap, so repeated notes are heard as
            // separate: a quarter note sounds 0.46 s of its 0.5 s.
            lead.add(Tone{.start = at,
                          .duration = length * 0.92f,
                          .freq = note(s.midi),
                          .wave = Wave::Pulse,
                          .duty = 0.3f,
                          .amp = 0.22f,
                          .env = {0.01f, 0.25f, 0.6f, 0.04f},
                          .vibratoDepth = 0.12f,
                          .brightness = 2600});
            // The same note an octave higher, quiet and running 0.3 s past the step, so it blurs
            // across the gaps in the lead.
            shimmer.add(Tone{.start = at,
                             .duration = length + 0.3f,
                             .freq = note(s.midi + 12),
                             .amp = 0.06f,
                             .env = {0.005f, 0.18f, 0.0f, 0.1f}});
        }
        // Advances for rests too; a rest adds no tone but still takes its time.
        at += length;
    }
}

void renderHarmony(Track& arp, Track& bass) {
    const std::vector<Chord> bars = progression();
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = bars[static_cast<size_t>(bar)];
        const float start = bar * kBar;
        // Up and down the triad, an octave above the chord table. The second half of the bar adds
        // another octave: for C 72, 76, 79, 76 and later 84, 88, 91, 88.
        const int arpNotes[] = {c.root + 12, c.third + 12, c.fifth + 12, c.third + 12};
        for (int i = 0; i < 16; ++i) // sixteenths
            arp.add(Tone{.start = start + i * kBeat / 4,
                         .duration = 0.3f,
                         .freq = note(arpNotes[i % 4] + (i >= 8 ? 12 : 0)),
                         .wave = Wave::Triangle,
                         .amp = 0.09f,
                         .env = {0.002f, 0.07f, 0.0f, 0.05f}});
        // root, octave, fifth bounce on eighths
        const int bassNotes[] = {0, 0, 12, 0, 7, 0, 12, 7};
        // Offsets count from two octaves below the chord root. A C bar plays 36, 36, 48, 36, 43,
        // 36, 48, 43, each for 0.225 s of its 0.25 s.
        for (int i = 0; i < 8; ++i)
            bass.add(Tone{.start = start + i * kBeat / 2,
                          .duration = kBeat / 2 * 0.9f,
                          .freq = note(c.root - 24 + bassNotes[i]),
                          .wave = Wave::Saw,
                          .amp = 0.28f,
                          .env = {0.004f, 0.12f, 0.35f, 0.03f},
                          .brightness = 700});
    }
}

void renderDrums(Track& drums) {
    for (int beat = 0; beat < kBars * 4; ++beat) {
        const float at = beat * kBeat;
        if (beat % 2 == 0) // kick on 1 and 3
            drums.add(Tone{.start = at,
                           .duration = 0.25f,
                           .freq = 130,
                           .freqEnd = 45,
                           .amp = 0.7f,
                           .env = {0.002f, 0.08f, 0.0f, 0.02f}});
        else { // snare on 2 and 4
            // The seed depends on the beat, so neighbouring snares differ slightly while every run
            // still gives the same samples.
            drums.add(NoiseBurst{.start = at,
                                 .duration = 0.2f,
                                 .kind = Filter::Kind::Band,
                                 .cutoff = 2200,
                                 .resonance = 0.6f,
                                 .amp = 0.45f,
                                 .env = {0.001f, 0.06f, 0.0f, 0.02f},
                                 .seed = 500u + static_cast<unsigned>(beat)});
            drums.add(Tone{.start = at,
                           .duration = 0.1f,
                           .freq = 200,
                           .freqEnd = 150,
                           .wave = Wave::Triangle,
                           .amp = 0.25f,
                           .env = {0.001f, 0.03f, 0.0f, 0.01f}});
        }
        for (int half = 0; half < 2; ++half) { // closed hat on eighths, open at the end of each phrase
            // True on the off-beat of the last beat in each four-bar phrase: beats 15, 31 and so
            // on up to 95, six times in the loop.
            const bool open = half == 1 && beat % 16 == 15;
            drums.add(NoiseBurst{.start = at + half * kBeat / 2,
                                 .duration = open ? 0.3f : 0.05f,
                                 .kind = Filter::Kind::High,
                                 .cutoff = 7000,
                                 .amp = half ? 0.12f : 0.16f,
                                 .env = {0.001f, open ? 0.12f : 0.015f, 0.0f, 0.01f},
                                 .seed = 900u + static_cast<unsigned>(beat * 2 + half)});
        }
    }
}

void generateMusic(const Context& ctx) {
    // One track per layer, since the mix below weights them differently per side. All share length
    // and rate, so one index addresses the same moment in each.
    Track lead(kLength, kRate, true), shimmer(kLength, kRate, true), arp(kLength, kRate, true);
    Track bass(kLength, kRate, true), drums(kLength, kRate, true);
    renderLead(lead, shimmer);
    renderHarmony(arp, bass);
    renderDrums(drums);
    // a gentle stereo picture: lead right of centre, arpeggio left, bass and kick centred
    std::vector<float> left(lead.samples().size()), right(left.size());
    // One peak for both channels, so a single gain keeps the stereo balance.
    float peak = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        const float centre = bass.samples()[i] + drums.samples()[i];
        left[i] = centre + 0.8f * lead.samples()[i] + shimmer.samples()[i] + 1.0f * arp.samples()[i];
        right[i] = centre + 1.0f * lead.samples()[i] + shimmer.samples()[i] + 0.6f * arp.samples()[i];
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    }
    // Brings the loudest sample to 0.7: a peak of 1.4 gives a gain of 0.5. Silence keeps gain 1
    // and avoids dividing by zero.
    const float gain = peak > 0 ? 0.7f / peak : 1.0f;
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
    Mp3Writer::write(prepare(ctx, "audio/music/background.mp3"), left, right, kRate, 128);
}

} // namespace
} // namespace assetgen

// The macro turns its first argument into both the module name and part of a variable name, so it
// must be a plain identifier. The anonymous namespace still lets this file reach generateMusic
// through assetgen.
ASSETGEN_MODULE(music, assetgen::generateMusic);
