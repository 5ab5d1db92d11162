// The mixer behind sound sources: one channel per source. The desktop backend
// plays through SDL2_mixer; headless runs and tests use the null mixer, which
// keeps a record of everything played and times clips by their length.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace pe {

class Mixer {
  public:
    virtual ~Mixer() = default;
    /// The backend's name (for log lines).
    virtual std::string_view name() const = 0;
    /// Starts `clip` on `channel` from its start, stopping what the channel played.
    virtual void Play(int channel, const AudioClipPtr& clip, bool loop, float volume) = 0;
    /// Silences a channel.
    virtual void Stop(int channel) = 0;
    /// Sets a channel's volume (0 to 1) at once.
    virtual void SetVolume(int channel, float volume) = 0;
    /// True while the channel sounds.
    virtual bool IsPlaying(int channel) const = 0;
    /// Called once a frame with real seconds.
    virtual void Update(float /*realSeconds*/) {}
    /// The channel's source is gone.
    virtual void Release(int channel) { Stop(channel); }
    /// Every channel holds (true) or goes on where it was (false).
    virtual void SetPaused(bool /*paused*/) {}
    /// Scales every channel's volume (0 silent, 1 as the sources ask).
    virtual void SetMasterVolume(float /*volume*/) {}
};

/// Plays nothing but keeps a record of what was played, timing clips by their length.
class NullMixer : public Mixer {
  public:
    /// One clip started.
    struct Played {
        /// The channel it started on.
        int channel;
        /// The clip's name.
        std::string clip;
        /// True when it loops.
        bool loop;
        /// Its volume, 0 to 1.
        float volume;
        double at;  ///< Mixer time (seconds) when it started.
    };
    std::string_view name() const override { return "null"; }
    void Play(int channel, const AudioClipPtr& clip, bool loop, float volume) override;
    void Stop(int channel) override { voices_.erase(channel); }
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override { return voices_.count(channel) > 0; }
    void Update(float realSeconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    bool paused() const { return paused_; }
    float masterVolume() const { return masterVolume_; }

    /// Everything started, oldest first.
    const std::vector<Played>& played() const { return played_; }
    /// Names of the clips started, oldest first.
    std::vector<std::string> playedNames() const;
    /// Clip sounding on a channel now ("" when silent).
    std::string Current(int channel) const;
    void ClearRecord() { played_.clear(); }

  private:
    struct Voice {
        std::string clip;
        bool loop;
        float volume;
        double remaining;  ///< Seconds left; clips of unknown length sound until stopped.
    };
    std::map<int, Voice> voices_;
    std::vector<Played> played_;
    double time_ = 0;
    bool paused_ = false;
    float masterVolume_ = 1;
};

}  // namespace pe
