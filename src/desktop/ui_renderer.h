// The 2D pass of the desktop runtime: the interface canvases and the GUI pass,
// drawn after the 3D pass in batches from texture atlas pages (sprites and
// glyphs packed into 2048 x 2048 pages; big pictures get a texture of their own).
#pragma once
#include <memory>
#include <string>

#include "engine/core/backends.h"
#include "engine/ui/draw_list.h"

namespace pe {
class Engine;
}

namespace pe::desktop {

class TtfFont;

class UiRenderer : public OverlayPass {
  public:
    /// Needs a current GL context; `font` may be null (texts are then skipped).
    /// `display`: the face of texts whose font is "display" (the interface font when null).
    explicit UiRenderer(std::shared_ptr<TtfFont> font, std::shared_ptr<TtfFont> display = nullptr);
    ~UiRenderer() override;
    bool ok() const;
    /// Draws the running engine's canvases, then its GUI pass.
    void Draw(int w, int h) override;
    /// Lays out what Draw will draw (texts, pictures, batches) without drawing.
    void Prepare(int w, int h) override;
    /// Draws one list (tests and tools).
    void DrawList(const pe::DrawList& list, int w, int h);
    /// Draw calls issued by the last Draw (for benchmarks).
    int lastDrawCalls() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The SDL2_image picture decoder (PNG, JPEG, WebP); usable headless.
ImageDecoder SdlImageDecoder();
/// Installs the SDL2_image picture decoder on the engine.
void InstallImageDecoder(Engine& engine);
/// Installs on the engine the picture decoder, the real font's text metrics and the interface
/// pass drawn by the window's frame renderer. `fontPath` overrides the font lookup; without a
/// font, texts are measured by the approximation and not drawn. Safe to call more than once.
void InstallInterfaceBackend(Engine& engine, const std::string& fontPath = "");

}  // namespace pe::desktop
