// Sound sources on the null mixer, WAV files' formats and lengths, and folder loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"

using namespace pe;

namespace {

AudioClipPtr Tone(const std::string& name, float seconds) {
    return AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100), 1000);
}

// Builds a plain PCM file with a 44-byte header. The samples are counted over all channels,
// interleaved, and bits must be 8 or 16, because any other depth is written as two bytes a sample
// and would disagree with dataSize.
std::vector<uint8_t> Wav(int bits, int channels, int rate, const std::vector<int>& samples) {
    std::vector<uint8_t> b;
    // Shifting the bytes out lowest first gives the little-endian order that WAV needs, whatever
    // the host's own order is.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) { b.push_back(v & 0xff), b.push_back(v >> 8); };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * bits / 8);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes, hence 36 and not 44: 500 mono 16-bit samples give
    // a dataSize of 1000 and a RIFF size of 1036.
    u32(36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16), u16(1), u16(static_cast<uint16_t>(channels)), u32(rate), u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8)), u16(static_cast<uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(dataSize);
    for (int s : samples) {
        if (bits == 8)
            b.push_back(static_cast<uint8_t>(s));
        else
            u16(static_cast<uint16_t>(s));
    }
    return b;
}

struct AudioTest : ::testing::Test {
    Engine engine;
    // Must stay below engine, since members are initialised in order and this reference points
    // into it. The dereference relies on a new engine starting out with the null mixer.
    NullMixer& mixer = *engine.audio().nullMixer();
};

TEST_F(AudioTest, EachSourceIsOneChannel) {
    Object* o = Object::Create("AudioManager");
    auto* effects = o->AddComponent<AudioSource>();
    auto* second = o->AddComponent<AudioSource>();
    // With playOnAwake off, the explicit Play calls below are the only starts that playedNames is
    // expected to list.
    effects->playOnAwake = second->playOnAwake = false;

    effects->clip = Tone("btn", 0.2f);
    effects->Play();
    effects->clip = Tone("Failed", 1.0f);
    effects->Play();  // cuts the button sound
    second->clip = Tone("delete_1", 0.5f);
    second->Play();  // on its own channel: "Failed" goes on
    EXPECT_NE(effects->channel(), second->channel());
    EXPECT_EQ(mixer.Current(effects->channel()), "Failed");
    EXPECT_EQ(mixer.playedNames(), (std::vector<std::string>{"btn", "Failed", "delete_1"}));

    // 0.6 s is past the end of "delete_1" (0.5 s) but not of "Failed" (1.0 s); the further 0.5 s
    // below makes 1.1 s and ends that one too.
    engine.RunSeconds(0.6);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_FALSE(second->isPlaying());  // its clip was half a second long
    engine.RunSeconds(0.5);
    EXPECT_FALSE(effects->isPlaying());
}

TEST_F(AudioTest, PlayWhenActivatedLoopsAndStopsWhenDeactivated) {
    Object* o = Object::Create("music");
    // Deactivated before the source is added, so that clip and loop are set by the time activation
    // starts it. On an active object the waking hooks would run inside AddComponent, before there
    // is a clip.
    o->SetActive(false);
    auto* music = o->AddComponent<AudioSource>();
    music->clip = Tone("map_1BG", 0.1f);
    music->loop = true;
    EXPECT_TRUE(mixer.played().empty());
    o->SetActive(true);
    ASSERT_EQ(mixer.played().size(), 1u);
    EXPECT_TRUE(mixer.played()[0].loop);
    // Ten times the clip's 0.1 s, so only looping can keep it playing. The repeats are not new
    // plays: the count is 2 after the next activation, not 12.
    engine.RunSeconds(1);
    EXPECT_TRUE(music->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    o->SetActive(true);
    EXPECT_EQ(mixer.played().size(), 2u);  // starts again from the top

    auto* silent = o->AddComponent<AudioSource>();  // no clip: nothing happens
    silent->Play();
    EXPECT_FALSE(silent->isPlaying());
    EXPECT_EQ(mixer.played().size(), 2u);
}

// A WAV file of any format: `fmt` is the format chunk's body, `claimed` the
// data chunk's stated size and `held` the bytes that follow it in the file;
// `before` is put ahead of the data chunk (other chunks).
std::vector<uint8_t> WavFile(const std::vector<uint8_t>& fmt, uint32_t claimed, uint32_t held,
                             const std::vector<uint8_t>& before = {}) {
    // The RIFF size stays 0, so the cases that expect a clip expect it without help from that
    // field.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(static_cast<uint32_t>(fmt.size()));
    b.insert(b.end(), fmt.begin(), fmt.end());
    b.insert(b.end(), before.begin(), before.end());
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(claimed);
    // Resizing by held and not by claimed is what lets a case describe a file that ends before its
    // data chunk should.
    b.resize(b.size() + held, 0x11);
    return b;
}

// Returns the 16-byte body of a format chunk, or the 40-byte extensible one when subFormat is
// given. The integer division rounds the block size down, so 12 bits on one channel state a block
// of 1 byte.
std::vector<uint8_t> Fmt(int format, int channels, int rate, int bits, int subFormat = -1) {
    std::vector<uint8_t> f;
    auto u16 = [&](int v) { f.push_back(v & 0xff), f.push_back((v >> 8) & 0xff); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    u16(format), u16(channels), u32(rate), u32(rate * channels * bits / 8), u16(channels * bits / 8),
        u16(bits);
    // The extension is its size (22), the valid bits, an empty speaker mask and the sub-format,
    // which holds the real format in its first two bytes. That makes 26 bytes, and the resize
    // fills the rest with zeros up to 40.
    if (subFormat >= 0) u16(22), u16(bits), u32(0), u16(subFormat), f.resize(40, 0);
    return f;
}

TEST(AudioClipWav, AFileIsReadForItsFormatAndLengthAndLeftToTheMixer) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("pe_wav_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stated size is 3 but four bytes follow, as RIFF chunks are padded to an even length. A
    // reader that skipped only 3 would be one byte off when it looks for the data chunk.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd size, padded
    // The expected length is the bytes held divided by rate, channels and bytes per sample:
    // "pcm16_stereo" has 16000 / (8000 * 2 * 2) = 0.5 s, and "cut_short" counts its 500 bytes, not
    // the 2000 claimed, for 0.25 s. Refused cases leave rate and channels at 0, as they are not
    // compared.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int rate, channels;
        float seconds;  // below 0: refused
    } cases[] = {
        {"pcm16_stereo", WavFile(Fmt(1, 2, 8000, 16), 16000, 16000), 8000, 2, 0.5f},
        {"pcm8", WavFile(Fmt(1, 1, 1000, 8), 250, 250), 1000, 1, 0.25f},
        {"pcm24", WavFile(Fmt(1, 1, 1000, 24), 3000, 3000), 1000, 1, 1.0f},
        {"pcm32", WavFile(Fmt(1, 1, 1000, 32), 2000, 2000), 1000, 1, 0.5f},
        {"float", WavFile(Fmt(3, 1, 2000, 32), 8000, 8000), 2000, 1, 1.0f},
        {"extensible", WavFile(Fmt(0xFFFE, 1, 1000, 16, 1), 1000, 1000), 1000, 1, 0.5f},
        {"other_chunk_first", WavFile(Fmt(1, 1, 1000, 16), 2000, 2000, list), 1000, 1, 1.0f},
        {"cut_short", WavFile(Fmt(1, 1, 1000, 16), 2000, 500), 1000, 1, 0.25f},
        {"adpcm", WavFile(Fmt(2, 1, 1000, 4), 500, 500), 0, 0, -1},
        {"extensible_adpcm", WavFile(Fmt(0xFFFE, 1, 1000, 16, 2), 1000, 1000), 0, 0, -1},
        {"pcm12", WavFile(Fmt(1, 1, 1000, 12), 1500, 1500), 0, 0, -1},
        {"no_channels", WavFile(Fmt(1, 0, 1000, 16), 100, 100), 0, 0, -1},
        {"no_rate", WavFile(Fmt(1, 1, 0, 16), 100, 100), 0, 0, -1},
        {"no_data", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, 0, -1},
        {"not_riff", {'n', 'o', 'p', 'e', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, 0, -1},
        {"stub", {'R', 'I', 'F', 'F', 0, 0}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / (std::string(c.name) + ".wav");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before FromFile opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        // A new capture for each case keeps the counts below to the messages of this one file.
        ScopedLogCapture capture;
        AudioClipPtr clip = AudioClip::FromFile(path.string());
        if (c.seconds < 0) {
            EXPECT_FALSE(clip);
            // A refusal is reported exactly once, with the file's name in the message.
            EXPECT_EQ(capture.Count(c.name), 1);
            continue;
        }
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->path, path.string());
        EXPECT_TRUE(clip->samples.empty());  // the mixer reads the file
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-6f);
        // Accepted files are read without a message, and that includes "cut_short".
        EXPECT_EQ(capture.Count(c.name), 0);
    }
    fs::remove_all(dir);
}

TEST_F(AudioTest, LoadAllClipsReadsTheFolderByName) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("pe_audio_" + std::to_string(::getpid()));
    fs::create_directories(root / "Sound");
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(root / "Sound" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    write("eat.wav", Wav(16, 1, 1000, std::vector<int>(500, 5)));
    write("LevelUp.wav", Wav(16, 1, 1000, std::vector<int>(1000, 5)));
    write("broken.wav", {'n', 'o', 'p', 'e'});
    write("notes.txt", {'x'});
    engine.resources().AddOverlayRoot(root.string());
    // Registered under the same name as the folder on disk, so one load has to bring both kinds
    // together.
    engine.audio().RegisterClip("Sound", Tone("btn", 0.1f));

    ScopedLogCapture capture;
    auto clips = engine.audio().LoadAllClips("Sound");
    std::vector<std::string> names;
    for (auto& c : clips) names.push_back(c->name);
    // Files come first, ordered with capitals ahead of small letters, and the registered clip
    // follows them although "btn" would sort before "eat". The broken file is left out with one
    // message, and the text file is passed over.
    EXPECT_EQ(names, (std::vector<std::string>{"LevelUp", "eat", "btn"}));
    EXPECT_NEAR(clips[0]->length(), 1.0f, 1e-6f);
    EXPECT_EQ(capture.Count("broken.wav"), 1);

    // A folder that does not exist gives an empty list and a message, not an exception.
    EXPECT_TRUE(engine.audio().LoadAllClips("NoSuchFolder").empty());
    EXPECT_TRUE(capture.Contains("NoSuchFolder"));
    fs::remove_all(root);
}

}  // namespace
