// A sound source on a scene object: one clip at a time on its own mixer
// channel. With playOnAwake it starts its clip each time it is activated; it
// stops when deactivated or destroyed.
#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace pe {

class AudioSource : public Behaviour<AudioSource> {
    PE_COMPONENT(AudioSource)
  public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    float volume() const { return volume_; }
    /// 0 to 1; applies at once to a sounding clip.
    void SetVolume(float v);
    /// Plays `clip` from its start (stopping what this source played).
    void Play();
    void Stop();
    bool isPlaying() const;
    /// The mixer channel of this source (-1 before its first sound).
    int channel() const { return channel_; }

    AudioSource() = default;
    AudioSource(const AudioSource& o);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float volume_ = 1;
    int channel_ = -1;
};

}  // namespace pe
