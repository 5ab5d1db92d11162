#include "engine/audio/audio_clip.h"

#include <algorithm>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>

#include "engine/core/log.h"

namespace pe {

namespace {
std::atomic<uint64_t> g_nextClipId{1};

uint32_t U32(const uint8_t* p) {
    // Assembling the bytes lowest first makes the result independent of the host's byte order and
    // of alignment. The top byte is widened to unsigned because shifting it as an int could reach
    // the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

AudioClip::AudioClip() : id_(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int rate,
                                                  int ch) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples = std::move(samples);
    // Zero or negative values fall back to 44100 and 1, so length() has usable divisors.
    c->sampleRate = rate > 0 ? rate : 44100;
    c->channels = ch > 0 ? ch : 1;
    return c;
}

namespace {

/// What a WAV file's chunks say of its sound.
struct WavFormat {
    int format = 0, bits = 0, rate = 0, channels = 0;
    bool hasData = false;
    uint64_t dataBytes = 0;  // what the file holds of the data chunk
};

// Walks the RIFF chunks by their headers alone (the sound data is skipped, not
// read); false when it is not a WAV file of a format the mixers play.
bool ReadWavFormat(std::istream& in, WavFormat& w) {
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    uint8_t head[12];
    if (end < 12 || !in.read(reinterpret_cast<char*>(head), 12)) return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    for (uint64_t pos = 12; pos + 8 <= static_cast<uint64_t>(end);) {
        uint8_t chunk[8];
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const uint32_t size = U32(chunk + 4);
        const uint64_t avail = static_cast<uint64_t>(end) - (pos + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            uint8_t body[26] = {};
            const size_t want = size >= 26 && avail >= 26 ? 26 : 16;
            if (!in.read(reinterpret_cast<char*>(body), static_cast<std::streamsize>(want))) break;
            w.format = U16(body);
            w.channels = U16(body + 2);
            w.rate = static_cast<int>(U32(body + 4));
            w.bits = U16(body + 14);
            if (w.format == 0xFFFE && want == 26) w.format = U16(body + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            w.hasData = true;
            w.dataBytes = std::min<uint64_t>(size, avail);
        }
        pos += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    if (!w.hasData || w.channels <= 0 || w.channels > 8 || w.rate <= 0) return false;
    return (w.format == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32)) ||
           (w.format == 3 && w.bits == 32);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("sound " + path + " is missing");
        return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    const std::filesystem::path p(path);
    c->name = p.stem().string();
    c->path = path;
    std::string ext = p.extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == ".wav") {
        // Only the chunks' headers are read: the mixer decodes the sound from
        // the file when it is first played, so a run that plays nothing (a
        // headless one) reads no sound data at all.
        WavFormat w;
        if (!ReadWavFormat(in, w)) {
            Log::Warning("sound " + path + " is not a WAV file we can read; skipped");
            return nullptr;
        }
        c->sampleRate = w.rate;
        c->channels = w.channels;
        c->fileFrames_ = w.dataBytes / static_cast<uint64_t>(w.bits / 8 * w.channels);
    }
    return c;
}

float AudioClip::length() const {
    if (sampleRate <= 0 || channels <= 0) return 0;
    if (samples.empty())
        return static_cast<float>(static_cast<double>(fileFrames_) / static_cast<double>(sampleRate));
    return static_cast<float>(samples.size()) / static_cast<float>(channels) / static_cast<float>(sampleRate);
}

}  // namespace pe
