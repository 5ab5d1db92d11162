// Meshes: triangles with positions, normals, colours, texture coordinates and,
// for skinned meshes, up to four bone weights per vertex.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace pe {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      ///< One per position (empty: computed smooth by the backend).
    std::vector<Vec4> colors;       ///< One per position, linear RGBA (empty: white).
    std::vector<Vec2> uvs;          ///< One per position (may be empty).
    std::vector<uint32_t> indices;  ///< Triangles, counter-clockwise seen from outside.
    /// Skinning: per vertex up to four bones and weights (empty for rigid meshes).
    std::vector<std::array<uint8_t, 4>> boneIndices;
    std::vector<Vec4> boneWeights;
    /// Increased whenever the data changes, so a backend re-uploads it.
    uint64_t version = 1;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Axis-aligned bounds of the positions.
    void Bounds(Vec3& min, Vec3& max) const;
};

using MeshPtr = std::shared_ptr<Mesh>;

/// Smooth (area-weighted) vertex normals of an indexed triangle list; a vertex on no
/// triangle of any area gets +y.
void SmoothNormals(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                   std::vector<Vec3>& normals);

}  // namespace pe
