/*
 * Computes smooth normals and bounds, and fills lazy meshes on first use. Steps that change mesh
 * data raise the version, which tells a backend to upload again.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include <limits>

namespace pe {

void SmoothNormals(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                   std::vector<Vec3>& normals) {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The cross product is twice the triangle's area long, so summing it unnormalised weights
        // each normal by area.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        // Unused vertices, or ones whose faces cancel out, have no direction to normalise.
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
}

void Mesh::RecalculateNormals() {
    SmoothNormals(positions, indices, normals);
    ++version;
}

std::shared_ptr<Mesh> Mesh::Lazy(std::string name, std::function<void(Mesh&)> make) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->lazyMaker = std::move(make);
    return m;
}

void Mesh::RunMaker() {
    // The maker is taken first: it may use the mesh's own functions.
    auto make = std::move(lazyMaker);
    // A moved-from function may still test as set; clearing it keeps Realize from running the
    // maker again.
    lazyMaker = nullptr;
    const uint64_t before = version;
    make(*this);
    // The maker may raise the version or overwrite it with a lower one; the result still exceeds
    // both. From 1, a maker that recalculates normals leaves 2, and this makes it 3.
    version = std::max(version, before) + 1;
}

void Mesh::Bounds(Vec3& mn, Vec3& mx) const {
    const_cast<Mesh*>(this)->Realize();
    mn = Vec3(std::numeric_limits<float>::max());
    mx = Vec3(std::numeric_limits<float>::lowest());
    for (auto& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // With no points the limits would stay inverted.
    if (positions.empty()) mn = mx = Vec3(0);
}

}  // namespace pe
