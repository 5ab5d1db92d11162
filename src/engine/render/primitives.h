// Procedural primitive meshes with smooth normals and one vertex colour,
// wound counter-clockwise seen from outside.
#pragma once
#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace pe {

/// A UV sphere around the origin.
MeshPtr MakeSphere(float radius, int segments = 24, int rings = 16, const Color& color = Color::white());
/// A capsule along z: a cylinder of `length` between two half spheres of `radius`.
MeshPtr MakeCapsule(float radius, float length, int segments = 24, int rings = 8,
                    const Color& color = Color::white());
/// A square in the xz plane facing +y, `size` wide, split into cells (for fog and vertex colours).
MeshPtr MakePlane(float size, int cells = 1, const Color& color = Color::white());
/// A quad in the xy plane facing -z (towards a camera looking along +z), `size` wide.
MeshPtr MakeQuad(float size, const Color& color = Color::white());

/// Makes every triangle of a mesh that is star-shaped around `center` face away from it.
void OrientOutwards(Mesh& mesh, const Vec3& center = Vec3(0));

}  // namespace pe
