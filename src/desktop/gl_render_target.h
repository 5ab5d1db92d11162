// A colour + depth render target for the frame (multisampled, or the resolve
// target), with its own framebuffer. Needs a current OpenGL context.
#pragma once
#include <epoxy/gl.h>

namespace pe::desktop {

/// A colour + depth render target, multisampled or not, with its own framebuffer.
class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    /// (Re)creates the buffers when the size or sample count changed; false when incomplete.
    bool Ensure(int width, int height, int samples);
    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

  private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace pe::desktop
