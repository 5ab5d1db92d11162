/*
 * Builds sphere, capsule, plane and quad meshes. The round shapes share one path: Lathe lays out a
 * grid of vertices and triangles, DropDegenerate removes the collapsed ones, and OrientOutwards
 * fixes the winding. Those last two edit only the indices, so normals, coordinates and colours
 * stay matched to their vertices. Fill runs once the positions are complete.
 */
#include "engine/render/primitives.h"

#include <cmath>

namespace pe {

namespace {
constexpr float kPi = 3.14159265359f;

// Sizes the colours by the current vertex count, so positions added later would have none.
void Fill(Mesh& m, const Color& c) {
    m.colors.assign(m.positions.size(), c.ToVec4());
}

/// A grid of rings x segments around z: position(ring, segment) fills it.
template <class F>
void Lathe(Mesh& m, int rings, int segments, F position) {
    // Both loops include their end, giving (rings + 1) x (segments + 1) vertices. The last column
    // repeats the first one's place with u = 1, so the texture does not run backwards across the
    // seam.
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            // Called exactly once per vertex, in storage order; MakeCapsule relies on this to
            // collect its normals.
            m.positions.push_back(position(r, s));
            m.uvs.emplace_back(static_cast<float>(s) / segments, static_cast<float>(r) / rings);
        }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 4 segments a row holds 5 vertices: r = 1, s = 2 gives a = 7, b = 8, c = 12, d =
            // 13.
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

/// Drops triangles that collapsed to a line at the poles.
void DropDegenerate(Mesh& m) {
    std::vector<uint32_t> kept;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                   &c = m.positions[m.indices[i + 2]];
        // The length is twice the triangle's area, so this is an absolute limit that does not
        // scale with the mesh.
        if (glm::length(glm::cross(b - a, c - a)) > 1e-10f)
            kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    m.indices = std::move(kept);
}

}  // namespace

void OrientOutwards(Mesh& m, const Vec3& center) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                   &c = m.positions[m.indices[i + 2]];
        // A negative dot product means the face normal points towards the centre; swapping two
        // indices reverses the winding. The references are to positions, so the swap leaves them
        // valid.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - center) < 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

MeshPtr MakeSphere(float radius, int segments, int rings, const Color& color) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    Lathe(*m, rings, segments, [&](int r, int s) {
        // theta runs from +z (0) to -z (pi); with 16 rings, r = 8 is the equator.
        const float theta = kPi * r / rings, phi = 2 * kPi * s / segments;
        return Vec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)) *
               radius;
    });
    DropDegenerate(*m);
    OrientOutwards(*m);
    m->normals.clear();
    // Around the origin, a point's own direction is its normal. This needs a radius above zero.
    for (auto& p : m->positions) m->normals.push_back(glm::normalize(p));
    Fill(*m, color);
    return m;
}

MeshPtr MakeCapsule(float radius, float length, int segments, int rings, const Color& color) {
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    // With rings = 8 this is 17, so there are 18 rows: 0 to 8 in front and 9 to 17 behind. Rows 8
    // and 9 both have theta at a right angle, at +half and -half, and the strip between them is
    // the cylinder wall.
    const int total = 2 * rings + 1;
    const float half = length * 0.5f;
    std::vector<Vec3> normals;
    Lathe(*m, total, segments, [&](int r, int s) {
        // Rings 0..rings: front cap; rings+1..total: back cap; the gap between them is the cylinder.
        const float theta =
            r <= rings ? 0.5f * kPi * r / rings : 0.5f * kPi + 0.5f * kPi * (r - rings - 1) / rings;
        const float phi = 2 * kPi * s / segments;
        const Vec3 n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        normals.push_back(n);
        return n * radius + Vec3(0, 0, r <= rings ? half : -half);
    });
    DropDegenerate(*m);
    OrientOutwards(*m);
    // Taken from the cap directions, because on the wall the direction from the origin is not the
    // surface normal.
    m->normals = std::move(normals);
    Fill(*m, color);
    return m;
}

MeshPtr MakePlane(float size, int cells, const Color& color) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    // At least one cell, since cells is a divisor below.
    cells = std::max(1, cells);
    const float step = size / cells, start = -size * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            m->positions.emplace_back(start + x * step, 0, start + z * step);
            m->normals.emplace_back(0, 1, 0);
            m->uvs.emplace_back(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
        }
    const int row = cells + 1;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // With 2 cells a row holds 3 vertices: x = 1, z = 0 gives a = 1, b = 2, c = 4, d = 5.
            const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});  // (0,0)->(0,1)->(1,0): normal +y
        }
    Fill(*m, color);
    return m;
}

MeshPtr MakeQuad(float size, const Color& color) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const float h = size * 0.5f;
    // The corners run counter-clockwise seen from +z, so the triangles must take them in reverse
    // to face -z.
    m->positions = {Vec3(-h, -h, 0), Vec3(h, -h, 0), Vec3(h, h, 0), Vec3(-h, h, 0)};
    m->normals.assign(4, Vec3(0, 0, -1));
    m->uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    // cross(b - a, c - a) must point to -z.
    m->indices = {0, 2, 1, 0, 3, 2};
    Fill(*m, color);
    return m;
}

}  // namespace pe
