/*
 * Turns meshes, materials and skeleton poses into what gets drawn, deforming skinned meshes on the
 * CPU. Bone matrices are chained from parent to child, combined with the pose's root offset and
 * scale into a palette, then blended per vertex into positions and normals. Skinned renderers work
 * lazily: a pending animator sample is taken when the pose or deformed mesh is asked for, and
 * vertices are recomputed only after the pose was marked dirty or the source mesh changed. Scratch
 * buffers are per thread and keep their capacity between calls.
 */
#include "engine/render/renderer.h"

#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_world.h"

namespace pe {

// --- Renderer -----------------------------------------------------------------

Renderer::Renderer(const Renderer& other)
    : Component(other), flash(other.flash), material_(other.material_) {}

// Clearing the ownership flag makes the next material() call copy `m`, so edits made through
// material() cannot reach other renderers sharing it.
void Renderer::SetSharedMaterial(MaterialPtr m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
}

const MaterialPtr& Renderer::material() {
    if (!ownsMaterial_) {
        material_ = material_ ? Material::CopyOf(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return material_;
}

bool Renderer::isVisible() const {
    const Object* o = gameObject();
    return enabled() && o && o->activeInHierarchy() && !IsBeingDestroyed();
}

void Renderer::OnEnable() {
    Engine::Get().render().Add(this);
}
void Renderer::OnDisable() {
    Engine::Get().render().Remove(this);
}

// --- skinning -----------------------------------------------------------------

void PoseMatrices(const Skeleton& skeleton, const Pose& pose, std::vector<Mat4>& out) {
    // Missing rotations or offsets count as identity and zero, so a pose shorter than the skeleton
    // is accepted.
    const size_t n = skeleton.bones.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Bone& b = skeleton.bones[i];
        const Quat r = i < pose.rotations.size() ? pose.rotations[i] : Quat(1, 0, 0, 0);
        const Vec3 off = i < pose.offsets.size() ? pose.offsets[i] : Vec3(0);
        // Read right to left: move the bone's head to the origin, rotate, then move back plus the
        // offset. With head (0,2,0), no offset and 90 degrees about z, the point (1,2,0) becomes
        // (1,0,0), (0,1,0) and finally (0,3,0).
        const Mat4 local =
            glm::translate(Mat4(1), b.head + off) * glm::mat4_cast(r) * glm::translate(Mat4(1), -b.head);
        // Bones are listed parents first, so the parent's matrix is ready.
        out[i] = (b.parent >= 0 && static_cast<size_t>(b.parent) < i) ? out[b.parent] * local : local;
    }
}

namespace {

/// An affine transform as three columns and a translation (what skinning blends).
struct Affine {
    Vec3 c0, c1, c2, t;
    static Affine From(const Mat4& m) { return {Vec3(m[0]), Vec3(m[1]), Vec3(m[2]), Vec3(m[3])}; }
    void AddScaled(const Affine& o, float w) {
        c0 += o.c0 * w;
        c1 += o.c1 * w;
        c2 += o.c2 * w;
        t += o.t * w;
    }
    Vec3 Point(const Vec3& p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    // Leaves out the translation, because moving a surface does not turn its normals.
    Vec3 Direction(const Vec3& d) const { return c0 * d.x + c1 * d.y + c2 * d.z; }
};

}  // namespace

void SkinningPalette(const Skeleton& skeleton, const Pose& pose, std::vector<Mat4>& points,
                     Vec3& normalScale) {
    thread_local std::vector<Mat4> bones;
    PoseMatrices(skeleton, pose, bones);
    const Mat4 root = glm::translate(Mat4(1), pose.rootOffset) * glm::scale(Mat4(1), pose.rootScale);
    // At least one entry exists even without bones, which lets SkinMesh use index 0 as its
    // fallback.
    points.resize(std::max<size_t>(bones.size(), 1));
    if (bones.empty()) points[0] = root;
    for (size_t k = 0; k < bones.size(); ++k) points[k] = root * bones[k];
    const Vec3& s = pose.rootScale;
    // The point matrices already contain the scale once, so dividing by its square leaves the
    // inverse scale normals need: for scale 2, 2 * 0.25 = 0.5. A flattened axis gives 0 instead of
    // infinity.
    normalScale =
        Vec3(s.x != 0 ? 1 / (s.x * s.x) : 0, s.y != 0 ? 1 / (s.y * s.y) : 0, s.z != 0 ? 1 / (s.z * s.z) : 0);
}

void BlendWeights(const Mesh& bind, size_t v, std::array<uint8_t, 4>& bones, Vec4& weights) {
    const size_t n = bind.positions.size();
    if (bind.boneIndices.size() != n || bind.boneWeights.size() != n || v >= n) {
        bones = {0, 0, 0, 0};
        weights = Vec4(1, 0, 0, 0);
        return;
    }
    const auto& idx = bind.boneIndices[v];
    const Vec4& w = bind.boneWeights[v];
    const float sum = w.x + w.y + w.z + w.w;
    // One dominant bone is snapped to exactly 1, which SkinMesh tests for to skip blending.
    // Weights (0.9995, 0.0005, 0, 0) take this path.
    if (w.x >= 0.999f * sum || w.y + w.z + w.w <= 1e-6f) {
        bones = {idx[0], 0, 0, 0};
        weights = Vec4(1, 0, 0, 0);
    } else if (sum > 1e-6f) {
        bones = idx;
        // Weights need not sum to one in the mesh: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0).
        for (int k = 0; k < 4; ++k) weights[k] = w[k] > 0 ? w[k] / sum : 0.0f;
    } else {
        bones = {0, 0, 0, 0};
        weights = Vec4(1, 0, 0, 0);
    }
}

void SkinMesh(const Mesh& bind, const Skeleton& skeleton, const Pose& pose, Mesh& out, bool copyAttributes) {
    thread_local std::vector<Mat4> palette;
    thread_local std::vector<Affine> points, normals;
    Vec3 normalScale;
    SkinningPalette(skeleton, pose, palette, normalScale);
    const Vec3 invScale(pose.rootScale.x != 0 ? 1 / pose.rootScale.x : 0,
                        pose.rootScale.y != 0 ? 1 / pose.rootScale.y : 0,
                        pose.rootScale.z != 0 ? 1 / pose.rootScale.z : 0);
    // Per bone: the point transform (root folded in) and the normal transform
    // (the bone's rotation followed by the inverse of the root's scale).
    const size_t boneCount = palette.size();
    points.resize(boneCount);
    normals.resize(boneCount);
    for (size_t k = 0; k < boneCount; ++k) {
        points[k] = Affine::From(palette[k]);
        normals[k] = Affine::From(glm::scale(Mat4(1), invScale * invScale) * Mat4(glm::mat3(palette[k])));
    }
    const size_t n = bind.positions.size();
    const bool weighted =
        bind.boneIndices.size() == n && bind.boneWeights.size() == n && !skeleton.bones.empty();
    const bool hasNormals = bind.normals.size() == n;
    out.positions.resize(n);
    out.normals.resize(hasNormals ? n : 0);
    for (size_t v = 0; v < n; ++v) {
        const Affine* pm = &points[0];
        const Affine* nm = &normals[0];
        Affine blendP, blendN;
        if (weighted) {
            std::array<uint8_t, 4> idx;
            Vec4 w;
            BlendWeights(bind, v, idx, w);
            if (w.x == 1.0f) {
                // BlendWeights passes indices through unchecked, so one beyond the palette falls
                // back to bone 0 here.
                const size_t bi = idx[0] < boneCount ? idx[0] : 0;
                pm = &points[bi];
                nm = &normals[bi];
            } else {
                blendP = {Vec3(0), Vec3(0), Vec3(0), Vec3(0)};
                blendN = blendP;
                for (int k = 0; k < 4; ++k) {
                    if (w[k] <= 0) continue;
                    const size_t bi = idx[k] < boneCount ? idx[k] : 0;
                    blendP.AddScaled(points[bi], w[k]);
                    blendN.AddScaled(normals[bi], w[k]);
                }
                pm = &blendP;
                nm = &blendN;
            }
        }
        out.positions[v] = pm->Point(bind.positions[v]);
        if (hasNormals) {
            const Vec3 nrm = nm->Direction(bind.normals[v]);
            const float len2 = glm::dot(nrm, nrm);
            // Blended or flattened normals can shrink to nearly zero length; the bind normal then
            // stands in, avoiding a division by zero.
            out.normals[v] = len2 > 1e-24f ? nrm * (1.0f / std::sqrt(len2)) : bind.normals[v];
        }
    }
    // These channels do not depend on the pose, so a caller whose source mesh is unchanged can
    // skip copying them.
    if (copyAttributes) {
        out.name = bind.name;
        out.colors = bind.colors;
        out.uvs = bind.uvs;
        out.indices = bind.indices;
    }
    if (!hasNormals && copyAttributes) out.RecalculateNormals();
    ++out.version;
}

// --- SkinnedMeshRenderer --------------------------------------------------------

SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other),
      sharedMesh(other.sharedMesh),
      skeleton(other.skeleton),
      farMesh(other.farMesh),
      farBelowPixels(other.farBelowPixels),
      pose_(other.pose_) {}

void SkinnedMeshRenderer::EnsurePose() const {
    if (!posePending_) return;
    // Cleared before sampling, so a call to pose() from within the sampler does not start another
    // sample.
    posePending_ = false;
    if (Animator* a = driver_.TryGet()) a->SamplePose(const_cast<SkinnedMeshRenderer&>(*this));
    poseDirty_ = true;
}

void SkinnedMeshRenderer::EnsurePoseSize() const {
    const size_t n = skeleton ? skeleton->bones.size() : 0;
    if (pose_.rotations.size() != n || pose_.offsets.size() != n) {
        // Existing entries are kept and only added bones start at the bind pose; without a
        // skeleton both arrays become empty.
        pose_.rotations.resize(n, Quat(1, 0, 0, 0));
        pose_.offsets.resize(n, Vec3(0));
    }
}

// The dirty mark is set when this is called, not when the reference is written to. After
// deformedMesh() has run, call pose() again before further edits, or they will not trigger
// re-skinning.
Pose& SkinnedMeshRenderer::pose() {
    EnsurePose();
    EnsurePoseSize();
    poseDirty_ = true;
    return pose_;
}

const Pose& SkinnedMeshRenderer::pose() const {
    EnsurePose();
    return pose_;
}

void SkinnedMeshRenderer::SetPose(const Pose& p) {
    // Drops any pending animator sample, which would otherwise overwrite the pose given here.
    posePending_ = false;
    pose_ = p;
    EnsurePoseSize();
    poseDirty_ = true;
}

const Mesh& SkinnedMeshRenderer::deformedMesh() {
    if (!deformed_) deformed_ = std::make_shared<Mesh>();
    if (!sharedMesh) return *deformed_;
    EnsurePose();
    // The pointer catches a replaced mesh, the version an edit in place that raises it.
    const bool meshChanged = skinnedFrom_ != sharedMesh.get() || skinnedFromVersion_ != sharedMesh->version;
    if (!poseDirty_ && !meshChanged) return *deformed_;
    EnsurePoseSize();
    static const Skeleton kNoBones;
    SkinMesh(*sharedMesh, skeleton ? *skeleton : kNoBones, pose_, *deformed_, meshChanged);
    skinnedFrom_ = sharedMesh.get();
    skinnedFromVersion_ = sharedMesh->version;
    poseDirty_ = false;
    return *deformed_;
}

MeshPtr SkinnedMeshRenderer::meshForDrawing() {
    // Returns null here because deformedMesh() would hand back an empty or earlier result.
    if (!sharedMesh) return nullptr;
    deformedMesh();
    return deformed_;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
    if (!sharedMesh) {
        out = Mesh();
        return;
    }
    const Mesh& d = deformedMesh();
    // Counts on from the target's own version, not the source's, so repeated bakes into one mesh
    // always change its number.
    const uint64_t nextVersion = out.version + 1;
    out.name = d.name;
    out.positions = d.positions;
    out.normals = d.normals;
    out.colors = d.colors;
    out.uvs = d.uvs;
    out.indices = d.indices;
    out.boneIndices.clear();
    out.boneWeights.clear();
    out.version = nextVersion;
}

}  // namespace pe
