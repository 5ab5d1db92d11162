// Skeletons and poses for skinned meshes. Bones are listed parents first; a
// creature's spine runs from the head (bone 0) towards the tail.
#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace pe {

/// One bone of a skeleton.
struct Bone {
    /// The bone's name ("spine0", ...).
    std::string name;
    int parent = -1;  ///< Index of the parent bone, -1 for the root.
    Vec3 head{0};     ///< Bind position of the bone's origin in model space.
};

/// The bones of a skinned mesh, parents before children.
struct Skeleton {
    /// The bones, by index.
    std::vector<Bone> bones;
    /// Index of the bone of that name, or -1.
    int Find(const std::string& name) const {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

/// A pose: per bone a rotation about its head and an offset, relative to the bind pose,
/// plus a whole-model offset and scale (used by lunges and squashes).
struct Pose {
    std::vector<Quat> rotations;  ///< One per bone (identity = bind pose).
    std::vector<Vec3> offsets;    ///< One per bone, in the parent's space.
    /// Whole-model offset in model space.
    Vec3 rootOffset{0};
    /// Whole-model scale.
    Vec3 rootScale{1};
    /// Back to the bind pose for `boneCount` bones.
    void Reset(size_t boneCount) {
        rotations.assign(boneCount, Quat(1, 0, 0, 0));
        offsets.assign(boneCount, Vec3(0));
        rootOffset = Vec3(0);
        rootScale = Vec3(1);
    }
};

}  // namespace pe
