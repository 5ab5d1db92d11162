// The desktop frame pipeline and its GL contexts:
//   GlContext       an SDL window with an OpenGL 3.3 core context (hidden for offscreen work)
//   FramePipeline   the 3D pass into a multisampled target, resolved into a
//                   single-sample image (or the window's back buffer), then the
//                   overlay pass over it; the window shows it, screenshots save
//                   it and tests read it
//   OffscreenView   a hidden context and pipeline for tests and tools
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/gl_render_target.h"
#include "desktop/gl_renderer.h"
#include "engine/core/backends.h"
#include "engine/render/color.h"

struct SDL_Window;

namespace pe {
class Engine;
}

namespace pe::desktop {

struct GlContextOptions {
    std::string title = "Primordial";
    int width = 1280;
    int height = 720;
    bool hidden = false;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    /// OpenGL ES 3.0 (what Android draws with) in place of OpenGL 3.3 core.
    bool gles = false;
};

class GlContext {
  public:
    /// Opens the window and its context; nullptr (with `why` filled) when the display cannot.
    static std::unique_ptr<GlContext> Create(const GlContextOptions& options, std::string* why = nullptr);
    ~GlContext();
    SDL_Window* window() const { return window_; }
    /// Drawable size in pixels (larger than the window size on high-DPI screens).
    void DrawableSize(int& w, int& h) const;
    void MakeCurrent();
    void Swap();

  private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

class FramePipeline {
  public:
    /// Needs a current context; false when the shaders cannot be built.
    bool Init(int samples = 4);
    /// Draws the 3D pass of `engine`, resolves its samples into the pipeline's own
    /// image (or straight into the window's back buffer), then draws the overlay
    /// (when given) over that.
    void Render(Engine& engine, int width, int height, OverlayPass* overlay, bool toWindow = false);
    /// The last resolved image as RGBA bytes, rows from the bottom.
    std::vector<uint8_t> ReadPixels() const;
    /// Saves the resolved image as PNG; false (with a log line) on failure.
    bool SavePng(const std::string& path) const;
    int width() const { return width_; }
    int height() const { return height_; }
    SceneRenderer& scene() { return scene_; }

  private:
    SceneRenderer scene_;
    RenderTarget multisampled_, resolved_;
    int samples_ = 4;
    int width_ = 0, height_ = 0;
    bool inWindow_ = false;
};

/// A hidden window rendering into an image of a fixed size (tests, tools).
class OffscreenView {
  public:
    /// nullptr (with `why` filled) when no display or GL 3.3 context is available.
    static std::unique_ptr<OffscreenView> Create(int width, int height, std::string* why = nullptr,
                                                 int samples = 4);
    ~OffscreenView();
    /// Sets the engine's screen size to the view's, renders one image of its world
    /// and, with readBack, reads its pixels.
    void Render(Engine& engine, OverlayPass* overlay = nullptr, bool readBack = true);
    /// A pixel of the last image, (0, 0) at the bottom-left.
    Color Pixel(int x, int y) const;
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool SavePng(const std::string& path) const { return pipeline_.SavePng(path); }
    int width() const { return width_; }
    int height() const { return height_; }
    FramePipeline& pipeline() { return pipeline_; }

  private:
    OffscreenView() = default;
    std::unique_ptr<GlContext> context_;
    FramePipeline pipeline_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace pe::desktop
