// AfterImage: one frozen copy of a model left behind by AfterImageEffects: the
// pose baked into a mesh, a fading copy of the model's material and the
// model's placement when it was taken. It owns its mesh and material.
#pragma once
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace pe {

class AfterImage {
  public:
    AfterImage(MeshPtr mesh, MaterialPtr material, const Mat4& matrix4x4, float alpha, float startTime,
               float duration)
        : _Mesh(std::move(mesh)),
          _Material(std::move(material)),
          _Matrix(matrix4x4),
          _Alpha(alpha),
          _StartTime(startTime),
          _Duration(duration) {}

    /// The pose, baked from the skinned mesh.
    MeshPtr _Mesh;
    /// A copy of the model's material in the fade rendering mode.
    MaterialPtr _Material;
    /// The model's local-to-world transform when the copy was taken.
    Mat4 _Matrix;
    /// Current alpha.
    float _Alpha;
    /// Real time (seconds since start-up) when the copy was taken.
    float _StartTime;
    /// Lifetime in seconds.
    float _Duration;
};

}  // namespace pe
