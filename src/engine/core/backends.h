// The interfaces a platform plugs into the engine. Every backend is installed
// one way, with a setter on the engine, and lives as long as that engine:
//   Engine::SetHost           HostBridge      the host application (engine/host/bridge.h)
//   Engine::SetFrameRenderer  FrameRenderer   draws step 9 of each frame
//   Engine::SetOverlayPass    OverlayFactory  the interface pass the frame renderer draws last
//   Engine::SetMixer          Mixer           plays sound sources (engine/audio/mixer.h)
//   Engine::SetImageDecoder   ImageDecoder    turns picture files into pixels
//   Engine::SetFontMetrics    FontMetrics     measures text as drawn (engine/ui/font.h)
// Headless runs install none of them: null host, no renderer, null mixer, no
// decoder (pictures fail to decode with a log line), approximate metrics.
// src/engine/backends/ holds one template per interface saying what a new
// backend (Android's) must provide.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pe {

/// Draws a frame; the desktop backend implements it, headless runs have none.
class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    /// Draws the engine's current frame (3D pass, GUI pass, canvases, host overlay).
    virtual void RenderFrame() = 0;
};

/// A pass drawn over the 3D image: the interface canvases and the GUI pass.
class OverlayPass {
  public:
    virtual ~OverlayPass() = default;
    /// Draws over the 3D image; w and h are the drawable size in pixels.
    virtual void Draw(int w, int h) = 0;
    /// May work out what the next Draw of a w x h drawable draws, while the 3D
    /// image is still being rendered (nothing changes in between); Draw then
    /// only hands it over.
    virtual void Prepare(int w, int h) {
        (void)w;
        (void)h;
    }
};

/// Makes the overlay pass; the frame renderer calls it once its drawing context exists.
using OverlayFactory = std::function<std::unique_ptr<OverlayPass>()>;

/// Turns encoded picture bytes into RGBA pixels (rows top first); false when it cannot.
/// Must be safe to call from a worker thread (downloads decode there).
using ImageDecoder = std::function<bool(const std::vector<uint8_t>& bytes, int& width, int& height,
                                        std::vector<uint8_t>& rgba)>;

}  // namespace pe
