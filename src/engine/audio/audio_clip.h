// Sound clips: 16-bit samples in memory, or a file the mixer decodes. Of a WAV
// file the engine reads only the format and the length (so headless runs know
// how long a sound plays); its sound is decoded by the backend's mixer when it
// is first played, as files of other formats are.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pe {

/// A sound: generated samples, or a file the mixer reads.
class AudioClip {
  public:
    /// The clip's name (sources and the sound player find clips by it).
    std::string name;
    /// Interleaved samples (empty for a clip the mixer reads from `path`).
    std::vector<int16_t> samples;
    /// Samples per second per channel.
    int sampleRate = 44100;
    /// 1 mono, 2 stereo.
    int channels = 1;
    /// File behind the clip (empty for generated clips).
    std::string path;

    /// A clip of generated samples.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int sampleRate = 44100, int channels = 1);
    /// A clip from a file named after the file (without folder and extension),
    /// for the mixer to decode. Of a WAV file (PCM 8/16/24/32-bit, float) the
    /// format and length are read at once; nullptr with a log line when the file
    /// is missing or a WAV file is malformed or of another encoding.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path);

    /// Length in seconds (0 when unknown: a file clip of a format the engine does not read).
    float length() const;
    /// Unique per clip for the process (the backend's cache key).
    uint64_t id() const { return id_; }
    /// An empty clip with its own id.
    AudioClip();

  private:
    uint64_t id_;
    uint64_t fileFrames_ = 0;  // a WAV file's length in frames (its samples stay in the file)
};

/// A shared clip.
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace pe
