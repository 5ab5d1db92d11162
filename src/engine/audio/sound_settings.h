// The player's sound settings, kept in the settings store: mute ("soundMuted",
// an int) and volume ("soundVolume", a float from 0 to 1). The engine reads
// them when a settings store is installed and changes them from the keys: M
// mutes and unmutes, minus and equals step the volume by a tenth. Each change
// is saved at once and said in one log line.
#pragma once

namespace pe {

class Engine;

namespace sound_settings {

constexpr const char* kMutedKey = "soundMuted";
constexpr const char* kVolumeKey = "soundVolume";

/// Applies the saved settings to the engine's sound (unmuted, full volume when none).
void Load(Engine& engine);
void ToggleMute(Engine& engine);
/// Steps the volume by `delta` (clamped to 0..1).
void StepVolume(Engine& engine, float delta);

}  // namespace sound_settings
}  // namespace pe
