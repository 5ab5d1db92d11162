// Template of an interface pass: what a new graphics backend must provide to
// draw the canvases and the GUI pass. Install its factory with
// Engine::SetOverlayPass; the frame renderer makes it once its context exists.
#pragma once
#include "engine/core/backends.h"
#include "engine/core/engine.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"

namespace pe::backend_template {

class TemplateOverlayPass : public OverlayPass {
  public:
    /// Must draw, over the 3D image of a w x h pixel drawable, the GUI pass's commands
    /// (engine.gui().drawList()) first and then the canvases (engine.ui().BuildDrawList), with
    /// depth testing off and blending on; texts with the same font as the installed FontMetrics.
    void Draw(int w, int h) override {
        Engine& e = Engine::Get();
        DrawList list;
        for (const auto& c : e.gui().drawList().commands()) list.commands().push_back(c);
        e.ui().BuildDrawList(list, INT_MIN, INT_MAX);
        drawn += list.commands().size();
    }
    /// May be left out. Called after the 3D image is handed to the renderer and before it
    /// is resolved: a pass may lay its lists out here (texts, batches) while the GPU or a
    /// software rasteriser is still busy, and only hand them over in the Draw that follows.
    void Prepare(int w, int h) override {
        (void)w;
        (void)h;
    }
    size_t drawn = 0;  ///< Commands seen (a real pass draws them).
};

}  // namespace pe::backend_template
