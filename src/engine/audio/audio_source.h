// A sound source on a scene object: one clip at a time on its own mixer
// channel. With playOnAwake it starts its clip each time it is activated; it
// stops when deactivated or destroyed.
#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace pe {

/// A sound source on an object: one mixer channel playing one clip at a time.
class AudioSource : public Behaviour<AudioSource> {
    PE_COMPONENT(AudioSource)
  public:
    /// The clip Play starts.
    AudioClipPtr clip;
    /// True: the clip repeats until stopped.
    bool loop = false;
    /// True: the clip starts when the source is activated.
    bool playOnAwake = true;
    /// True: the source sounds at volume 0.
    bool mute = false;

    /// Volume, 0 to 1.
    float volume() const { return volume_; }
    /// 0 to 1; applies at once to a sounding clip.
    void SetVolume(float v);
    /// Plays `clip` from its start (stopping what this source played).
    void Play();
    /// Stops the clip.
    void Stop();
    /// True while the clip sounds.
    bool isPlaying() const;
    /// The mixer channel of this source (-1 before its first sound).
    int channel() const { return channel_; }

    AudioSource() = default;
    /// A copy with the same settings and its own channel.
    AudioSource(const AudioSource& o);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float volume_ = 1;
    int channel_ = -1;
};

}  // namespace pe
