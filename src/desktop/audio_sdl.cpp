/*
 * Plays engine clips on numbered SDL2_mixer channels. Opening starts SDL audio, then the device,
 * and only then builds the mixer, whose destructor undoes both steps. A clip becomes an SDL chunk
 * the first time it is played, and that chunk is kept under the clip's id until the mixer is
 * destroyed.
 */
#include "desktop/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace pe::desktop {

namespace {

// Writes a 44-byte header, lowest byte first, and then the samples at 2 bytes each. For 44100 mono
// samples data is 88200 and the RIFF size is 88236, which leaves out the file's first 8 bytes.
std::vector<uint8_t> WavImage(const AudioClip& c) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) { b.push_back(v & 0xff), b.push_back(static_cast<uint8_t>(v >> 8)); };
    const uint32_t data = static_cast<uint32_t>(c.samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16), u16(1), u16(static_cast<uint16_t>(c.channels)), u32(static_cast<uint32_t>(c.sampleRate));
    u32(static_cast<uint32_t>(c.sampleRate * c.channels * 2)), u16(static_cast<uint16_t>(c.channels * 2)),
        u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    const auto* p = reinterpret_cast<const uint8_t*>(c.samples.data());
    b.insert(b.end(), p, p + data);  // little-endian hosts
    return b;
}

class SdlMixer : public Mixer {
  public:
    ~SdlMixer() override {
        // Channels stop before their chunks are freed, and the chunks go before the device closes.
        Mix_HaltChannel(-1);
        for (auto& [id, e] : chunks_) Mix_FreeChunk(e.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string_view name() const override { return "SDL2_mixer"; }

    void Play(int channel, const AudioClipPtr& clip, bool loop, float volume) override {
        if (!clip || channel < 0) return;
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return;
        // With 16 channels, a request for channel 16 allocates 32 and one for channel 40 allocates
        // 41.
        if (channel >= channels_) channels_ = Mix_AllocateChannels(std::max(channel + 1, channels_ * 2));
        Mix_HaltChannel(channel);
        Mix_Volume(channel, Volume(volume));
        Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    }
    void Stop(int channel) override {
        if (channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
    }
    void SetVolume(int channel, float volume) override {
        if (channel >= 0 && channel < channels_) Mix_Volume(channel, Volume(volume));
    }
    bool IsPlaying(int channel) const override {
        // A paused channel still counts as playing, because Mix_Playing ignores pauses.
        return channel >= 0 && channel < channels_ && Mix_Playing(channel);
    }
    void SetPaused(bool paused) override {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    void SetMasterVolume(float volume) override { Mix_MasterVolume(Volume(volume)); }

    int channels_ = 0;

  private:
    static int Volume(float v) {
        // The clamp keeps negative values from SDL, which would take them as a query and leave the
        // volume unchanged. 0.5 becomes 64 of 128.
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    Mix_Chunk* ChunkOf(const AudioClipPtr& clip) {
        auto it = chunks_.find(clip->id());
        if (it != chunks_.end()) return it->second.chunk;
        Mix_Chunk* chunk = nullptr;
        if (!clip->samples.empty()) {
            const auto wav = WavImage(*clip);
            // SDL_mixer decodes into a buffer of its own, so the WAV bytes are needed only during
            // this call. The 1 makes it close the memory stream.
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        } else if (!clip->path.empty()) {
            chunk = Mix_LoadWAV(clip->path.c_str());
        }
        if (!chunk) Log::Warning("sound \"" + clip->name + "\" cannot be played: " + Mix_GetError());
        // A failed load is stored too, as a null chunk, so later plays return early and the
        // warning is logged once per clip id.
        chunks_[clip->id()] = {clip, chunk};
        return chunk;
    }
    struct Entry {
        AudioClipPtr clip;
        Mix_Chunk* chunk;
    };
    std::unordered_map<uint64_t, Entry> chunks_;
};

}  // namespace

std::unique_ptr<Mixer> OpenSdlMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are silent");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("audio: the audio device cannot open (") + Mix_GetError() +
                     "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    auto m = std::make_unique<SdlMixer>();
    m->channels_ = Mix_AllocateChannels(16);
    return m;
}

bool InstallAudio(Engine& engine) {
    auto m = OpenSdlMixer();
    if (!m) return false;
    engine.SetMixer(std::move(m));
    return true;
}

}  // namespace pe::desktop
