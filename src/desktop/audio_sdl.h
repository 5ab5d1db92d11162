// Sound through SDL2_mixer: one mixer channel per sound source. Generated
// clips are handed over as in-memory WAV images; file clips are read by
// SDL2_mixer (WAV, OGG, MP3, FLAC). Under CI a dummy or disk SDL audio driver
// works (SDL_AUDIODRIVER=dummy).
#pragma once
#include <memory>

#include "engine/audio/mixer.h"

namespace pe {
class Engine;
}

namespace pe::desktop {

/// Opens the audio device; nullptr (with one log line) when there is none.
std::unique_ptr<Mixer> OpenSdlMixer();
/// Installs an SDL2_mixer mixer on the engine; false (the null mixer stays) when no device opens.
bool InstallAudio(Engine& engine);

}  // namespace pe::desktop
