// Template of a frame renderer: what a new graphics backend must provide.
// Install it with Engine::SetFrameRenderer (not owned: it must outlive its use).
#pragma once
#include "engine/core/backends.h"
#include "engine/core/engine.h"

namespace pe::backend_template {

class TemplateFrameRenderer : public FrameRenderer {
  public:
    explicit TemplateFrameRenderer(Engine& engine) : engine_(engine), overlay_(engine.CreateOverlayPass()) {}
    /// Must draw, in this order: the 3D pass from engine.render() (the main camera, its lights,
    /// fog and the meshes of this frame), then the interface pass (the overlay made once the
    /// drawing context exists, with Engine::CreateOverlayPass), then the host's own layer.
    void RenderFrame() override {
        if (overlay_) overlay_->Draw(engine_.screenWidth(), engine_.screenHeight());
    }

  private:
    Engine& engine_;
    std::unique_ptr<OverlayPass> overlay_;
};

}  // namespace pe::backend_template
