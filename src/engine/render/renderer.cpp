#include "engine/render/renderer.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_world.h"

namespace pe {

// --- Renderer -----------------------------------------------------------------

Renderer::Renderer(const Renderer& other) : Component(other), flash(other.flash), material_(other.material_) {}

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

void Renderer::OnEnable() { Engine::Get().render().Add(this); }
void Renderer::OnDisable() { Engine::Get().render().Remove(this); }

// --- skinning -----------------------------------------------------------------

void PoseMatrices(const Skeleton& skeleton, const Pose& pose, std::vector<Mat4>& out) {
    const size_t n = skeleton.bones.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Bone& b = skeleton.bones[i];
        const Quat r = i < pose.rotations.size() ? pose.rotations[i] : Quat(1, 0, 0, 0);
        const Vec3 off = i < pose.offsets.size() ? pose.offsets[i] : Vec3(0);
        const Mat4 local = glm::translate(Mat4(1), b.head + off) * glm::mat4_cast(r) * glm::translate(Mat4(1), -b.head);
        // Bones are listed parents first, so the parent's matrix is ready.
        out[i] = (b.parent >= 0 && static_cast<size_t>(b.parent) < i) ? out[b.parent] * local : local;
    }
}

void SkinMesh(const Mesh& bind, const Skeleton& skeleton, const Pose& pose, Mesh& out, bool copyAttributes) {
    thread_local std::vector<Mat4> bones;
    PoseMatrices(skeleton, pose, bones);
    const size_t n = bind.positions.size();
    const bool weighted = bind.boneIndices.size() == n && bind.boneWeights.size() == n && !bones.empty();
    const bool hasNormals = bind.normals.size() == n;
    const Mat4 root = glm::translate(Mat4(1), pose.rootOffset) * glm::scale(Mat4(1), pose.rootScale);
    const Vec3 invScale(pose.rootScale.x != 0 ? 1 / pose.rootScale.x : 0, pose.rootScale.y != 0 ? 1 / pose.rootScale.y : 0,
                        pose.rootScale.z != 0 ? 1 / pose.rootScale.z : 0);
    out.positions.resize(n);
    out.normals.resize(hasNormals ? n : 0);
    const Mat4 fallback = bones.empty() ? Mat4(1) : bones[0];
    for (size_t v = 0; v < n; ++v) {
        Mat4 m;
        if (weighted) {
            const auto& idx = bind.boneIndices[v];
            const Vec4& w = bind.boneWeights[v];
            const float sum = w.x + w.y + w.z + w.w;
            if (sum > 1e-6f) {
                m = Mat4(0);
                for (int k = 0; k < 4; ++k) {
                    if (w[k] <= 0) continue;
                    const size_t bi = idx[k] < bones.size() ? idx[k] : 0;
                    m += bones[bi] * (w[k] / sum);
                }
            } else {
                m = fallback;
            }
        } else {
            m = fallback;
        }
        out.positions[v] = Vec3(root * (m * Vec4(bind.positions[v], 1)));
        if (hasNormals) {
            const Vec3 nrm = glm::mat3(m) * bind.normals[v] * invScale;
            const float len = glm::length(nrm);
            out.normals[v] = len > 1e-12f ? nrm / len : bind.normals[v];
        }
    }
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
    : Renderer(other), sharedMesh(other.sharedMesh), skeleton(other.skeleton), pose_(other.pose_) {}

void SkinnedMeshRenderer::EnsurePoseSize() {
    const size_t n = skeleton ? skeleton->bones.size() : 0;
    if (pose_.rotations.size() != n || pose_.offsets.size() != n) {
        pose_.rotations.resize(n, Quat(1, 0, 0, 0));
        pose_.offsets.resize(n, Vec3(0));
    }
}

Pose& SkinnedMeshRenderer::pose() {
    EnsurePoseSize();
    poseDirty_ = true;
    return pose_;
}

void SkinnedMeshRenderer::SetPose(const Pose& p) {
    pose_ = p;
    EnsurePoseSize();
    poseDirty_ = true;
}

const Mesh& SkinnedMeshRenderer::deformedMesh() {
    if (!deformed_) deformed_ = std::make_shared<Mesh>();
    if (!sharedMesh) return *deformed_;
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
