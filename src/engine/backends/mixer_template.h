// Template of a mixer: what a new audio backend must provide. Install it with
// Engine::SetMixer. One channel per sound source; channel numbers are the
// engine's, from 0 up.
#pragma once
#include "engine/audio/mixer.h"

namespace pe::backend_template {

class TemplateMixer : public Mixer {
  public:
    /// Must name the backend (for log lines).
    std::string_view name() const override { return "template"; }
    /// Must start `clip` from its beginning on `channel` at `volume` (0 to 1), looping when asked,
    /// stopping whatever the channel played. A clip may hold samples (AudioClip::samples) or a
    /// file path to decode.
    void Play(int channel, const AudioClipPtr& clip, bool loop, float volume) override {}
    /// Must silence `channel` (a silent channel is not an error).
    void Stop(int channel) override {}
    /// Must change the volume (0 to 1) of what `channel` plays, at once.
    void SetVolume(int channel, float volume) override {}
    /// Must answer true while `channel` sounds (a clip that ended does not).
    bool IsPlaying(int channel) const override { return false; }
    // Optional: Update (once a frame, real seconds), Release (the source is gone), SetPaused
    // (the game is in the background), SetMasterVolume (0 to 1 over every channel).
};

}  // namespace pe::backend_template
