// The desktop runtime as the executable reaches it. The executable loads it
// (libprimordial_desktop.so, beside itself or in its library folder) only when
// it opens a window or meets a picture only SDL_image reads, so a headless run
// loads none of SDL, its satellite libraries and the GL driver.
//
// Both sides are built together from one tree with one compiler: the table
// passes C++ types, and `version` guards against a module from another build.
#pragma once
#include <functional>
#include <string>

#include "desktop/runtime.h"
#include "engine/core/backends.h"

namespace pe {
class Engine;
}

namespace pe::desktop {

struct ModuleApi {
    /// Bumped whenever the table changes.
    static constexpr int kVersion = 1;
    int version = kVersion;
    /// Picture decoding through SDL_image (any format it reads).
    ImageDecoder (*imageDecoder)() = nullptr;
    /// The interface's fonts, pictures and overlay pass.
    void (*installInterfaceBackend)(Engine& engine) = nullptr;
    /// Sound through SDL_mixer; false (and silence) without an audio device.
    bool (*installAudio)(Engine& engine) = nullptr;
    /// Opens the window and runs the frame loop until it ends; the exit status.
    int (*runWindowed)(Engine& engine, const WindowOptions& options,
                       std::function<bool(Engine&)> perFrame) = nullptr;
    /// Asks for a screenshot of the next frame drawn.
    void (*requestScreenshot)(const std::string& path) = nullptr;
};

}  // namespace pe::desktop

/// The module's one entry point.
extern "C" const pe::desktop::ModuleApi* primordial_desktop_module();
