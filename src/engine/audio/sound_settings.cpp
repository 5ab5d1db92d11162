/*
 * Carries mute and volume between the settings store and the audio system. Loading pushes the
 * stored values, or the defaults, into the sound; a key press changes the sound first, then the
 * result is read back from it, stored and logged.
 */
#include "engine/audio/sound_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

namespace pe::sound_settings {

namespace {
// Rounds to the nearest whole number where a plain cast would cut the fraction off, so 0.7 reads
// "70%".
std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}
}  // namespace

void Load(Engine& engine) {
    SettingsStore& store = engine.settings();
    AudioSystem& audio = engine.audio();
    audio.SetMuted(store.HasKey(kMutedKey) && store.GetInt(kMutedKey) != 0);
    audio.SetVolume(store.HasKey(kVolumeKey) ? store.GetFloat(kVolumeKey) : 1.0f);
    if (audio.muted()) Log::Info("sound is muted (M turns it back on)");
}

void ToggleMute(Engine& engine) {
    AudioSystem& audio = engine.audio();
    audio.SetMuted(!audio.muted());
    engine.settings().SetInt(kMutedKey, audio.muted() ? 1 : 0);
    Log::Info(audio.muted() ? "sound muted (M turns it back on)"
                            : "sound on, volume " + Percent(audio.volume()));
}

void StepVolume(Engine& engine, float delta) {
    AudioSystem& audio = engine.audio();
    // Steps land on whole tenths.
    audio.SetVolume(std::round((audio.volume() + delta) * 10) / 10);
    // The volume is read back, not reused from the sum above, so what is saved is what the audio
    // system holds.
    engine.settings().SetFloat(kVolumeKey, audio.volume());
    Log::Info("volume " + Percent(audio.volume()) + (audio.muted() ? " (muted)" : ""));
}

}  // namespace pe::sound_settings
