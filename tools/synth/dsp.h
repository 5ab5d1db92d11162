// Small synthesis kit for the game's sounds: oscillators, envelopes, filters,
// plucked strings, bells, noise, a loop-safe reverb and WAV output. Mono float
// buffers at one sample rate; everything is deterministic for a given seed.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

/// Seeded generator (SplitMix64).
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t Next() {
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [a, b).
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    /// White noise sample in [-1, 1).
    float Noise() { return static_cast<float>(Uniform() * 2 - 1); }

  private:
    uint64_t s_;
};

inline int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
/// Frequency of a MIDI note number.
inline double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// Adds src into dst starting at sample offset, scaled; grows dst as needed.
void Mix(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);
/// Like Mix, but what falls past loopLength wraps to the start (seamless loops).
void MixWrapped(Buffer& dst, const Buffer& src, int offset, float gain, int loopLength);

/// Attack / decay envelope: linear attack, exponential decay with time constant.
float AttackDecay(double t, double attack, double decay);
/// Attack, sustain for hold seconds, then release (all smooth, raised cosine).
float Swell(double t, double attack, double hold, double release);

/// RBJ biquad.
class Biquad {
  public:
    static Biquad LowPass(double freq, double q);
    static Biquad BandPass(double freq, double q);
    static Biquad HighPass(double freq, double q);
    float Process(float x);
    /// Re-tunes a band-pass or low-pass in place (for sweeps).
    void SetLowPass(double freq, double q);
    void SetBandPass(double freq, double q);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// A tone of additive partials: harmonic n has amplitude amp(n) (n from 1).
Buffer Additive(double freq, double seconds, int partials, double rolloff, double detuneCents, double attack,
                double hold, double release);
/// Plucked string (Karplus-Strong) with a brightness in (0, 1].
Buffer Pluck(double freq, double seconds, double brightness, Rng& rng);
/// FM bell: carrier freq, modulator ratio and index; decay in seconds.
Buffer Bell(double freq, double seconds, double ratio, double index, double attack, double decay);
/// A sine whose frequency glides exponentially from f0 to f1 over the clip.
Buffer Chirp(double f0, double f1, double seconds, double attack, double decay);

/// Schroeder reverb on a loop, steady state: the loop is processed several
/// times over and the last pass kept, so its tail wraps into its start.
Buffer LoopReverb(const Buffer& loop, float wet, float roomSize);
/// Feedback echo in steady state on a loop.
Buffer LoopEcho(const Buffer& loop, double delaySeconds, float feedback, float wet);
/// Plain reverb for one-shot clips (tail included in the returned length).
Buffer Reverb(const Buffer& dry, float wet, float roomSize, double tailSeconds);

/// Scales so the largest magnitude equals peak.
void Normalise(Buffer& b, float peak);
/// Short fades at both ends (removes clicks of one-shot clips).
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);

/// Writes 16-bit mono PCM; false when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& b, int rate = kRate);

}  // namespace synth
