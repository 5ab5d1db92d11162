// Meshes: triangles with positions, normals, colours, texture coordinates and,
// for skinned meshes, up to four bone weights per vertex.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace pe {

/// Triangles with per-vertex data; shared by renderers, re-uploaded by version.
struct Mesh {
    /// Name for logs and tools.
    std::string name;
    /// Vertex positions in model space.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      ///< One per position (empty: computed smooth by the backend).
    std::vector<Vec4> colors;       ///< One per position, linear RGBA (empty: white).
    std::vector<Vec2> uvs;          ///< One per position (may be empty).
    std::vector<uint32_t> indices;  ///< Triangles, counter-clockwise seen from outside.
    /// Skinning: per vertex up to four bones and weights (empty for rigid meshes).
    std::vector<std::array<uint8_t, 4>> boneIndices;
    /// Per vertex the weights of those bones (summing to 1).
    std::vector<Vec4> boneWeights;
    /// Increased whenever the data changes, so a backend re-uploads it.
    uint64_t version = 1;
    /// For a mesh made on first use (see Lazy): what makes it; empty once made.
    std::function<void(Mesh&)> lazyMaker;

    /// A named mesh whose data `make` fills when the mesh is first used (the
    /// backend's upload, the counts, the bounds, or Realize): scenery nothing
    /// draws, as in a headless run, costs neither time nor memory.
    static std::shared_ptr<Mesh> Lazy(std::string name, std::function<void(Mesh&)> make);
    /// Makes a lazy mesh's data now; nothing for any other mesh.
    void Realize() {
        if (lazyMaker) RunMaker();
    }

    size_t vertexCount() const {
        const_cast<Mesh*>(this)->Realize();
        return positions.size();
    }
    size_t triangleCount() const {
        const_cast<Mesh*>(this)->Realize();
        return indices.size() / 3;
    }
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Axis-aligned bounds of the positions.
    void Bounds(Vec3& min, Vec3& max) const;

  private:
    void RunMaker();
};

/// A shared mesh.
using MeshPtr = std::shared_ptr<Mesh>;

/// Smooth (area-weighted) vertex normals of an indexed triangle list; a vertex on no
/// triangle of any area gets +y.
void SmoothNormals(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                   std::vector<Vec3>& normals);

}  // namespace pe
