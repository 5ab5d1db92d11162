// The executable's side of the desktop runtime module (desktop/desktop_module.h):
// finding and loading it, and decoding pictures without it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "desktop/desktop_module.h"
#include "engine/core/backends.h"

namespace app {

/// The folder of the running executable.
std::filesystem::path ExecutableDir();
/// The desktop runtime, loaded on first use (from any thread); nullptr when it
/// cannot be loaded, which one line on standard error says once.
const pe::desktop::ModuleApi* Desktop();
/// PNG pictures (all the game's own) decoded here; any other format by the
/// desktop runtime's decoder, loaded when first needed.
pe::ImageDecoder PictureDecoder();
/// Decodes a PNG file's bytes into RGBA rows, top first; false when they are
/// not a PNG picture this build can read, or one over 16384 pixels a side.
bool DecodePng(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace app
