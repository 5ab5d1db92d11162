// Writes every sound clip of the game as a 16-bit mono WAV file.
//   synth OUTDIR [--only NAME] [--seed N] [--spectrograms DIR]
// The clips are built from our own synthesis code and are the same for the same
// seed. Music loops are rendered so that their end runs into their start.
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/models/picture.h"
#include "synth/dsp.h"

using namespace synth;

namespace {

uint64_t gSeed = 20240611;

double T(int i) {
    return static_cast<double>(i) / kRate;
}

// --- interface sounds ------------------------------------------------------------

Buffer Button() {
    // A crisp tick: a sliver of noise on top of a fast-decaying high sine.
    Rng rng(gSeed + 1);
    Buffer b(Samples(0.09));
    Biquad hp = Biquad::HighPass(3000, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = hp.Process(rng.Noise()) * AttackDecay(t, 0.0005, 0.004) * 0.8f +
               static_cast<float>(std::sin(kTau * 2100 * t) * AttackDecay(t, 0.001, 0.018)) * 0.6f +
               static_cast<float>(std::sin(kTau * 1050 * t) * AttackDecay(t, 0.001, 0.03)) * 0.3f;
    }
    return b;
}

Buffer ButtonSoft() {
    // A wooden "tock": a low sine that drops a little.
    Rng rng(gSeed + 2);
    Buffer b(Samples(0.14));
    double phase = 0;
    Biquad bp = Biquad::BandPass(900, 2);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        phase += kTau * (520 + 280 * std::exp(-t / 0.01)) / kRate;
        b[i] = static_cast<float>(std::sin(phase) * AttackDecay(t, 0.001, 0.035)) +
               bp.Process(rng.Noise()) * AttackDecay(t, 0.0005, 0.006) * 0.5f;
    }
    return b;
}

// --- eating and bumping ------------------------------------------------------------

Buffer Bite(double seconds, double size, Rng& rng) {
    // Wet crunch: band-passed noise sweeping down, with a dropping body tone.
    Buffer b(Samples(seconds));
    Biquad bp = Biquad::BandPass(1800, 1.6);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        bp.SetBandPass(500 + 1600 * std::exp(-t / 0.035), 1.6);
        const float noise = bp.Process(rng.Noise()) * AttackDecay(t, 0.003, 0.045) * 1.6f;
        phase += kTau * (110 + 230 * std::exp(-t / 0.03)) * size / kRate;
        const float body = static_cast<float>(std::sin(phase) * AttackDecay(t, 0.002, 0.06));
        b[i] = noise + body * 0.8f;
    }
    return b;
}

Buffer Eat() {
    Rng rng(gSeed + 3);
    Buffer out;
    Mix(out, Bite(0.16, 1.0, rng), 0);
    Mix(out, Bite(0.18, 0.8, rng), Samples(0.12), 0.7f);
    // A little slurp after the bite, and the gulp under it: a low, dropping swallow.
    Mix(out, Chirp(300, 180, 0.08, 0.01, 0.03), Samples(0.2), 0.25f);
    Mix(out, Chirp(150, 62, 0.14, 0.006, 0.05), Samples(0.13), 0.4f);
    return out;
}

Buffer EatPellet() {
    // Bright "bloop": a sine that leaps up an octave and a half, with a sparkle.
    Buffer out = Chirp(420, 1500, 0.16, 0.002, 0.06);
    Buffer second = Chirp(840, 3000, 0.16, 0.002, 0.04);
    Mix(out, second, 0, 0.25f);
    Mix(out, Bell(2637, 0.25, 2.0, 1.2, 0.002, 0.06), Samples(0.05), 0.3f);
    // A soft low pop gives it body.
    Mix(out, Chirp(180, 90, 0.07, 0.002, 0.025), 0, 0.35f);
    return out;
}

Buffer Bump() {
    // Soft thud with a rubbery boing.
    Rng rng(gSeed + 4);
    Buffer b(Samples(0.6));
    Biquad lp = Biquad::LowPass(300, 0.7);
    double ph1 = 0, ph2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        ph1 += kTau * (45 + 70 * std::exp(-t / 0.04)) / kRate;
        const float thud = static_cast<float>(std::sin(ph1) * AttackDecay(t, 0.002, 0.09));
        const float knock = lp.Process(rng.Noise()) * AttackDecay(t, 0.001, 0.02) * 2.0f;
        const double wobble = 1 + 0.22 * std::sin(kTau * 13 * t) * std::exp(-t / 0.25);
        ph2 += kTau * 170 * wobble / kRate;
        const float boing = static_cast<float>(std::sin(ph2) * AttackDecay(t - 0.015, 0.01, 0.18));
        b[i] = thud + knock * 0.5f + boing * 0.45f;
    }
    // A sub thump under the boing: felt more than heard.
    Mix(b, Chirp(80, 38, 0.22, 0.003, 0.08), 0, 0.45f);
    return b;
}

Buffer Bubbles() {
    Rng rng(gSeed + 5);
    Buffer out(Samples(0.75), 0.0f);
    // Each bubble: a sine whose pitch rises as it shrinks, decaying fast.
    for (int k = 0; k < 6; ++k) {
        const double f = rng.Range(520, 1300);
        Mix(out, Chirp(f, f * rng.Range(1.6, 2.4), 0.09, 0.002, 0.03), Samples(k * 0.1 + rng.Range(0, 0.05)),
            static_cast<float>(rng.Range(0.5, 1.0)));
    }
    return out;
}

// --- jingles --------------------------------------------------------------------------

/// A bright bell-ish note: a few harmonics with a quick decay.
Buffer Note(double freq, double seconds, double brightness, double decay) {
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        double v = 0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(kTau * freq * h * t + h) * std::pow(brightness, h - 1) *
                 std::exp(-t * h * 0.9 / decay);
        b[i] = static_cast<float>(v * AttackDecay(t, 0.004, decay));
    }
    return b;
}

Buffer Sparkle(double seconds, int count, Rng& rng) {
    Buffer out(Samples(seconds), 0.0f);
    for (int k = 0; k < count; ++k)
        Mix(out, Bell(rng.Range(2800, 5200), 0.15, 1.41, 1.5, 0.002, 0.04),
            Samples(rng.Range(0, seconds - 0.15)), static_cast<float>(rng.Range(0.1, 0.3)));
    return out;
}

Buffer LevelUp() {
    Rng rng(gSeed + 6);
    Buffer out;
    const int notes[] = {60, 64, 67, 72, 76, 79, 84};
    for (int i = 0; i < 7; ++i)
        Mix(out, Note(Midi(notes[i]), 0.9, 0.45 + i * 0.04, 0.35), Samples(i * 0.085), 0.5f);
    // Final chord with a shimmering tremolo.
    Buffer chord;
    for (int n : {72, 76, 79, 84}) Mix(chord, Additive(Midi(n), 1.1, 5, 1.6, 6, 0.02, 0.3, 0.75), 0);
    for (size_t i = 0; i < chord.size(); ++i)
        chord[i] *= static_cast<float>(0.8 + 0.2 * std::sin(kTau * 9 * T(i)));
    Mix(out, chord, Samples(0.6), 0.45f);
    Mix(out, Sparkle(1.4, 14, rng), Samples(0.3), 1.0f);
    return Reverb(out, 0.3f, 0.6f, 0.4);
}

Buffer Failed() {
    // Descending C minor, ending on a drooping low note.
    Buffer out;
    const int notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        Mix(out, Additive(Midi(notes[i]), 0.42, 7, 1.4, 5, 0.01, 0.2, 0.2), Samples(i * 0.32), 0.6f);
    Buffer last(Samples(1.0));
    double ph = 0;
    for (size_t i = 0; i < last.size(); ++i) {
        const double t = T(i);
        const double f = Midi(55) * std::pow(2.0, -t * 0.35) * (1 + 0.012 * std::sin(kTau * 5.5 * t));
        ph += kTau * f / kRate;
        double v = 0;
        for (int h = 1; h <= 7; h += 2) v += std::sin(ph * h) / h;
        last[i] = static_cast<float>(v * Swell(t, 0.02, 0.4, 0.55));
    }
    Mix(out, last, Samples(0.96), 0.6f);
    return Reverb(out, 0.25f, 0.5f, 0.3);
}

Buffer SpeciesInfo() {
    // Soft chimes swelling in over a quiet pad.
    Buffer out;
    const int notes[] = {81, 88, 85, 93};
    for (int i = 0; i < 4; ++i)
        Mix(out, Bell(Midi(notes[i]), 1.3, 3.5, 1.8, 0.08 + i * 0.05, 0.5), Samples(i * 0.12), 0.4f);
    Mix(out, Additive(Midi(69), 1.5, 4, 2.0, 8, 0.5, 0.3, 0.7), 0, 0.35f);
    Mix(out, Additive(Midi(76), 1.5, 4, 2.0, 8, 0.5, 0.3, 0.7), 0, 0.25f);
    Buffer r = Reverb(out, 0.35f, 0.7f, 0.3);
    // Overall crescendo.
    for (size_t i = 0; i < r.size(); ++i) r[i] *= static_cast<float>(0.45 + 0.55 * std::min(1.0, T(i) / 0.6));
    return r;
}

Buffer Jingle(const std::vector<int>& notes, double step, double brightness, int sparkles, uint64_t salt) {
    Rng rng(gSeed + salt);
    Buffer out;
    for (size_t i = 0; i < notes.size(); ++i)
        Mix(out, Note(Midi(notes[i]), 0.45, brightness, 0.18 + 0.06 * (i + 1 == notes.size())),
            Samples(i * step), 0.5f);
    if (sparkles > 0) Mix(out, Sparkle(0.5, sparkles, rng), Samples(step * (notes.size() - 1)), 1.0f);
    return Reverb(out, 0.2f, 0.4f, 0.2);
}

Buffer Good() {
    return Jingle({79, 84}, 0.09, 0.5, 0, 7);
}
Buffer Cool() {
    // Three notes with an FM edge and a little vibrato.
    Buffer out;
    const int notes[] = {76, 80, 83};
    for (int i = 0; i < 3; ++i)
        Mix(out, Bell(Midi(notes[i]), 0.45, 1.0, 2.2, 0.003, 0.14), Samples(i * 0.08), 0.5f);
    return Reverb(out, 0.2f, 0.4f, 0.2);
}
Buffer Great1() {
    return Jingle({84, 88, 91, 96}, 0.07, 0.6, 8, 8);
}
Buffer Great2() {
    Rng rng(gSeed + 9);
    Buffer out = Chirp(Midi(72), Midi(96), 0.25, 0.01, 0.2);
    for (float& v : out) v *= 0.3f;
    for (int n : {84, 88, 91}) Mix(out, Note(Midi(n), 0.6, 0.55, 0.3), Samples(0.22), 0.35f);
    Mix(out, Sparkle(0.6, 10, rng), Samples(0.2), 1.0f);
    return Reverb(out, 0.25f, 0.5f, 0.2);
}

Buffer ChainNote(int index) {
    // Rising pentatonic steps; each later catch is brighter and sparklier.
    const int notes[6] = {72, 74, 76, 79, 81, 84};
    Rng rng(gSeed + 20 + index);
    const double brightness = 0.25 + 0.09 * index;
    Buffer out = Note(Midi(notes[index]), 0.36, brightness, 0.14 + 0.015 * index);
    Mix(out, Bell(Midi(notes[index] + 12), 0.3, 2.0, 0.5 + 0.5 * index, 0.002, 0.06 + 0.01 * index), 0,
        0.12f + 0.04f * index);
    if (index >= 3) Mix(out, Sparkle(0.3, index, rng), Samples(0.02), 0.6f);
    return out;
}

// --- ambience -------------------------------------------------------------------------

/// A bed of soft noise `L` samples long that loops without a seam: dark
/// (low-passed at `cutoff`) and breathing slowly, a whole number of breaths a loop.
Buffer AmbienceBed(int L, double cutoff, int breaths, Rng& rng) {
    const int fade = Samples(2.0);
    Buffer bed(L + fade);
    Biquad lp = Biquad::LowPass(cutoff, 0.6), lp2 = Biquad::LowPass(cutoff * 1.6, 0.6);
    for (size_t i = 0; i < bed.size(); ++i) {
        const double u = static_cast<double>(i) / L;
        const double breathe =
            0.65 + 0.35 * std::sin(kTau * breaths * u) * std::sin(kTau * (breaths + 1) * u + 1);
        bed[i] = lp2.Process(lp.Process(rng.Noise())) * static_cast<float>(breathe);
    }
    // Cross-faded over the join: the tail past L wraps onto the faded-in head.
    for (int i = 0; i < fade; ++i) {
        const float k = 0.5f - 0.5f * static_cast<float>(std::cos(kTau / 2 * i / fade));
        bed[i] *= k;
        bed[L + i] *= 1 - k;
    }
    Buffer loop(L, 0.0f);
    MixWrapped(loop, bed, 0, 1.0f, L);
    return loop;
}

/// The dish under the microscope: a warm hum of the gel and, now and then, the
/// faint crackle of something tiny bursting.
void AddDishAmbience(Buffer& loop, Rng& rng) {
    const int L = static_cast<int>(loop.size());
    MixWrapped(loop, AmbienceBed(L, 170, 3, rng), 0, 0.55f, L);
    for (int k = 0; k < 28; ++k) {
        Buffer crackle(Samples(0.03));
        Biquad bp = Biquad::BandPass(rng.Range(2200, 4200), 3);
        for (size_t i = 0; i < crackle.size(); ++i)
            crackle[i] = bp.Process(rng.Noise()) * AttackDecay(T(i), 0.0005, 0.006);
        MixWrapped(loop, crackle, Samples(rng.Range(0, L / double(kRate))),
                   static_cast<float>(rng.Range(0.05, 0.12)), L);
    }
}

/// Open water: a low swell of the sea and rising streams of far bubbles.
void AddSeaAmbience(Buffer& loop, Rng& rng) {
    const int L = static_cast<int>(loop.size());
    MixWrapped(loop, AmbienceBed(L, 260, 2, rng), 0, 0.5f, L);
    for (int s = 0; s < 7; ++s) {
        const double at = rng.Range(0, L / double(kRate));
        for (int k = 0; k < 5; ++k) {
            const double f = rng.Range(700, 1500);
            MixWrapped(loop, Chirp(f, f * rng.Range(1.5, 2.2), 0.07, 0.002, 0.025),
                       Samples(at + k * rng.Range(0.06, 0.14)), static_cast<float>(rng.Range(0.03, 0.06)), L);
        }
    }
}

// --- music ----------------------------------------------------------------------------

/// The calm microscopic loop: soft pads, pentatonic plucks, rare blips.
Buffer MapOneMusic() {
    const double bar = 4.0;  // 60 bpm, 4/4
    const int bars = 8;
    const int L = Samples(bar * bars);  // 32 s
    Rng rng(gSeed + 100);
    Buffer loop(L, 0.0f);
    const std::vector<std::vector<int>> chords = {
        {53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60, 64}, {48, 52, 55, 59}};
    for (int c = 0; c < 4; ++c) {
        const int start = Samples(c * 2 * bar);
        for (int n : chords[c])
            MixWrapped(loop, Additive(Midi(n), 2 * bar + 1.6, 6, 1.9, 7, 1.4, 2 * bar - 1.4, 1.6), start,
                       0.13f, L);
        MixWrapped(loop, Additive(Midi(chords[c][0] - 12), 2 * bar + 1.0, 2, 2.0, 0, 0.8, 2 * bar - 0.8, 1.0),
                   start, 0.22f, L);
    }
    // Plucks on an eighth-note grid, mostly on the chord's notes of the C pentatonic.
    const int penta[] = {72, 74, 76, 79, 81, 84, 86, 88};
    int prev = 3;
    for (int step = 0; step < bars * 8; ++step) {
        const bool strong = step % 4 == 0;
        if (rng.Uniform() > (strong ? 0.7 : 0.32)) continue;
        prev = std::clamp(prev + static_cast<int>(rng.Range(-2, 3)), 0, 7);
        const float gain = static_cast<float>(strong ? 0.3 : 0.2) * static_cast<float>(rng.Range(0.7, 1.0));
        Buffer pluck = Pluck(Midi(penta[prev]), 1.6, 0.45, rng);
        Biquad soft = Biquad::LowPass(3200, 0.7);
        for (float& v : pluck) v = soft.Process(v);
        MixWrapped(loop, pluck, Samples(step * bar / 8), gain, L);
    }
    // Occasional tiny blips, like something small passing by.
    for (int k = 0; k < 6; ++k) {
        const double f = rng.Range(900, 1600);
        MixWrapped(loop, Chirp(f, f * 1.8, 0.08, 0.003, 0.03), Samples(rng.Range(0, bar * bars)), 0.08f, L);
    }
    Buffer wet = LoopEcho(loop, bar * 3 / 8, 0.35f, 0.35f);
    Rng air(gSeed + 150);
    AddDishAmbience(wet, air);
    return LoopReverb(wet, 0.45f, 0.8f);
}

/// The ocean loop: a deep pad, slow waves of filtered noise, a slow melody.
Buffer MapTwoMusic() {
    const double bar = 4.5;
    const int bars = 8;
    const int L = Samples(bar * bars);  // 36 s
    Rng rng(gSeed + 200);
    Buffer loop(L, 0.0f);
    const std::vector<std::vector<int>> chords = {
        {38, 50, 53, 57}, {34, 46, 50, 53}, {41, 48, 53, 57}, {36, 48, 52, 55}};
    for (int c = 0; c < 4; ++c) {
        const int start = Samples(c * 2 * bar);
        for (size_t k = 0; k < chords[c].size(); ++k)
            MixWrapped(
                loop,
                Additive(Midi(chords[c][k]), 2 * bar + 2.5, k == 0 ? 3 : 5, 2.2, 5, 2.0, 2 * bar - 2.0, 2.5),
                start, k == 0 ? 0.3f : 0.12f, L);
    }
    // Waves: low-passed noise swells, one every bar and a half.
    for (int w = 0; w < 8; ++w) {
        const double len = 6.5;
        Buffer wave(Samples(len));
        Biquad lp = Biquad::LowPass(400, 0.6);
        for (size_t i = 0; i < wave.size(); ++i) {
            const double t = T(i);
            const double shape = std::pow(std::sin(kTau / 2 * t / len), 2.0);
            lp.SetLowPass(160 + 650 * shape, 0.6);
            wave[i] = lp.Process(rng.Noise()) * static_cast<float>(shape);
        }
        MixWrapped(loop, wave, Samples(w * bar * bars / 8 + rng.Range(0, 0.8)), 0.3f, L);
    }
    // A slow melody in D minor pentatonic, with gentle vibrato.
    const int scale[] = {62, 65, 67, 69, 72, 74, 77};
    double t0 = 0.5;
    int deg = 3;
    while (t0 < bar * bars - 1.0) {
        const double len = rng.Uniform() < 0.5 ? 1.5 : 2.25;
        deg = std::clamp(deg + static_cast<int>(rng.Range(-2, 3)), 0, 6);
        Buffer note(Samples(len + 1.2));
        const double f = Midi(scale[deg]);
        for (size_t i = 0; i < note.size(); ++i) {
            const double t = T(i);
            const double vib = 1 + 0.004 * std::sin(kTau * 4.8 * t) * std::min(1.0, t / 0.6);
            const double ph = kTau * f * vib * t;
            note[i] = static_cast<float>((std::sin(ph) + 0.18 * std::sin(2 * ph) + 0.06 * std::sin(3 * ph)) *
                                         Swell(t, 0.25, len - 0.25, 1.2));
        }
        MixWrapped(loop, note, Samples(t0), 0.3f, L);
        t0 += len + (rng.Uniform() < 0.3 ? 1.5 : 0.0);
    }
    Buffer wet = LoopEcho(loop, bar / 2, 0.3f, 0.25f);
    Rng air(gSeed + 250);
    AddSeaAmbience(wet, air);
    return LoopReverb(wet, 0.55f, 0.9f);
}

/// The title loop of the start scene: a warm, hopeful sway in 3/4 with a bell
/// melody over rolling arpeggios, brighter than the maps' music.
Buffer StartMusic() {
    const double beat = 0.6;  // 100 bpm
    const double bar = beat * 3;
    const int bars = 16;
    const int L = Samples(bar * bars);  // 28.8 s
    Rng rng(gSeed + 300);
    Buffer loop(L, 0.0f);
    // C, A minor, F, G: two bars each, twice round.
    const std::vector<std::vector<int>> chords = {
        {48, 55, 60, 64, 67}, {45, 52, 57, 60, 64}, {41, 48, 53, 57, 60}, {43, 50, 55, 59, 62}};
    for (int b = 0; b < bars; ++b) {
        const auto& ch = chords[(b / 2) % 4];
        const int barStart = Samples(b * bar);
        if (b % 2 == 0) {
            // A soft pad holds the chord for its two bars.
            for (size_t k = 1; k < 4; ++k)
                MixWrapped(loop, Additive(Midi(ch[k]), 2 * bar + 1.2, 5, 2.0, 6, 0.9, 2 * bar - 0.9, 1.2),
                           barStart, 0.08f, L);
            MixWrapped(loop, Additive(Midi(ch[0] - 12), 2 * bar + 0.8, 3, 2.2, 0, 0.3, 2 * bar - 0.6, 0.8),
                       barStart, 0.2f, L);
        }
        // A rolling arpeggio: six eighths a bar, up and back down.
        const int pattern[6] = {1, 2, 3, 4, 3, 2};
        for (int e = 0; e < 6; ++e) {
            Buffer pluck = Pluck(Midi(ch[pattern[e]]), 1.1, 0.35, rng);
            Biquad soft = Biquad::LowPass(2600, 0.7);
            for (float& v : pluck) v = soft.Process(v);
            MixWrapped(loop, pluck, barStart + Samples(e * beat / 2), e == 0 ? 0.2f : 0.13f, L);
        }
    }
    // The bell melody: one phrase over each chord pair, resting on chord notes.
    const int melody[16][3] = {{76, 79, 0}, {77, 76, 74}, {72, 76, 0}, {74, 72, 71},
                               {72, 77, 0}, {76, 74, 72}, {74, 79, 0}, {77, 76, 74},
                               {79, 84, 0}, {83, 81, 79}, {81, 76, 0}, {77, 79, 81},
                               {77, 81, 0}, {79, 77, 76}, {74, 79, 0}, {76, 74, 0}};
    // A bar of two notes holds the first for two beats.
    for (int b = 0; b < bars; ++b) {
        const bool two = melody[b][2] == 0;
        for (int n = 0; n < (two ? 2 : 3); ++n) {
            const int onset = two && n == 1 ? 2 : n;
            const double len = two && n == 0 ? beat * 2 : beat;
            Buffer bell = Bell(Midi(melody[b][n]), len + 1.4, 2.0, 1.6, 0.004, 0.7);
            MixWrapped(loop, bell, Samples(b * bar + onset * beat), 0.16f, L);
        }
    }
    Buffer wet = LoopEcho(loop, beat * 1.5, 0.3f, 0.25f);
    return LoopReverb(wet, 0.4f, 0.8f);
}

struct Clip {
    const char* name;
    std::function<Buffer()> make;
    bool loop;
    /// A short room after a one-shot clip: how much of it, and how long its tail (seconds).
    float wet = 0.25f;
    double tail = 0.2;
};

std::vector<Clip> Clips() {
    std::vector<Clip> c = {
        {"btn", Button, false, 0.15f, 0.1},     {"btn_1", ButtonSoft, false, 0.15f, 0.1},
        {"eat", Eat, false, 0.22f, 0.22},       {"eatYingYang", EatPellet, false, 0.25f, 0.16},
        {"LevelUp", LevelUp, false, 0.3f, 0.5}, {"map_1BG", MapOneMusic, true},
        {"map_2BG", MapTwoMusic, true},         {"startBG", StartMusic, true},
        {"PengZhuang", Bump, false, 0.2f, 0.3}, {"QiPao", Bubbles, false, 0.25f, 0.3},
        {"Failed", Failed, false, 0.3f, 0.4},   {"SpeiesInfo", SpeciesInfo, false, 0.3f, 0.35},
        {"cool", Cool, false, 0.28f, 0.3},      {"good", Good, false, 0.28f, 0.3},
        {"great_1", Great1, false, 0.28f, 0.3}, {"great_2", Great2, false, 0.28f, 0.3},
    };
    static const char* chain[6] = {"delete_1", "delete_2", "delete_3", "delete_4", "delete_5", "delete_6"};
    for (int i = 0; i < 6; ++i) c.push_back({chain[i], [i] { return ChainNote(i); }, false});
    return c;
}

// --- looking at the result ----------------------------------------------------------------

void Spectrogram(const Buffer& b, const std::string& path) {
    const int win = 512, hop = std::max<int>(64, static_cast<int>(b.size() / 600));
    const int frames = std::max<int>(1, static_cast<int>((b.size() - win) / hop));
    const int bins = 256;
    pe::content::Image img(frames, bins);
    for (int fr = 0; fr < frames; ++fr) {
        for (int k = 0; k < bins; ++k) {
            // Direct DFT of one bin, 0 to half the sample rate: slow but simple.
            std::complex<double> acc = 0;
            const double w = kTau * k / win;
            for (int n = 0; n < win; ++n) {
                const double hann = 0.5 - 0.5 * std::cos(kTau * n / (win - 1));
                acc += std::polar(b[fr * hop + n] * hann, -w * n);
            }
            const double db = 20 * std::log10(std::abs(acc) + 1e-9);
            const double v = std::clamp((db + 40) / 80, 0.0, 1.0);
            uint8_t* p = img.At(fr, bins - 1 - k);
            p[0] = static_cast<uint8_t>(255 * std::min(1.0, v * 1.8));
            p[1] = static_cast<uint8_t>(255 * std::clamp(v * 1.8 - 0.6, 0.0, 1.0));
            p[2] = static_cast<uint8_t>(255 * std::clamp(0.4 + v - v * v * 1.2, 0.0, 1.0) * (v > 0.02));
            p[3] = 255;
        }
    }
    pe::content::WritePng(path, img);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, only, spectra;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--seed" && i + 1 < argc)
            gSeed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--spectrograms" && i + 1 < argc)
            spectra = argv[++i];
        else if (!a.empty() && a[0] != '-' && out.empty())
            out = a;
        else {
            std::fprintf(stderr,
                         "synth: unknown argument %s\nusage: synth OUTDIR [--only NAME] [--seed N] "
                         "[--spectrograms DIR]\n",
                         a.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: synth OUTDIR [--only NAME] [--seed N] [--spectrograms DIR]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!spectra.empty()) std::filesystem::create_directories(spectra, ec);
    bool found = only.empty();
    for (const Clip& c : Clips()) {
        if (!only.empty() && only != c.name) continue;
        found = true;
        Buffer b = c.make();
        if (c.loop) {
            Normalise(b, 0.7f);
        } else {
            if (c.tail > 0) b = Reverb(b, c.wet, 0.45f, c.tail);
            FadeEdges(b, 0.001, 0.02);
            Normalise(b, 0.89f);
        }
        const std::string path = out + "/" + c.name + ".wav";
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
            return 1;
        }
        double rms = 0;
        for (float v : b) rms += v * v;
        rms = std::sqrt(rms / std::max<size_t>(1, b.size()));
        std::printf("synth: %-12s %6.2f s  rms %.3f\n", c.name, b.size() / double(kRate), rms);
        if (!spectra.empty()) Spectrogram(b, spectra + "/" + c.name + ".png");
    }
    if (!found) {
        std::fprintf(stderr, "synth: no clip named %s\n", only.c_str());
        return 2;
    }
    return 0;
}
