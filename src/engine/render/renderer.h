// Renderers: what draws a mesh with a material at its object's placement.
//   MeshRenderer         a rigid mesh.
//   SkinnedMeshRenderer  a mesh deformed on the CPU by a skeleton's current pose.
//
// Materials: `sharedMaterial()` is the material as assigned (possibly shared by
// many renderers); `material()` gives this renderer its own copy on first use
// and returns it from then on, so edits to it change this renderer only. A copy
// of a renderer (Instantiate) shares the assigned material and makes its own
// copy again on first use.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skeleton.h"

namespace pe {

class Renderer : public Component {
  public:
    Renderer() = default;
    Renderer(const Renderer& other);

    /// The material as assigned (may be shared); nullptr when none.
    const MaterialPtr& sharedMaterial() const { return material_; }
    /// Assigns a material (shared: later edits to it show on every renderer using it).
    void SetSharedMaterial(MaterialPtr m);
    /// This renderer's own copy of its material (made on first use; a default one when none was assigned).
    const MaterialPtr& material();
    /// Same as SetSharedMaterial (assigning replaces the renderer's own copy too).
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

    /// The mesh to draw this frame (skinned renderers deform theirs first); nullptr when none.
    virtual MeshPtr meshForDrawing() = 0;
    /// Extra white added to the colour (0..1), used by the hit flash.
    float flash = 0;
    /// True when it should be drawn: enabled and its object active (a renderer without
    /// a material draws with the backend's default one).
    bool isVisible() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    MaterialPtr material_;
    bool ownsMaterial_ = false;
};

class MeshRenderer : public Renderer {
    PE_COMPONENT(MeshRenderer)
  public:
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<MeshRenderer>(*this);
    }
    MeshPtr mesh;
    MeshPtr meshForDrawing() override { return mesh; }
    /// Optional, for a large mesh of many small separate parts (scenery):
    /// the same parts, in the same order, cut coarser. The parts of `mesh`
    /// farther than `farBeyond` world units from the camera are drawn from it.
    MeshPtr farMesh;
    float farBeyond = 0;
};

class Animator;

class SkinnedMeshRenderer : public Renderer {
    PE_COMPONENT(SkinnedMeshRenderer)
  public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<SkinnedMeshRenderer>(*this);
    }

    /// The bind-pose mesh with bone weights (shared by copies).
    MeshPtr sharedMesh;
    /// The skeleton the weights refer to (shared by copies).
    std::shared_ptr<const Skeleton> skeleton;
    /// Optional: the same model cut coarser, weighted to the same skeleton,
    /// drawn instead while the renderer covers fewer than `farBelowPixels`
    /// pixels across the screen (shared by copies).
    MeshPtr farMesh;
    float farBelowPixels = 0;

    /// The current pose for editing; marks the deformed mesh stale.
    Pose& pose();
    const Pose& pose() const;
    /// Replaces the current pose.
    void SetPose(const Pose& p);

    /// The mesh deformed by the current pose (re-skinned when the pose or mesh changed).
    const Mesh& deformedMesh();
    MeshPtr meshForDrawing() override;
    /// Writes the current pose into `out` as a new rigid mesh (positions, normals,
    /// colours, coordinates and triangles; no bone weights).
    void BakeMesh(Mesh& out);

  private:
    friend class Animator;
    void EnsurePoseSize() const;
    /// Samples the pose its animator left pending (see Animator).
    void EnsurePose() const;
    mutable Pose pose_;
    // The animator whose last step this pose has not been sampled from yet.
    Ref<Animator> driver_;
    mutable bool posePending_ = false;
    mutable bool poseDirty_ = true;
    uint64_t skinnedFromVersion_ = 0;
    const Mesh* skinnedFrom_ = nullptr;
    std::shared_ptr<Mesh> deformed_;
};

/// Deforms `bind` by `pose` of `skeleton` into `out` (positions and normals;
/// the other channels are copied when `copyAttributes`). Vertices without bone
/// weights follow bone 0, or only the pose's root offset and scale when there are no bones.
void SkinMesh(const Mesh& bind, const Skeleton& skeleton, const Pose& pose, Mesh& out, bool copyAttributes);
/// Per-bone model-space transforms of a pose (bind pose = identities).
void PoseMatrices(const Skeleton& skeleton, const Pose& pose, std::vector<Mat4>& out);
/// What a vertex stage needs to skin like SkinMesh: per bone the point transform with
/// the pose's root offset and scale folded in (one entry, the root alone, when there
/// are no bones), and `normalScale`, the inverse root scale squared: a normal is
/// normalize(mat3(point transform) * n * normalScale).
void SkinningPalette(const Skeleton& skeleton, const Pose& pose, std::vector<Mat4>& points,
                     Vec3& normalScale);
/// The bones and weights vertex `v` of `bind` blends, as SkinMesh blends them: weights
/// that sum to one, or one bone at weight (1, 0, 0, 0) where a single bone rules;
/// bone 0 at full weight for a mesh without weights. Bone indices are not range checked.
void BlendWeights(const Mesh& bind, size_t v, std::array<uint8_t, 4>& bones, Vec4& weights);

}  // namespace pe
