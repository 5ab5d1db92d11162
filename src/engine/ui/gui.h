// The immediate-mode GUI pass (labels and textures in screen rectangles).
#pragma once

namespace pe {

class GuiSystem {
public:
    GuiSystem();
    ~GuiSystem();
    /// Starts collecting this frame's GUI draws.
    void BeginPass();
    void EndPass();
};

}  // namespace pe
