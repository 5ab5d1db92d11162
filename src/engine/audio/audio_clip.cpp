/*
 * Turns ready-made samples or files into clips. FromFile goes by the extension: a .wav file is
 * read whole and passed to DecodeWav, which finds the format and data chunks and then converts to
 * 16 bits, while another file yields a clip with just a name and path, whose length() is 0. The
 * constructor draws the id from a process-wide atomic counter.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

bool AudioClip::DecodeWav(const std::vector<uint8_t>& b, std::vector<int16_t>& out, int& rate,
                          int& channels) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    int format = 0, bits = 0;
    // From here on a failed decode can leave these two changed, so a caller should use the outputs
    // only after true.
    rate = channels = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks may come in either order, so the loop just remembers where the data lies and
    // conversion waits until the format is known. Unknown chunks are stepped over.
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t size = U32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        const size_t avail = b.size() - (pos + 8);
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            // For 0xFFFE the format code is taken from offset 24 instead, which needs at least 26
            // bytes in the chunk.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            data = body;
            // A chunk that claims more bytes than the file holds is cut to what is there, so a
            // truncated file still decodes.
            dataSize = std::min<size_t>(size, avail);
        }
        // Chunks are padded to an even size: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (!data || channels <= 0 || channels > 8 || rate <= 0) return false;
    const int bytes = bits / 8;
    // Besides choosing the supported formats, this rules out a sample size of zero bytes before
    // the division below.
    if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
          (format == 3 && bits == 32)))
        return false;
    // Counts single samples across all channels, and drops an incomplete last one: 7 bytes of
    // 16-bit data give 3.
    const size_t n = dataSize / bytes;
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = data + i * bytes;
        int32_t v = 0;
        // Floats are clamped to -1..1, with NaN as silence. Unsigned 8-bit samples are centred on
        // 128, so 128 becomes 0 and 255 becomes 32512. Wider integers keep their top 16 bits;
        // 24-bit ones are first moved to the top of the word so that the sign survives the shift.
        if (format == 3) {
            float f;
            std::memcpy(&f, p, 4);
            v = static_cast<int32_t>(
                std::lround(std::fmax(-1.0f, std::fmin(1.0f, std::isnan(f) ? 0 : f)) * 32767));
        } else if (bits == 8)
            v = (static_cast<int>(p[0]) - 128) << 8;
        else if (bits == 16)
            v = static_cast<int16_t>(U16(p));
        else if (bits == 24)
            v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 16;
        else
            v = static_cast<int32_t>(U32(p)) >> 16;
        out[i] = static_cast<int16_t>(v);
    }
    return true;
}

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
        // One read of the whole file (a byte-by-byte stream read costs more than the decoding).
        std::vector<uint8_t> bytes;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), size);
            // Trims the buffer to what was really read, so a short read doesn't leave zero bytes
            // to be decoded as sound.
            bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        }
        if (!DecodeWav(bytes, c->samples, c->sampleRate, c->channels)) {
            Log::Warning("sound " + path + " is not a WAV file we can read; skipped");
            return nullptr;
        }
    }
    return c;
}

float AudioClip::length() const {
    // 88200 samples in 2 channels at 44100 last one second.
    if (samples.empty() || sampleRate <= 0 || channels <= 0) return 0;
    return static_cast<float>(samples.size()) / static_cast<float>(channels) / static_cast<float>(sampleRate);
}

}  // namespace pe
