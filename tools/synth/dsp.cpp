/*
 * Generates, filters and mixes mono float buffers at kRate and writes them out as WAV data. The
 * source functions each return a new buffer, which Mix or MixWrapped adds into a longer one; the
 * effects return processed copies, while Normalise and FadeEdges work in place. Filters and the
 * reverb carry state from sample to sample, so samples must go through them in order, with a
 * separate instance for each signal. The loop effects use that state on purpose, running the loop
 * several times so that its end rings into its start. WriteWav clips whatever exceeds full scale,
 * so levels should be settled before it.
 */
#include "synth/dsp.h"

#include <algorithm>
#include <cstdio>

namespace synth {

void Mix(Buffer& dst, const Buffer& src, int offset, float gain) {
    // A negative offset is moved to the start, so the whole of src is still heard, only later.
    if (offset < 0) offset = 0;
    if (dst.size() < src.size() + offset) dst.resize(src.size() + offset, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MixWrapped(Buffer& dst, const Buffer& src, int offset, float gain, int loop) {
    if (static_cast<int>(dst.size()) < loop) dst.resize(loop, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) {
        // The remainder of a negative number is negative in C++, hence the second step: offset -3
        // in a loop of 8 gives -3, then 5. The loop length must be positive; a src longer than the
        // loop piles up on itself.
        const int k = ((offset + static_cast<int>(i)) % loop + loop) % loop;
        dst[k] += src[i] * gain;
    }
}

// The two parts meet at 1 when t equals attack. A zero attack never reaches the division, and
// after each further `decay` seconds the level has dropped to about 37%.
float AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Swell(double t, double attack, double hold, double release) {
    if (t < 0) return 0;
    // kTau / 2 is half a turn, so the cosine runs from 1 to -1 and the level from 0 to 1 with a
    // flat slope at both ends. Halfway through the attack it is 0.5.
    if (t < attack) return static_cast<float>(0.5 - 0.5 * std::cos(t / attack * kTau / 2));
    t -= attack;
    if (t < hold) return 1;
    t -= hold;
    if (t < release) return static_cast<float>(0.5 + 0.5 * std::cos(t / release * kTau / 2));
    return 0;
}

// --- filters -------------------------------------------------------------------

namespace {
struct Coeffs {
    double b0, b1, b2, a0, a1, a2;
};
// Kind 0 is low-pass, 1 is band-pass and anything else is high-pass. The results still have to be
// divided by a0, as the callers do, and q must not be zero.
Coeffs Rbj(int kind, double freq, double q) {
    // Keeps the corner below half the sample rate, where the formulas stop working: at 22050 Hz
    // the upper limit is 9922.5 Hz.
    freq = std::clamp(freq, 10.0, kRate * 0.45);
    const double w = kTau * freq / kRate, c = std::cos(w), s = std::sin(w), alpha = s / (2 * q);
    switch (kind) {
        case 0:
            return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        case 1:
            return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
        default:
            return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    }
}
}  // namespace

Biquad Biquad::LowPass(double f, double q) {
    Biquad b;
    b.SetLowPass(f, q);
    return b;
}
Biquad Biquad::BandPass(double f, double q) {
    Biquad b;
    b.SetBandPass(f, q);
    return b;
}
Biquad Biquad::HighPass(double f, double q) {
    Biquad b;
    const Coeffs k = Rbj(2, f, q);
    b.b0_ = k.b0 / k.a0;
    b.b1_ = k.b1 / k.a0;
    b.b2_ = k.b2 / k.a0;
    b.a1_ = k.a1 / k.a0;
    b.a2_ = k.a2 / k.a0;
    return b;
}
// Only the coefficients change; the sample history stays, so a sweep can re-tune in the middle of
// a signal without restarting the filter.
void Biquad::SetLowPass(double f, double q) {
    const Coeffs k = Rbj(0, f, q);
    b0_ = k.b0 / k.a0;
    b1_ = k.b1 / k.a0;
    b2_ = k.b2 / k.a0;
    a1_ = k.a1 / k.a0;
    a2_ = k.a2 / k.a0;
}
void Biquad::SetBandPass(double f, double q) {
    const Coeffs k = Rbj(1, f, q);
    b0_ = k.b0 / k.a0;
    b1_ = k.b1 / k.a0;
    b2_ = k.b2 / k.a0;
    a1_ = k.a1 / k.a0;
    a2_ = k.a2 / k.a0;
}
float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be moved before the newer one is overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// --- sources -------------------------------------------------------------------

Buffer Additive(double freq, double seconds, int partials, double rolloff, double detuneCents, double attack,
                double hold, double release) {
    const int n = Samples(seconds);
    Buffer out(n, 0.0f);
    // Three slightly detuned voices give the tone its width.
    const double detunes[3] = {-detuneCents, 0.0, detuneCents};
    for (double cents : detunes) {
        // 1200 cents make an octave, so the outer voices lie the same musical distance below and
        // above freq.
        const double f = freq * std::pow(2.0, cents / 1200.0);
        for (int h = 1; h <= partials; ++h) {
            // Higher harmonics would fold back as false tones, and all later ones are higher
            // still. At 440 Hz, harmonic 22 (9680 Hz) stays and 23 (10120 Hz) ends the loop.
            if (f * h > kRate * 0.45) break;
            const double amp = 1.0 / std::pow(h, rolloff);
            const double dp = kTau * f * h / kRate;
            // Rotating phasor: cheap and exact enough for a few seconds.
            double re = std::cos(h * 0.7), im = std::sin(h * 0.7);
            const double cr = std::cos(dp), ci = std::sin(dp);
            for (int i = 0; i < n; ++i) {
                out[i] += static_cast<float>(im * amp);
                // Held in a temporary because the next line still needs the old `re`.
                const double r2 = re * cr - im * ci;
                im = re * ci + im * cr;
                re = r2;
            }
        }
    }
    for (int i = 0; i < n; ++i) out[i] *= Swell(static_cast<double>(i) / kRate, attack, hold, release) / 3.0f;
    return out;
}

Buffer Pluck(double freq, double seconds, double brightness, Rng& rng) {
    const int n = Samples(seconds);
    // The delay line holds one period of the string, 50 samples for 440 Hz. At least 2 are kept so
    // that averaging has a neighbour to work with.
    const int period = std::max(2, static_cast<int>(std::lround(kRate / freq)));
    std::vector<float> line(period);
    for (auto& v : line) v = rng.Noise();
    // Soften the excitation for darker plucks.
    for (int pass = 0; pass < static_cast<int>((1 - brightness) * 6); ++pass)
        for (int i = 1; i < period; ++i) line[i] = 0.5f * (line[i] + line[i - 1]);
    Buffer out(n);
    int k = 0;
    float prev = 0;
    for (int i = 0; i < n; ++i) {
        const float cur = line[k];
        // Averaging neighbours on every trip round the line makes high partials die first, as on a
        // real string, and the factor 0.996 makes the whole note fade.
        const float next = 0.5f * (cur + line[(k + 1) % period]) * 0.996f;
        line[k] = next;
        out[i] = cur * 0.7f + prev * 0.3f;
        prev = cur;
        k = (k + 1) % period;
    }
    return out;
}

Buffer Bell(double freq, double seconds, double ratio, double index, double attack, double decay) {
    const int n = Samples(seconds);
    Buffer out(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = AttackDecay(t, attack, decay);
        // The envelope scales the modulation as well as the level, so the bell starts bright and
        // fades towards a plain sine.
        const double mod = std::sin(kTau * freq * ratio * t) * index * env;
        out[i] = static_cast<float>(std::sin(kTau * freq * t + mod) * env);
    }
    return out;
}

Buffer Chirp(double f0, double f1, double seconds, double attack, double decay) {
    const int n = Samples(seconds);
    Buffer out(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        // Phase is summed step by step because f changes; sin(kTau * f * t) would give a wrong
        // pitch. A glide from 200 to 800 passes 400 at half time, so both ends must be positive.
        phase += kTau * f / kRate;
        out[i] = static_cast<float>(std::sin(phase) * AttackDecay(t, attack, decay));
    }
    return out;
}

// --- effects -------------------------------------------------------------------

namespace {

class Schroeder {
  public:
    explicit Schroeder(float room) {
        // Delay lengths are meant for 44100 Hz and scaled to kRate, so 1116 becomes 558. Their
        // differing lengths keep the echoes from coinciding.
        const int combs[4] = {1116, 1188, 1277, 1356};
        const int alls[2] = {556, 441};
        for (int i = 0; i < 4; ++i) comb_[i].assign(combs[i] * kRate / 44100, 0.0f);
        for (int i = 0; i < 2; ++i) all_[i].assign(alls[i] * kRate / 44100, 0.0f);
        // Room 0 to 1 gives 0.7 to 0.98; the factor must stay below 1 or the tail would never die
        // away.
        feedback_ = 0.7f + 0.28f * room;
    }
    // Four damped delay loops run side by side, their average then passes through two short delays
    // in series. Only the reverberated signal is returned, so the callers mix in the dry one.
    float Process(float x) {
        float sum = 0;
        for (int i = 0; i < 4; ++i) {
            auto& buf = comb_[i];
            const float y = buf[cpos_[i]];
            damp_[i] = y * 0.6f + damp_[i] * 0.4f;
            buf[cpos_[i]] = x + damp_[i] * feedback_;
            cpos_[i] = (cpos_[i] + 1) % buf.size();
            sum += y;
        }
        float y = sum * 0.25f;
        for (int i = 0; i < 2; ++i) {
            auto& buf = all_[i];
            const float b = buf[apos_[i]];
            buf[apos_[i]] = y + b * 0.5f;
            y = b - y * 0.5f;
            apos_[i] = (apos_[i] + 1) % buf.size();
        }
        return y;
    }

  private:
    std::vector<float> comb_[4], all_[2];
    size_t cpos_[4] = {0, 0, 0, 0}, apos_[2] = {0, 0};
    float damp_[4] = {0, 0, 0, 0};
    float feedback_;
};

}  // namespace

Buffer LoopReverb(const Buffer& loop, float wet, float room) {
    Schroeder rv(room);
    Buffer out(loop.size());
    const int passes = 3;
    // The reverb state is kept between passes, so the tail of one pass sounds in the start of the
    // next. Only the last pass is stored.
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < loop.size(); ++i) {
            const float y = rv.Process(loop[i]);
            if (p == passes - 1) out[i] = loop[i] * (1 - wet * 0.5f) + y * wet;
        }
    return out;
}

Buffer LoopEcho(const Buffer& loop, double delaySeconds, float feedback, float wet) {
    // The delay must round to at least one sample, since the line is indexed modulo d.
    const size_t d = static_cast<size_t>(Samples(delaySeconds));
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    Buffer out(loop.size());
    for (int p = 0; p < 4; ++p)
        for (size_t i = 0; i < loop.size(); ++i) {
            const float y = line[pos];
            line[pos] = loop[i] + y * feedback;
            pos = (pos + 1) % d;
            if (p == 3) out[i] = loop[i] + y * wet;
        }
    return out;
}

Buffer Reverb(const Buffer& dry, float wet, float room, double tail) {
    Schroeder rv(room);
    Buffer out(dry.size() + Samples(tail), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        // Silence is fed in once the clip ends, so the remaining output is the decaying tail.
        const float x = i < dry.size() ? dry[i] : 0.0f;
        out[i] = x * (1 - wet * 0.5f) + rv.Process(x) * wet;
    }
    return out;
}

void Normalise(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    // A silent buffer has no peak to scale by and is left as it is.
    if (m <= 0) return;
    for (float& v : b) v *= peak / m;
}

void FadeEdges(Buffer& b, double in, double out) {
    // Limiting the fades to the buffer keeps the indexes valid for short clips, where both fades
    // may overlap and multiply. A fade of at least one sample makes its edge sample exactly 0.
    const int ni = std::min<int>(Samples(in), static_cast<int>(b.size()));
    const int no = std::min<int>(Samples(out), static_cast<int>(b.size()));
    for (int i = 0; i < ni; ++i) b[i] *= static_cast<float>(i) / ni;
    for (int i = 0; i < no; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / no;
}

bool WriteWav(const std::string& path, const Buffer& b, int rate) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Writing byte by byte, lowest first, gives the little-endian order WAV needs on any machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) std::fputc((v >> (8 * i)) & 255, f);
    };
    auto u16 = [&](uint16_t v) {
        std::fputc(v & 255, f);
        std::fputc(v >> 8, f);
    };
    const uint32_t data = static_cast<uint32_t>(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // This size leaves out the first 8 bytes of the file, so it is the 44-byte header less 8, plus
    // the samples.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (float v : b) {
        // Clipping comes before the conversion because 1.2 would become 39320, which wraps to a
        // negative 16-bit value.
        const int s = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    const bool ok = std::ferror(f) == 0;
    // The error flag was read first because f is gone after fclose. Closing comes first in the
    // condition so that it happens even after an error, and it can itself report a failed final
    // write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace synth
