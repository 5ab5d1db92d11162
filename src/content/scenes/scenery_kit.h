// Small procedural modelling kit for scenery: noise, ground grids, lumps,
// tubes and boxes, all with per-vertex colours, appended into one mesh so that
// a whole map's decoration draws in a few calls.
#pragma once
#include <cstdint>
#include <functional>

#include <string>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace pe::content::scenery {

/// Smooth value noise in [0, 1] (seeded lattice, cubic fade).
float Noise2(float x, float y, uint32_t seed);
/// Sum of `octaves` noise layers, each twice as fine and half as strong; [0, 1].
float Fbm2(float x, float y, uint32_t seed, int octaves = 4);
/// A repeatable random number in [0, 1) from a counter.
float Hash01(uint32_t n, uint32_t seed);

/// Value noise that repeats every `period` lattice cells in x and y; [0, 1].
float TileNoise2(float x, float y, int period, uint32_t seed);
/// Layers of TileNoise2 (each layer repeats too); [0, 1].
float TileFbm2(float x, float y, int period, uint32_t seed, int octaves = 4);
/// Fills a texture's pixels from a function of (u, v) in [0, 1) taken at the pixels' centres.
void PaintPixels(Texture& t, const std::function<Vec4(float u, float v)>& paint);
/// A square texture of `size` pixels filled from a function of (u, v) in [0, 1).
TexturePtr PaintTexture(int size, const std::string& name,
                        const std::function<Vec4(float u, float v)>& paint);

/// Appends `add` (positions, normals, colours) to `into`.
void Append(Mesh& into, const Mesh& add);

/// A square grid of `cells` x `cells` quads spanning `size` centred on the origin
/// in the x-z plane; height and colour come from the functions of world (x, z).
Mesh Ground(float size, int cells, const std::function<float(float, float)>& height,
            const std::function<Vec4(float, float, float)>& color);

/// The same ground made of square tiles of `tile` units, each with texture
/// coordinates 0..1, so that a seamless texture repeats once per tile.
Mesh TiledGround(float size, float tile, int cellsPerTile, const std::function<float(float, float)>& height,
                 const std::function<Vec4(float, float, float)>& color);

/// A lumpy ellipsoid: radii `r`, surface pushed in/out by noise of `roughness`,
/// coloured by a function of the unit direction and the height fraction (0 bottom, 1 top).
Mesh Lump(const Vec3& r, float roughness, uint32_t seed, int rings,
          const std::function<Vec4(const Vec3& dir, float height)>& color);

/// A tapered tube along a polyline (radius per point), with end caps.
Mesh Tube(const std::vector<Vec3>& points, const std::vector<float>& radii, int sides,
          const std::function<Vec4(float t)>& color);

/// A flat ribbon (two-sided strip) along a polyline, `width` per point, facing `side`.
Mesh Ribbon(const std::vector<Vec3>& points, const std::vector<float>& width, const Vec3& side,
            const std::function<Vec4(float t)>& color);

/// A box of half-extents `h` with one colour.
Mesh Box(const Vec3& h, const Vec4& color);

/// Moves, turns about y (degrees) and scales a mesh in place.
void Transform(Mesh& m, const Vec3& offset, float yawDegrees = 0, const Vec3& scale = Vec3(1));

}  // namespace pe::content::scenery
