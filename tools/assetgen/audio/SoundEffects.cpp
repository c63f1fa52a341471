// The battle and menu sound effects, synthesised from tones and filtered noise and
// written as mono OGG Vorbis. Each recipe is a short list of layers; every file is
// normalised to the same peak so no effect clips or drowns the others.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "audio/Noise.h"
#include "audio/Track.h"
#include "audio/VorbisWriter.h"

namespace assetgen {
namespace {

constexpr int kRate = 44100;
constexpr float kPeak = 0.8f;     // -2 dBFS leaves room for the codec's overshoot
constexpr float kLoudest = 0.17f; // RMS cap: dense sounds (gulp, poof) would drown the sparse ones

// Equal temperament from MIDI 69 = 440 Hz; the recipes use it where pitches should be musical, as
// in note(88), about 1318.5 Hz.
float note(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// For struck sounds: only attack and decay vary. Mind the order: the parameters take decay first,
// while the envelope itself starts with the attack.
Envelope pluck(float decay, float attack = 0.003f) { return {attack, decay, 0.0f, 0.01f}; }

// A bell: inharmonic partials that die away faster the higher they are.
void bell(Track& t, float start, float freq, float amp, float decay) {
    // Multiples of the base frequency. 2.76 and 4.07 are not whole numbers, which gives the
    // metallic colour; the gains keep the base on top.
    const float ratios[] = {1.0f, 2.0f, 2.76f, 4.07f};
    const float gains[] = {1.0f, 0.45f, 0.3f, 0.15f};
    // Each higher partial gets a shorter decay: with decay 0.2 the first keeps 0.2 s and the
    // fourth gets 0.2 / 3.1, about 0.065 s. The duration is the same for all four.
    for (int i = 0; i < 4; ++i)
        t.add(Tone{.start = start,
                   .duration = decay * 4,
                   .freq = freq * ratios[i],
                   .amp = amp * gains[i],
                   .env = pluck(decay / (1 + i * 0.7f), 0.002f)});
}

Track click() {
    Track t(0.08f, kRate);
    // The body is a tiny downward chirp; the noise below lasts only 15 ms and adds the sharp edge
    // at the front.
    t.add(Tone{.duration = 0.05f, .freq = 1900, .freqEnd = 1300, .amp = 0.6f, .env = pluck(0.012f, 0.001f)});
    t.add(NoiseBurst{.duration = 0.015f,
                     .kind = Filter::Kind::High,
                     .cutoff = 3000,
                     .amp = 0.3f,
                     .env = pluck(0.004f, 0.0005f),
                     .seed = 11});
    return t;
}

// A fruit leaves the fort: a soft thump and an upward whoosh.
Track tomato() {
    Track t(0.3f, kRate);
    // The thump falls in pitch while the noise band below climbs from 700 to 3200 Hz; the opposite
    // motion separates the impact from the flight.
    t.add(Tone{.duration = 0.12f, .freq = 420, .freqEnd = 150, .amp = 0.7f, .env = pluck(0.04f)});
    t.add(NoiseBurst{.duration = 0.25f,
                     .kind = Filter::Kind::Band,
                     .cutoff = 700,
                     .cutoffEnd = 3200,
                     .resonance = 1.5f,
                     .amp = 0.6f,
                     .env = {0.03f, 0.07f, 0.0f, 0.05f},
                     .seed = 21});
    return t;
}

// A monster hits the wall: a heavy punch with a wooden knock.
Track npcattack() {
    Track t(0.35f, kRate);
    // Low punch and dull noise start together and carry the weight; the noise closes from 1800 to
    // 300 Hz so that only the thud lingers.
    t.add(Tone{.duration = 0.25f, .freq = 150, .freqEnd = 55, .amp = 0.9f, .env = pluck(0.07f, 0.002f)});
    t.add(NoiseBurst{.duration = 0.12f,
                     .kind = Filter::Kind::Low,
                     .cutoff = 1800,
                     .cutoffEnd = 300,
                     .amp = 0.8f,
                     .env = pluck(0.03f, 0.001f),
                     .seed = 31});
    // The knock comes 5 ms after the punch and sits well above it at 520 Hz, so it is heard as a
    // layer of its own.
    t.add(Tone{.start = 0.005f,
               .duration = 0.08f,
               .freq = 520,
               .freqEnd = 380,
               .wave = Wave::Triangle,
               .amp = 0.35f,
               .env = pluck(0.02f)});
    return t;
}

// A monster is beaten: a comic falling "poof".
Track npcdie() {
    Track t(0.5f, kRate);
    // Fast, deep vibrato on a falling square wave makes the comic wobble; brightness dulls the
    // harsh upper harmonics.
    t.add(Tone{.duration = 0.38f,
               .freq = 780,
               .freqEnd = 160,
               .wave = Wave::Square,
               .amp = 0.35f,
               .env = {0.005f, 0.2f, 0.0f, 0.05f},
               .vibratoDepth = 0.8f,
               .vibratoRate = 18,
               .brightness = 2500});
    // Enters 50 ms late, so the pitched fall is heard first, and ends at 0.45 s, inside the 0.5 s
    // track.
    t.add(NoiseBurst{.start = 0.05f,
                     .duration = 0.4f,
                     .kind = Filter::Kind::Low,
                     .cutoff = 2500,
                     .cutoffEnd = 250,
                     .amp = 0.55f,
                     .env = {0.02f, 0.12f, 0.0f, 0.1f},
                     .seed = 41});
    return t;
}

// "Ready ... go!": two short calls and a bright chord.
Track readygo() {
    Track t(1.35f, kRate);
    // Two equal calls of 0.18 s, 0.35 s apart, which leaves 0.17 s of silence between them.
    for (float at : {0.0f, 0.35f})
        t.add(Tone{.start = at,
                   .duration = 0.18f,
                   .freq = note(76),
                   .wave = Wave::Saw,
                   .amp = 0.3f,
                   .env = {0.01f, 0.0f, 1.0f, 0.05f},
                   .brightness = 3000});
    // G, B, D and the G above, a major chord. The four notes start together and add up, hence the
    // lower amplitude per note than in the calls.
    for (int m : {79, 83, 86, 91})
        t.add(Tone{.start = 0.75f,
                   .duration = 0.55f,
                   .freq = note(m),
                   .wave = Wave::Saw,
                   .amp = 0.18f,
                   .env = {0.01f, 0.3f, 0.4f, 0.15f},
                   .vibratoDepth = 0.15f,
                   .brightness = 4500});
    // A short burst at the very start of the chord sharpens its attack.
    t.add(NoiseBurst{.start = 0.75f,
                     .duration = 0.2f,
                     .kind = Filter::Kind::High,
                     .cutoff = 5000,
                     .amp = 0.15f,
                     .env = pluck(0.05f),
                     .seed = 51});
    return t;
}

// A monster swallows a fruit: a wet gulp going down and back up.
Track tunshi() {
    Track t(0.45f, kRate);
    // The way down. It ends at 0.16 s near 110 Hz, and the next tone takes over at 0.15 s from 120
    // Hz, so the two are heard as one bending pitch.
    t.add(
        Tone{.duration = 0.16f, .freq = 360, .freqEnd = 110, .amp = 0.8f, .env = {0.01f, 0.0f, 1.0f, 0.04f}});
    t.add(Tone{.start = 0.15f,
               .duration = 0.2f,
               .freq = 120,
               .freqEnd = 300,
               .amp = 0.7f,
               .env = {0.01f, 0.1f, 0.0f, 0.05f}});
    // Resonant noise from 0.12 to 0.24 s covers the turning point between the two tones and
    // supplies the wet sound.
    t.add(NoiseBurst{.start = 0.12f,
                     .duration = 0.12f,
                     .kind = Filter::Kind::Band,
                     .cutoff = 500,
                     .resonance = 3,
                     .amp = 0.4f,
                     .env = pluck(0.04f),
                     .seed = 61});
    return t;
}

// A shot misses: air passing by.
Track miss() {
    Track t(0.32f, kRate);
    // The only layer, so its amplitude hardly matters once the file is normalised; the character
    // comes from the slow attack and the band sliding from 3500 down to 700 Hz.
    t.add(NoiseBurst{.duration = 0.3f,
                     .kind = Filter::Kind::Band,
                     .cutoff = 3500,
                     .cutoffEnd = 700,
                     .resonance = 2,
                     .amp = 0.7f,
                     .env = {0.06f, 0.0f, 1.0f, 0.2f},
                     .seed = 71});
    return t;
}

// A hit is parried: a metallic clank with a short ring.
Track block() {
    Track t(0.45f, kRate);
    // Chosen frequencies rather than multiples of one base (1234 / 820 is about 1.5, 1750 / 820
    // about 2.13), so the ear hears metal and not a note.
    const float partials[] = {820, 1234, 1750, 2463, 3310};
    // Higher partials are weaker and shorter: the fifth has amplitude 0.3 / 2.2, about 0.14, and
    // decay 0.09 / 2.6, about 0.035 s.
    for (int i = 0; i < 5; ++i)
        t.add(Tone{.duration = 0.4f,
                   .freq = partials[i],
                   .amp = 0.3f / (1 + i * 0.3f),
                   .env = pluck(0.09f / (1 + i * 0.4f), 0.001f)});
    t.add(NoiseBurst{.duration = 0.03f,
                     .kind = Filter::Kind::High,
                     .cutoff = 2500,
                     .amp = 0.6f,
                     .env = pluck(0.008f, 0.0005f),
                     .seed = 81});
    return t;
}

// The laser fort fires: a falling zap over a humming beam.
Track laser() {
    Track t(0.8f, kRate);
    // The zap falls almost three octaves; vibrato at 30 Hz is fast enough to be heard as a buzz
    // rather than a wobble.
    t.add(Tone{.duration = 0.55f,
               .freq = 2200,
               .freqEnd = 280,
               .wave = Wave::Saw,
               .amp = 0.35f,
               .env = {0.005f, 0.25f, 0.0f, 0.05f},
               .vibratoDepth = 0.6f,
               .vibratoRate = 30,
               .brightness = 4000});
    // The hum stays at one pitch and outlasts the zap by 0.2 s, so the beam seems to linger after
    // the shot.
    t.add(Tone{.duration = 0.75f,
               .freq = 110,
               .wave = Wave::Square,
               .amp = 0.2f,
               .env = {0.01f, 0.35f, 0.0f, 0.1f},
               .brightness = 900});
    t.add(NoiseBurst{.duration = 0.3f,
                     .kind = Filter::Kind::High,
                     .cutoff = 4000,
                     .amp = 0.12f,
                     .env = pluck(0.1f),
                     .seed = 91});
    return t;
}

// The meteor prop: a deep blast with crackles.
Track explosion() {
    Track t(1.4f, kRate);
    // The main body: noise whose cutoff sinks from 3500 to 150 Hz, so the blast starts bright and
    // ends as a rumble.
    t.add(NoiseBurst{.duration = 1.35f,
                     .kind = Filter::Kind::Low,
                     .cutoff = 3500,
                     .cutoffEnd = 150,
                     .amp = 1.0f,
                     .env = {0.004f, 0.35f, 0.0f, 0.2f},
                     .seed = 101});
    t.add(Tone{.duration = 0.6f, .freq = 90, .freqEnd = 35, .amp = 0.9f, .env = pluck(0.2f, 0.002f)});
    // A fixed seed keeps the crackles in the same places on every run. Each round draws the time
    // first and the cutoff second; an extra draw would move all the later crackles.
    Noise rng(103);
    for (int i = 0; i < 14; ++i) {
        // Falls between 0.05 and 0.85 s. The amplitude uses 1 - at, so it stays positive and later
        // crackles are quieter: about 0.24 at the earliest, 0.04 at the latest.
        const float at = 0.05f + rng.unit() * 0.8f;
        t.add(NoiseBurst{.start = at,
                         .duration = 0.03f,
                         .kind = Filter::Kind::High,
                         .cutoff = 2000 + rng.unit() * 3000,
                         .amp = 0.25f * (1.0f - at),
                         .env = pluck(0.006f, 0.0005f),
                         .seed = 110u + i});
    }
    return t;
}

// The freeze prop: a crack, an icy hiss and tinkling crystals.
Track frozen() {
    Track t(1.1f, kRate);
    t.add(NoiseBurst{.duration = 0.05f,
                     .kind = Filter::Kind::High,
                     .cutoff = 3000,
                     .amp = 0.7f,
                     .env = pluck(0.012f, 0.0005f),
                     .seed = 121});
    // The hiss swells in over 0.15 s, after the crack has passed, and its cutoff rises, so the
    // sound gets thinner and colder.
    t.add(NoiseBurst{.duration = 1.0f,
                     .kind = Filter::Kind::High,
                     .cutoff = 6000,
                     .cutoffEnd = 9000,
                     .amp = 0.25f,
                     .env = {0.15f, 0.0f, 1.0f, 0.6f},
                     .seed = 122});
    Noise rng(123);
    // Notes of one pentatonic scale (E, G, A, B, D), so a random pick in any order still sounds in
    // tune.
    const int scale[] = {88, 91, 93, 95, 98, 100, 103};
    for (int i = 0; i < 12; ++i) {
        // Steps of 0.07 s with up to 0.03 s of jitter: neighbours are at least 0.04 s apart, so
        // the crystals never swap order but do not sound mechanical.
        const float at = 0.03f + i * 0.07f + rng.unit() * 0.03f;
        // The modulus must equal the number of entries in scale. Later crystals are softer: at
        // 0.83 s the amplitude is about half of 0.18.
        bell(t, at, note(scale[rng.next() % 7]), 0.18f * (1.0f - at * 0.6f), 0.08f);
    }
    return t;
}

// A result star lands: a bright ding with a sparkle above it.
Track star() {
    Track t(0.9f, kRate);
    // The main ding; the second bell follows 60 ms later, seven semitones (a fifth) higher, at
    // half the strength and with a shorter decay.
    bell(t, 0.0f, note(91), 0.5f, 0.2f);
    bell(t, 0.06f, note(98), 0.25f, 0.12f);
    t.add(NoiseBurst{.duration = 0.25f,
                     .kind = Filter::Kind::High,
                     .cutoff = 7000,
                     .amp = 0.12f,
                     .env = pluck(0.06f),
                     .seed = 131});
    return t;
}

// The laser fort drops onto the field: a heavy landing with a clang.
Track bossdrop() {
    Track t(1.0f, kRate);
    // The landing: a sine-like drop from 130 to 38 Hz, the loudest layer, with the closing low
    // noise below as the dust after it.
    t.add(Tone{.duration = 0.5f, .freq = 130, .freqEnd = 38, .amp = 1.0f, .env = pluck(0.15f, 0.002f)});
    t.add(NoiseBurst{.duration = 0.9f,
                     .kind = Filter::Kind::Low,
                     .cutoff = 900,
                     .cutoffEnd = 120,
                     .amp = 0.7f,
                     .env = {0.003f, 0.25f, 0.0f, 0.2f},
                     .seed = 141});
    // The clang again uses unrelated frequencies, lower than those in block(), and starts 10 ms
    // after the impact so it reads as a result of it.
    const float partials[] = {310, 467, 702, 1049};
    for (int i = 0; i < 4; ++i)
        t.add(Tone{.start = 0.01f,
                   .duration = 0.8f,
                   .freq = partials[i],
                   .amp = 0.18f,
                   .env = pluck(0.2f / (1 + i * 0.5f))});
    return t;
}

// The laser fort is brought in: a rising power-up with mechanical clicks.
Track changetolaser() {
    Track t(0.9f, kRate);
    // Held at full level for the whole sweep instead of decaying, so the power seems to build up
    // to the end.
    t.add(Tone{.duration = 0.75f,
               .freq = 180,
               .freqEnd = 1400,
               .wave = Wave::Saw,
               .amp = 0.3f,
               .env = {0.05f, 0.0f, 1.0f, 0.12f},
               .vibratoDepth = 0.5f,
               .vibratoRate = 14,
               .brightness = 3500});
    // Start and end are exactly half of the sweep above (90 and 700 against 180 and 1400), so this
    // layer stays an octave below it all the way.
    t.add(Tone{.duration = 0.75f,
               .freq = 90,
               .freqEnd = 700,
               .wave = Wave::Square,
               .amp = 0.12f,
               .env = {0.05f, 0.0f, 1.0f, 0.12f},
               .brightness = 1500});
    // Six clicks, evenly spaced from 0 to 0.6 s, all within the sweep; each has its own seed so
    // they are not identical copies.
    for (int i = 0; i < 6; ++i)
        t.add(NoiseBurst{.start = i * 0.12f,
                         .duration = 0.02f,
                         .kind = Filter::Kind::Band,
                         .cutoff = 2500,
                         .resonance = 3,
                         .amp = 0.5f,
                         .env = pluck(0.005f, 0.0005f),
                         .seed = 150u + i});
    return t;
}

// A fruit is upgraded in the store: a quick rising arpeggio of bells.
Track fruitup() {
    Track t(1.0f, kRate);
    const int notes[] = {72, 76, 79, 84, 88};
    // Bells start 0.07 s apart on a C major arpeggio, and the decay grows from 0.12 to 0.24 s, so
    // the top note rings longest.
    for (int i = 0; i < 5; ++i) bell(t, i * 0.07f, note(notes[i]), 0.35f, 0.12f + i * 0.03f);
    // Starts at 0.28 s together with the fifth bell (4 * 0.07) and gives the last note its
    // sparkle.
    t.add(NoiseBurst{.start = 0.28f,
                     .duration = 0.5f,
                     .kind = Filter::Kind::High,
                     .cutoff = 6500,
                     .amp = 0.1f,
                     .env = {0.05f, 0.15f, 0.0f, 0.2f},
                     .seed = 161});
    return t;
}

// A coin reaches the counter: two quick bright bells, a fifth apart, with a glint.
Track coin() {
    Track t(0.5f, kRate);
    // The first bell decays faster (0.06 against 0.1 s), so it acts as a pickup and the second one
    // carries the sound.
    bell(t, 0.0f, note(88), 0.45f, 0.06f);
    bell(t, 0.06f, note(95), 0.4f, 0.1f);
    t.add(NoiseBurst{.start = 0.06f,
                     .duration = 0.12f,
                     .kind = Filter::Kind::High,
                     .cutoff = 8000,
                     .amp = 0.1f,
                     .env = pluck(0.03f),
                     .seed = 181});
    return t;
}

// A gem reaches the counter: a glassy rising triad with a shimmer above it.
Track gem() {
    Track t(0.8f, kRate);
    const int notes[] = {91, 95, 98, 103};
    // Starts are 45 ms apart, close enough to blend into one chord. The last bell begins at 0.135
    // s and lasts 4 * 0.16 = 0.64 s, so it ends at 0.775 s, just inside the 0.8 s track.
    for (int i = 0; i < 4; ++i) bell(t, i * 0.045f, note(notes[i]), 0.3f, 0.1f + i * 0.02f);
    t.add(NoiseBurst{.start = 0.1f,
                     .duration = 0.5f,
                     .kind = Filter::Kind::High,
                     .cutoff = 9000,
                     .amp = 0.08f,
                     .env = {0.05f, 0.12f, 0.0f, 0.15f},
                     .seed = 191});
    return t;
}

// A boss enters: two heavy drum hits under a low, swelling horn.
Track bossenter() {
    Track t(1.6f, kRate);
    // Both hits are identical; the second comes at 0.32 s, right after the horn begins to swell at
    // 0.3 s, which ties the two together.
    for (float at : {0.0f, 0.32f})
        t.add(Tone{.start = at,
                   .duration = 0.4f,
                   .freq = 95,
                   .freqEnd = 42,
                   .amp = 0.9f,
                   .env = pluck(0.12f, 0.002f)});
    t.add(NoiseBurst{.duration = 0.6f,
                     .kind = Filter::Kind::Low,
                     .cutoff = 500,
                     .cutoffEnd = 90,
                     .amp = 0.5f,
                     .env = pluck(0.15f),
                     .seed = 201});
    // Root, fifth and octave without a third, so the chord is neither major nor minor. The 0.35 s
    // attack makes the swell, and the factor 0.97 lets the pitch sag by about half a semitone.
    for (int m : {36, 43, 48})
        t.add(Tone{.start = 0.3f,
                   .duration = 1.2f,
                   .freq = note(m),
                   .freqEnd = note(m) * 0.97f,
                   .wave = Wave::Saw,
                   .amp = 0.22f,
                   .env = {0.35f, 0.0f, 1.0f, 0.4f},
                   .vibratoDepth = 0.15f,
                   .vibratoRate = 4,
                   .brightness = 900});
    return t;
}

// A tap on something locked: a dull, falling double knock.
Track locked() {
    Track t(0.3f, kRate);
    const float pitches[] = {230, 160};
    // The second knock is lower than the first, and each one also falls by 15%: 230 to 195.5 Hz,
    // then 160 to 136 Hz.
    for (int i = 0; i < 2; ++i)
        t.add(Tone{.start = i * 0.09f,
                   .duration = 0.08f,
                   .freq = pitches[i],
                   .freqEnd = pitches[i] * 0.85f,
                   .wave = Wave::Square,
                   .amp = 0.4f,
                   .env = pluck(0.03f, 0.002f),
                   .brightness = 1100});
    t.add(NoiseBurst{.duration = 0.05f,
                     .kind = Filter::Kind::Band,
                     .cutoff = 600,
                     .amp = 0.35f,
                     .env = pluck(0.015f, 0.001f),
                     .seed = 211});
    return t;
}

// Adds one saw tone per MIDI note, all starting together. The amplitude is per note, so four notes
// at 0.12 can add up to about 0.48 before the file is normalised.
void brassChord(Track& t, float start, float duration, std::initializer_list<int> notes, float amp) {
    for (int m : notes)
        t.add(Tone{.start = start,
                   .duration = duration,
                   .freq = note(m),
                   .wave = Wave::Saw,
                   .amp = amp,
                   .env = {0.02f, 0.4f, 0.55f, 0.25f},
                   .vibratoDepth = 0.12f,
                   .brightness = 3200});
}

// Victory: a rising fanfare ending on a held major chord with bells.
Track levelsuccess() {
    Track t(3.0f, kRate);
    const int run[] = {67, 72, 76, 79};
    // Each note lasts 0.16 s but the next starts after 0.15 s, so the run is played without gaps.
    // The last one ends at 0.61 s, just as the first chord enters at 0.6 s.
    for (int i = 0; i < 4; ++i)
        t.add(Tone{.start = i * 0.15f,
                   .duration = 0.16f,
                   .freq = note(run[i]),
                   .wave = Wave::Pulse,
                   .duty = 0.3f,
                   .amp = 0.25f,
                   .env = {0.005f, 0.0f, 1.0f, 0.03f},
                   .brightness = 3500});
    // A short chord that ends at 0.9 s; the gap of 0.05 s before the held one makes the second
    // entry clear. The held chord adds the upper C and lasts until 2.85 s.
    brassChord(t, 0.6f, 0.3f, {72, 76, 79}, 0.12f);
    brassChord(t, 0.95f, 1.9f, {72, 76, 79, 84}, 0.12f);
    // A low C under both chords, running from 0.6 to 2.8 s, so it bridges the gap between them.
    t.add(Tone{.start = 0.6f,
               .duration = 2.2f,
               .freq = note(48),
               .wave = Wave::Triangle,
               .amp = 0.35f,
               .env = {0.01f, 0.8f, 0.3f, 0.4f}});
    for (int i = 0; i < 4; ++i) bell(t, 0.95f + i * 0.1f, note(84 + run[i] - 67), 0.12f, 0.25f);
    t.add(NoiseBurst{.start = 0.95f,
                     .duration = 0.6f,
                     .kind = Filter::Kind::High,
                     .cutoff = 6000,
                     .amp = 0.1f,
                     .env = pluck(0.2f),
                     .seed = 171});
    return t;
}

// Defeat: a slow descending line that sags, over a low minor chord.
Track levelover() {
    Track t(3.0f, kRate);
    const int line[] = {67, 66, 65};
    // Falls one semitone per note. Starts are 0.45 s apart and notes last 0.42 s, so a short
    // breath separates them.
    for (int i = 0; i < 3; ++i)
        t.add(Tone{.start = i * 0.45f,
                   .duration = 0.42f,
                   .freq = note(line[i]),
                   .wave = Wave::Saw,
                   .amp = 0.3f,
                   .env = {0.02f, 0.0f, 1.0f, 0.08f},
                   .vibratoDepth = 0.2f,
                   .brightness = 1800});
    // The fourth note of the line, on its next beat (3 * 0.45 = 1.35 s). It slides from E down to
    // D while it fades, which is the sag.
    t.add(Tone{.start = 1.35f,
               .duration = 1.5f,
               .freq = note(64),
               .freqEnd = note(62),
               .wave = Wave::Saw,
               .amp = 0.3f,
               .env = {0.02f, 0.0f, 1.0f, 0.6f},
               .vibratoDepth = 0.5f,
               .vibratoRate = 5,
               .brightness = 1500});
    // E, B, E and G, an E minor chord entering with the sagging note. It ends at 2.95 s, slightly
    // after that note and still inside the track.
    for (int m : {40, 47, 52, 55})
        t.add(Tone{.start = 1.35f,
                   .duration = 1.6f,
                   .freq = note(m),
                   .wave = Wave::Triangle,
                   .amp = 0.15f,
                   .env = {0.05f, 0.0f, 1.0f, 0.8f}});
    return t;
}

// Scales the track down when its RMS exceeds kLoudest and otherwise leaves it alone; it never
// makes a sound louder. At an RMS of 0.34 the gain is 0.5, so a peak of 0.8 ends at 0.4.
void limitLoudness(Track& track) {
    // Summed in double because a 3 s track adds more than 130000 small squares, where a float
    // total would lose precision.
    double sum = 0;
    for (float v : track.samples()) sum += static_cast<double>(v) * v;
    // The lower bound of 1 avoids a division by zero for an empty track, whose RMS then comes out
    // as 0.
    const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(1, track.samples().size())));
    if (rms <= kLoudest) return;
    const float gain = static_cast<float>(kLoudest / rms);
    for (float& v : track.samples()) v *= gain;
}

struct Effect {
    // Becomes the file name under audio/sound/, without the extension.
    const char* name;
    // Builds a new track on each call, so the steps in generateSounds may change it in place.
    Track (*make)();
};

// The position decides the serial number. An entry inserted in the middle shifts the serial of
// every later one and so changes those files' bytes; adding at the end leaves the others as they
// were.
const Effect kEffects[] = {
    {"click", click},
    {"tomato", tomato},
    {"npcattack", npcattack},
    {"npcdie", npcdie},
    {"readygo", readygo},
    {"tunshi", tunshi},
    {"miss", miss},
    {"block", block},
    {"laser", laser},
    {"explosion", explosion},
    {"frozen", frozen},
    {"star", star},
    {"bossdrop", bossdrop},
    {"changetolaser", changetolaser},
    {"fruitup", fruitup},
    {"levelsuccess", levelsuccess},
    {"levelover", levelover},
    // Our own, where a player expects a sound and none is named.
    {"coin", coin},
    {"gem", gem},
    {"bossenter", bossenter},
    {"locked", locked},
};

void generateSounds(const Context& ctx) {
    int serial = 0x564F5201; // one fixed serial per file, in table order
    for (const Effect& effect : kEffects) {
        Track track = effect.make();
        // Must run before limitLoudness: the RMS cap is a fixed level and only compares sounds
        // fairly once they share the same peak. Swapped, the normalisation would raise the dense
        // sounds again.
        track.normalize(kPeak);
        limitLoudness(track);
        // Two milliseconds at the edges, so a sound cut off while still ringing does not end in a
        // click.
        track.fadeEdges(0.002f);
        VorbisWriter::write(prepare(ctx, std::string("audio/sound/") + effect.name + ".ogg"), track.samples(),
                            track.rate(), serial++);
    }
}

} // namespace
} // namespace assetgen

// Registration happens at static initialisation, so no other code has to name generateSounds; the
// module is known as "sounds".
ASSETGEN_MODULE(sounds, assetgen::generateSounds);
