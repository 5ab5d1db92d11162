/*
 * Fills a table of function pointers once, on the first call, and returns the same address ever
 * after, so the window, drawing and sound code is reached through one exported function.
 */
#include "desktop/desktop_module.h"

#include "desktop/audio_sdl.h"
#include "desktop/ui_renderer.h"

extern "C" const pe::desktop::ModuleApi* primordial_desktop_module() {
    static const pe::desktop::ModuleApi api = [] {
        pe::desktop::ModuleApi a;
        a.imageDecoder = &pe::desktop::SdlImageDecoder;
        a.installInterfaceBackend = [](pe::Engine& engine) { pe::desktop::InstallInterfaceBackend(engine); };
        a.installAudio = &pe::desktop::InstallAudio;
        a.runWindowed = &pe::desktop::RunWindowed;
        a.requestScreenshot = &pe::desktop::RequestScreenshot;
        return a;
    }();
    return &api;
}
