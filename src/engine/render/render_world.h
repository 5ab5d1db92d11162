// What the 3D pass draws this frame: the enabled cameras, lights and renderers
// (they register themselves while enabled), the scene's ambient light and fog,
// and meshes drawn for one frame only. The core only records; a backend draws.
#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace pe {

class Camera;
class GroundDecal;
class Light;
class Renderer;

/// How fog thickens with distance: linearly between two distances, or exponentially by density.
enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Scene-wide lighting settings.
struct RenderSettings {
    /// Light reaching every surface from all around.
    Color ambientLight = Color(0.32f, 0.36f, 0.42f, 1);
    /// True: distant things fade into the fog colour.
    bool fog = false;
    /// How the fog thickens.
    FogMode fogMode = FogMode::Linear;
    /// Colour things fade into (and the backdrop's horizon).
    Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    float fogStartDistance = 0;  ///< World units from the camera (linear fog).
    float fogEndDistance = 300;  ///< World units from the camera (linear fog).
    float fogDensity = 0.01f;    ///< Exponential fogs.
    /// A gradient backdrop behind everything: `fogColor` at the horizon, `skyColor`
    /// overhead and `groundColor` below the horizon. Fog then takes the backdrop's
    /// colour in each direction, so distant things melt into it with no seam.
    bool backdrop = false;
    /// Backdrop colour overhead.
    Color skyColor = Color(0.3f, 0.4f, 0.6f, 1);
    /// Backdrop colour below the horizon.
    Color groundColor = Color(0.2f, 0.2f, 0.2f, 1);
    /// Light added at grazing angles (a fresnel rim) so silhouettes stand out; alpha is unused.
    Color rimColor = Color(0, 0, 0, 1);
    /// A floor that hides the backdrop wherever it lies in view: an opaque
    /// surface without holes, drawn in the ground queue, over the whole square
    /// of `halfExtent` around `center` (x, z), every point of it between the
    /// heights `lowest` and `highest`. The backdrop is then not drawn where the
    /// floor surely covers it. A halfExtent of 0 (the default) declares no floor.
    struct Floor {
        Vec2 center{0};
        float halfExtent = 0;
        float lowest = 0;
        float highest = 0;
    } floor;
};

/// One mesh drawn for the current frame only.
struct MeshDraw {
    /// The mesh.
    MeshPtr mesh;
    /// Model to world.
    Mat4 matrix{1};
    /// How it is shaded.
    MaterialPtr material;
    /// Layer the draw belongs to (as an object's layer).
    int layer = 0;
};

class RenderWorld {
  public:
    /// An empty render world with default settings.
    RenderWorld();
    ~RenderWorld();
    /// Drops the meshes drawn for the last frame only (the engine calls it at the start of each frame).
    void BeginFrame();

    /// Lighting, fog and backdrop of the scene.
    RenderSettings settings;

    /// Draws `mesh` with `matrix` (model to world) and `material` in this frame only.
    /// Missing meshes or materials are ignored.
    void DrawMesh(MeshPtr mesh, const Mat4& matrix, MaterialPtr material, int layer = 0);
    /// The meshes drawn for this frame only.
    const std::vector<MeshDraw>& frameDraws() const { return frameDraws_; }

    /// Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    /// Enabled lights.
    const std::vector<Light*>& lights() const { return lights_; }
    /// Enabled mesh and skinned renderers.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    /// Enabled ground decals.
    const std::vector<GroundDecal*>& decals() const { return decals_; }

    // Registration (components call these while enabled).
    /// Registers an enabled camera (components call these while enabled).
    void Add(Camera* c);
    /// Unregisters a camera.
    void Remove(Camera* c);
    /// Registers an enabled light.
    void Add(Light* l);
    /// Unregisters a light.
    void Remove(Light* l);
    /// Registers an enabled renderer.
    void Add(Renderer* r);
    /// Unregisters a renderer.
    void Remove(Renderer* r);
    /// Registers an enabled ground decal.
    void Add(GroundDecal* d);
    /// Unregisters a ground decal.
    void Remove(GroundDecal* d);

  private:
    std::vector<MeshDraw> frameDraws_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<Renderer*> renderers_;
    std::vector<GroundDecal*> decals_;
};

}  // namespace pe
