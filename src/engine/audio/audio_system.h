// Sound: the mixer in use, channels for sound sources, and clips loaded by
// folder from the resources.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace pe {

class AudioSystem {
  public:
    AudioSystem();
    ~AudioSystem();
    /// Once a frame: advances the mixer by the frame's real time.
    void Update();

    /// Uses this mixer from now on (nullptr: the null mixer). Sounding clips stop.
    void SetMixer(std::unique_ptr<Mixer> mixer);
    Mixer& mixer() { return *mixer_; }
    /// The null mixer when it is the one in use (tests read its record), else nullptr.
    NullMixer* nullMixer() { return dynamic_cast<NullMixer*>(mixer_.get()); }

    /// Holds every sound while the game is paused; resumes them after.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    /// The player's volume, 0 to 1, and mute; together they scale every sound.
    void SetVolume(float volume);
    void SetMuted(bool muted);
    float volume() const { return volume_; }
    bool muted() const { return muted_; }

    /// A fresh channel for a sound source.
    int AllocateChannel();
    void ReleaseChannel(int channel);

    /// Every clip in a resources folder ("Sound"), in the order the resources
    /// list the folder (generated clips registered for the folder take the
    /// place of same-named files; others follow by name). Files that cannot be
    /// read are skipped with a log line; a missing folder gives an empty list.
    std::vector<AudioClipPtr> LoadAllClips(const std::string& folder);
    /// Generated clips registered under a folder: LoadAllClips returns them
    /// along with (and instead of same-named) files.
    void RegisterClip(const std::string& folder, AudioClipPtr clip);

  private:
    std::unique_ptr<Mixer> mixer_;
    int nextChannel_ = 0;
    std::vector<int> freeChannels_;
    std::map<std::string, std::map<std::string, AudioClipPtr>> registered_;
    std::map<std::string, AudioClipPtr> fileCache_;
    bool paused_ = false, muted_ = false;
    float volume_ = 1;
    void ApplyMaster() { mixer_->SetMasterVolume(muted_ ? 0.0f : volume_); }
};

}  // namespace pe
