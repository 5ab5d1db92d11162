// The 2D pass hook: the interface and GUI renderer plugs in here. The desktop
// runtime creates the registered pass once its OpenGL context exists, calls
// Draw after the 3D pass of every frame (depth test off, blending on, the
// viewport covering the whole drawable) and destroys it before the context goes.
#pragma once
#include <functional>
#include <memory>

namespace pe::desktop {

class OverlayPass {
  public:
    virtual ~OverlayPass() = default;
    /// Draws over the 3D image; w and h are the drawable size in pixels.
    virtual void Draw(int w, int h) = 0;
};

using OverlayFactory = std::function<std::unique_ptr<OverlayPass>()>;

/// Sets the factory of the 2D pass (replaces an earlier one; an empty function clears it).
void RegisterOverlayPass(OverlayFactory factory);
/// Makes the registered pass (nullptr when none is registered). Needs a current GL context.
std::unique_ptr<OverlayPass> CreateOverlayPass();

}  // namespace pe::desktop
