// What the 3D pass draws this frame: cameras, mesh renderers, one-frame meshes.
#pragma once

namespace pe {

class RenderWorld {
public:
    RenderWorld();
    ~RenderWorld();
    /// Drops the meshes drawn for the last frame only.
    void BeginFrame();
};

}  // namespace pe
