/*
 * Connects sound sources to whichever mixer is installed. A source takes a channel number from
 * AudioSystem on its first Play, uses it for its later mixer calls and gives it back in OnDestroy.
 * AudioSystem keeps pause, volume and mute itself, so a newly installed mixer can be brought to
 * the same state. NullMixer is the default, which means there is a mixer to call from the start.
 * Without an engine the sources do nothing.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"

namespace pe {

// --- null mixer -------------------------------------------------------------------

void NullMixer::Play(int channel, const AudioClipPtr& clip, bool loop, float volume) {
    if (!clip) return;
    const float len = clip->length();
    // Overwriting the entry is what stops the channel's earlier clip. A length of 0 means unknown
    // and is stored as -1, which Update never counts down.
    voices_[channel] = Voice{clip->name, loop, volume, len > 0 ? len : -1.0};
    played_.push_back({channel, clip->name, loop, volume, time_});
}

void NullMixer::SetVolume(int channel, float volume) {
    // Changes just the sounding voice; the record in played_ keeps the volume the clip started
    // with.
    if (auto it = voices_.find(channel); it != voices_.end()) it->second.volume = volume;
}

void NullMixer::Update(float dt) {
    // Pausing also freezes time_, so start times in the record leave out paused time.
    if (paused_) return;
    time_ += dt;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop && v.remaining >= 0) {
            v.remaining -= dt;
            if (v.remaining <= 0) {
                // erase returns the next voice, so the increment below must be skipped or one
                // voice would miss its update.
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

std::vector<std::string> NullMixer::playedNames() const {
    std::vector<std::string> out;
    for (auto& p : played_) out.push_back(p.clip);
    return out;
}

std::string NullMixer::Current(int channel) const {
    auto it = voices_.find(channel);
    return it == voices_.end() ? std::string() : it->second.clip;
}

// --- audio system -------------------------------------------------------------------

AudioSystem::AudioSystem() : mixer_(std::make_unique<NullMixer>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::Update() {
    // Unscaled time keeps clip timing independent of the game's time scale; without an engine no
    // time passes.
    const float dt = Engine::Exists() ? Engine::Get().unscaledDeltaTime() : 0.0f;
    mixer_->Update(dt);
}

void AudioSystem::SetMixer(std::unique_ptr<Mixer> mixer) {
    // Silences every channel number handed out so far on the old mixer before it is destroyed. The
    // numbers stay valid, so sources go on using theirs with the new mixer, which then receives
    // the current pause and master volume.
    for (int c = 0; c < nextChannel_; ++c) mixer_->Stop(c);
    mixer_ = mixer ? std::move(mixer) : std::make_unique<NullMixer>();
    mixer_->SetPaused(paused_);
    ApplyMaster();
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    mixer_->SetPaused(paused);
}

void AudioSystem::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMaster();
}

void AudioSystem::SetMuted(bool muted) {
    // The volume is kept while muted: at 0.6, muting sends 0 to the mixer and unmuting sends 0.6
    // again.
    muted_ = muted;
    ApplyMaster();
}

int AudioSystem::AllocateChannel() {
    // Reusing released numbers keeps the channel count at the largest number of channels held at
    // once.
    if (!freeChannels_.empty()) {
        const int c = freeChannels_.back();
        freeChannels_.pop_back();
        return c;
    }
    return nextChannel_++;
}

void AudioSystem::ReleaseChannel(int channel) {
    if (channel < 0) return;
    // The mixer lets go of the channel before its number becomes available again, so the next
    // holder doesn't inherit a sound. Release a channel once per allocation, or two sources could
    // be given the same number.
    mixer_->Release(channel);
    freeChannels_.push_back(channel);
}

void AudioSystem::RegisterClip(const std::string& folder, AudioClipPtr clip) {
    // A later clip with the same folder and name replaces the earlier one.
    if (clip) registered_[folder][clip->name] = std::move(clip);
}

namespace {
bool IsSoundFile(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".wav" || ext == ".ogg" || ext == ".mp3" || ext == ".flac";
}
}  // namespace

std::vector<AudioClipPtr> AudioSystem::LoadAllClips(const std::string& folder) {
    std::map<std::string, AudioClipPtr> generated;
    // Works on a copy, because matched clips are erased below and the registration must survive
    // for the next call.
    if (auto it = registered_.find(folder); it != registered_.end()) generated = it->second;
    std::vector<AudioClipPtr> out;
    std::vector<ResourceFile> files;
    if (Engine::Exists()) files = Engine::Get().resources().ListFolder(folder);
    for (const ResourceFile& f : files) {
        if (auto g = generated.find(f.name); g != generated.end()) {
            out.push_back(g->second);
            // Removed so that the final loop, which adds generated clips without a matching file,
            // doesn't return it twice.
            generated.erase(g);
            continue;
        }
        if (!IsSoundFile(f.path)) continue;
        auto cached = fileCache_.find(f.path);
        // Repeated loads return the same clip object, and so the same id. A file that failed is
        // not cached and is tried again on the next call.
        AudioClipPtr clip = cached != fileCache_.end() ? cached->second : AudioClip::FromFile(f.path);
        if (!clip) continue;
        fileCache_[f.path] = clip;
        out.push_back(clip);
    }
    for (auto& [name, clip] : generated) out.push_back(clip);
    // An empty or missing folder stays quiet; the warning is for a folder whose files gave no
    // clip.
    if (out.empty() && !files.empty())
        Log::Warning("no sound clips in the resources folder \"" + folder + "\"");
    return out;
}

// --- sound source -------------------------------------------------------------------

namespace {
AudioSystem* Audio() {
    return Engine::Exists() ? &Engine::Get().audio() : nullptr;
}
}  // namespace

// The copy starts without a channel. Sharing the number would let either source cut off the
// other's sound, and both would release it.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour<AudioSource>(o),
      clip(o.clip),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      mute(o.mute),
      volume_(o.volume_),
      channel_(-1) {}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    // While muted, the mixer gets 0 but volume_ keeps the requested value. The mute flag is read
    // here and in Play, so changing it takes effect at the next of these calls.
    if (AudioSystem* a = Audio(); a && channel_ >= 0) a->mixer().SetVolume(channel_, mute ? 0 : volume_);
}

void AudioSource::Play() {
    AudioSystem* a = Audio();
    if (!a || !clip) return;
    // Allocated on the first Play and then kept, so playing again replaces this source's own
    // sound.
    if (channel_ < 0) channel_ = a->AllocateChannel();
    a->mixer().Play(channel_, clip, loop, mute ? 0 : volume_);
}

void AudioSource::Stop() {
    if (AudioSystem* a = Audio(); a && channel_ >= 0) a->mixer().Stop(channel_);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = Audio();
    return a && channel_ >= 0 && a->mixer().IsPlaying(channel_);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Only silences the source; the channel stays reserved for when it is enabled again.
    Stop();
}

void AudioSource::OnDestroy() {
    if (AudioSystem* a = Audio(); a && channel_ >= 0) a->ReleaseChannel(channel_);
    // With -1 in place, a later Stop or a second OnDestroy cannot touch a channel that may already
    // belong to another source.
    channel_ = -1;
}

}  // namespace pe
