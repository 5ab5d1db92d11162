// The synthesised sound clips in the build's resources: every clip the game
// names exists, is audible, is not clipped and lasts about as long as its use
// needs; the music loops run seamlessly into their own start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<int16_t> samples;
    double Seconds() const { return rate ? samples.size() / double(rate) : 0; }
};

/// Minimal reader of PCM WAV files; empty result when the file is not one.
Wav ReadWav(const std::string& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(bytes[o])) | uint32_t(uint8_t(bytes[o + 1])) << 8 |
               uint32_t(uint8_t(bytes[o + 2])) << 16 | uint32_t(uint8_t(bytes[o + 3])) << 24;
    };
    auto u16 = [&](size_t o) { return int(uint8_t(bytes[o])) | int(uint8_t(bytes[o + 1])) << 8; };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return w;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::string id = bytes.substr(pos, 4);
        const size_t size = u32(pos + 4);
        if (pos + 8 + size > bytes.size()) break;
        if (id == "fmt " && size >= 16) {
            w.channels = u16(pos + 10);
            w.rate = static_cast<int>(u32(pos + 12));
            w.bits = u16(pos + 22);
        } else if (id == "data" && w.bits == 16) {
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i)
                w.samples[i] = static_cast<int16_t>(u16(pos + 8 + 2 * i));
        }
        pos += 8 + size + (size & 1);
    }
    return w;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / std::max<size_t>(1, count)) / 32768.0;
}

struct ClipCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
};

const ClipCase kClips[] = {
    {"btn", 0.03, 0.3, false},         {"btn_1", 0.03, 0.3, false},   {"eat", 0.1, 0.6, false},
    {"eatYingYang", 0.08, 0.5, false}, {"LevelUp", 0.8, 3.0, false},  {"map_1BG", 30, 60, true},
    {"map_2BG", 30, 60, true},         {"startBG", 20, 60, true},     {"PengZhuang", 0.2, 1.0, false},
    {"QiPao", 0.2, 1.5, false},        {"Failed", 0.8, 3.0, false},   {"SpeiesInfo", 0.6, 3.0, false},
    {"cool", 0.2, 1.5, false},         {"good", 0.2, 1.5, false},     {"great_1", 0.2, 1.5, false},
    {"great_2", 0.2, 1.5, false},      {"delete_1", 0.1, 0.8, false}, {"delete_2", 0.1, 0.8, false},
    {"delete_3", 0.1, 0.8, false},     {"delete_4", 0.1, 0.8, false}, {"delete_5", 0.1, 0.8, false},
    {"delete_6", 0.1, 0.8, false},
};

std::string SoundPath(const std::string& name) {
    return std::string(PRIMORDIAL_GENERATED_RESOURCES) + "/Sound/" + name + ".wav";
}

TEST(SoundClips, EveryClipIsAudibleUnclippedAndOfPlausibleLength) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        const Wav w = ReadWav(SoundPath(c.name));
        ASSERT_FALSE(w.samples.empty()) << "missing or unreadable " << SoundPath(c.name);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GE(w.rate, 22050);
        EXPECT_GE(w.Seconds(), c.minSeconds);
        EXPECT_LE(w.Seconds(), c.maxSeconds);
        int peak = 0, railHits = 0;
        for (int16_t s : w.samples) {
            peak = std::max(peak, std::abs(int(s)));
            if (std::abs(int(s)) >= 32700) ++railHits;
        }
        EXPECT_EQ(railHits, 0) << "clipped";
        EXPECT_GT(peak, 32768 * 0.25) << "too quiet";
        EXPECT_GT(Rms(w.samples, 0, w.samples.size()), 0.03) << "nearly silent";
        if (!c.loop) {
            // One-shots start and end quietly, without a click.
            EXPECT_LT(std::abs(int(w.samples.back())), 300);
        }
    }
}

TEST(SoundClips, MusicLoopsJoinSeamlessly) {
    for (const char* name : {"map_1BG", "map_2BG", "startBG"}) {
        SCOPED_TRACE(name);
        const Wav w = ReadWav(SoundPath(name));
        ASSERT_GT(w.samples.size(), 1000u);
        const auto& s = w.samples;
        // The jump from the last sample to the first is no bigger than the
        // signal's own steps.
        int maxStep = 0;
        for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
        // The level just before the end matches the level just after the start:
        // no fade out, no gap, no burst at the seam.
        const size_t window = w.rate / 10;
        const double head = Rms(s, 0, window), tail = Rms(s, s.size() - window, window);
        EXPECT_GT(head, 0.01);
        EXPECT_GT(tail, 0.01);
        EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0);
    }
}

TEST(SoundClips, ClipsSoundDifferent) {
    // No two clips are the same sound: compare level envelopes in 20 ms frames.
    std::map<std::string, std::vector<double>> envelopes;
    for (const ClipCase& c : kClips) {
        const Wav w = ReadWav(SoundPath(c.name));
        std::vector<double> env;
        for (size_t i = 0; i + 441 <= w.samples.size() && env.size() < 40; i += 441)
            env.push_back(Rms(w.samples, i, 441));
        envelopes[c.name] = env;
    }
    for (auto a = envelopes.begin(); a != envelopes.end(); ++a)
        for (auto b = std::next(a); b != envelopes.end(); ++b) {
            double diff = 0;
            const size_t n = std::max(a->second.size(), b->second.size());
            for (size_t i = 0; i < n; ++i) {
                const double x = i < a->second.size() ? a->second[i] : 0,
                             y = i < b->second.size() ? b->second[i] : 0;
                diff += std::fabs(x - y);
            }
            EXPECT_GT(diff / n, 0.004) << a->first << " vs " << b->first;
        }
}

TEST(SoundClips, SynthIsDeterministic) {
    // Rendering a clip again gives the very bytes of the build's copy.
    const std::string dir = ::testing::TempDir() + "/synth_again";
    const std::string cmd =
        std::string("\"") + PRIMORDIAL_SYNTH + "\" \"" + dir + "\" --only eat > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string again = slurp(dir + "/eat.wav");
    EXPECT_FALSE(again.empty());
    EXPECT_EQ(again, slurp(SoundPath("eat")));
    const std::string bad =
        std::string("\"") + PRIMORDIAL_SYNTH + "\" \"" + dir + "\" --only nosuchclip 2> /dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0) << "an unknown clip name is an error";
}

}  // namespace
