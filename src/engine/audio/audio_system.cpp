#include "engine/audio/audio_system.h"

namespace pe {
AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;
void AudioSystem::Update() {}
}  // namespace pe
