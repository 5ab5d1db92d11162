// Sound sources on the null mixer, WAV reading and folder loading.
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

std::vector<uint8_t> Wav(int bits, int channels, int rate, const std::vector<int>& samples) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) { b.push_back(v & 0xff), b.push_back(v >> 8); };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * bits / 8);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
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
    NullMixer& mixer = *engine.audio().nullMixer();
};

TEST_F(AudioTest, EachSourceIsOneChannel) {
    Object* o = Object::Create("AudioManager");
    auto* effects = o->AddComponent<AudioSource>();
    auto* second = o->AddComponent<AudioSource>();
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

    engine.RunSeconds(0.6);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_FALSE(second->isPlaying());  // its clip was half a second long
    engine.RunSeconds(0.5);
    EXPECT_FALSE(effects->isPlaying());
}

TEST_F(AudioTest, PlayWhenActivatedLoopsAndStopsWhenDeactivated) {
    Object* o = Object::Create("music");
    o->SetActive(false);
    auto* music = o->AddComponent<AudioSource>();
    music->clip = Tone("map_1BG", 0.1f);
    music->loop = true;
    EXPECT_TRUE(mixer.played().empty());
    o->SetActive(true);
    ASSERT_EQ(mixer.played().size(), 1u);
    EXPECT_TRUE(mixer.played()[0].loop);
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

TEST(AudioClipWav, DecodesPcmAndRejectsOtherData) {
    std::vector<int16_t> s;
    int rate = 0, ch = 0;
    ASSERT_TRUE(AudioClip::DecodeWav(Wav(16, 2, 8000, {1000, -1000, 32767, -32768}), s, rate, ch));
    EXPECT_EQ(s, (std::vector<int16_t>{1000, -1000, 32767, -32768}));
    EXPECT_EQ(rate, 8000);
    EXPECT_EQ(ch, 2);
    ASSERT_TRUE(AudioClip::DecodeWav(Wav(8, 1, 8000, {128, 255, 0}), s, rate, ch));
    EXPECT_EQ(s, (std::vector<int16_t>{0, 127 << 8, -32768}));
    EXPECT_FALSE(AudioClip::DecodeWav({'R', 'I', 'F', 'F', 0, 0}, s, rate, ch));
    auto bad = Wav(16, 1, 8000, {1});
    bad[20] = 2;  // ADPCM
    EXPECT_FALSE(AudioClip::DecodeWav(bad, s, rate, ch));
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
    engine.audio().RegisterClip("Sound", Tone("btn", 0.1f));

    ScopedLogCapture capture;
    auto clips = engine.audio().LoadAllClips("Sound");
    std::vector<std::string> names;
    for (auto& c : clips) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"LevelUp", "eat", "btn"}));
    EXPECT_NEAR(clips[0]->length(), 1.0f, 1e-6f);
    EXPECT_EQ(capture.Count("broken.wav"), 1);

    EXPECT_TRUE(engine.audio().LoadAllClips("NoSuchFolder").empty());
    EXPECT_TRUE(capture.Contains("NoSuchFolder"));
    fs::remove_all(root);
}

}  // namespace
