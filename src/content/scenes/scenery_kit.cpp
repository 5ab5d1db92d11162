/*
 * Makes scenery from code: meshes for ground, lumps, tubes, ribbons and boxes, and textures
 * painted pixel by pixel. An integer hash supplies repeatable random values, which are blended
 * into smooth noise and summed in octaves; Lump uses that noise to shape its surface. The mesh
 * builders fill positions, colours and indices first and compute normals last, apart from Box,
 * which writes its own. Append and Transform then edit finished meshes in place, so they need
 * normals that are already there. Nothing is kept between calls: the same seed and arguments give
 * the same noise.
 */
#include "content/scenes/scenery_kit.h"

#include <cmath>

namespace pe::content::scenery {

namespace {
constexpr float kPi = 3.14159265358979f;

// Scrambles the bits of x. Each step can be undone (the multipliers are odd), so different inputs
// never collide, and 0 stays 0.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Random value of one grid corner, from 0 to 1 with both ends possible. Negative coordinates wrap
// to large unsigned numbers, which is well defined. 24 bits are kept because a float holds them
// exactly.
float Lattice(int x, int y, uint32_t seed) {
    return static_cast<float>(
               Mix(static_cast<uint32_t>(x) * 73856093U ^ static_cast<uint32_t>(y) * 19349663U ^ Mix(seed)) &
               0xffffff) /
           static_cast<float>(0xffffff);
}

// Smooth step from 0 to 1 with zero slope at both ends, so noise shows no creases at cell borders;
// 0.25 gives 0.15625.
float Fade(float t) {
    return t * t * (3 - 2 * t);
}
}  // namespace

// Divides by 2^24, one more than the largest masked value, so the result can be 0 but never 1,
// unlike Lattice.
float Hash01(uint32_t n, uint32_t seed) {
    return static_cast<float>(Mix(n * 2654435761U ^ Mix(seed + 17)) & 0xffffff) / 16777216.0f;
}

float Noise2(float x, float y, uint32_t seed) {
    // floor, not a plain cast, keeps cells even below zero: x = -0.25 lies in cell -1 at fraction
    // 0.75, where a cast would give cell 0 and a negative fraction.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = Fade(x - ix), fy = Fade(y - iy);
    const float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    // Blends along x on both edges of the cell, then between the two along y.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Sums octaves of halving strength and divides by the total weight (0.875 for three), so the
// result stays within 0 to 1. Needs at least one octave, or the division is 0 / 0.
float Fbm2(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise2(x, y, seed + static_cast<uint32_t>(o) * 101U);
        norm += amp;
        // A factor slightly off 2 keeps the grids of successive octaves from lining up away from
        // the origin.
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

float TileNoise2(float x, float y, int period, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = Fade(x - ix), fy = Fade(y - iy);
    // The remainder of a negative number is negative in C++, hence the second step: with period 4,
    // cell -1 gives -1, then 3. The fractions above come from the unwrapped cell.
    const int x0 = ((ix % period) + period) % period, y0 = ((iy % period) + period) % period;
    // The right and lower neighbours of the last cell are the first ones again, which closes the
    // seam. The period must be positive.
    const int x1 = x0 + 1 == period ? 0 : x0 + 1, y1 = y0 + 1 == period ? 0 : y0 + 1;
    const float a = Lattice(x0, y0, seed), b = Lattice(x1, y0, seed);
    const float c = Lattice(x0, y1, seed), d = Lattice(x1, y1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float TileFbm2(float x, float y, int period, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * TileNoise2(x, y, period, seed + static_cast<uint32_t>(o) * 101U);
        norm += amp;
        // Exactly 2 here, unlike Fbm2, and the period doubles with it: a period of 4 becomes 8,
        // then 16 cells, all over the same input span. A fractional factor would break the tiling.
        x *= 2;
        y *= 2;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

void PaintPixels(Texture& t, const std::function<Vec4(float, float)>& paint) {
    const int w = t.width(), h = t.height();
    auto& px = t.MutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, so four pixels across read 0.125, 0.375, 0.625 and 0.875.
            // The clamp must come before the cast below, since a float outside the byte range has
            // no defined conversion.
            const Vec4 c = glm::clamp(paint((x + 0.5f) / w, (y + 0.5f) / h), Vec4(0), Vec4(1));
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(c[k] * 255 + 0.5f);
        }
}

// The lambda holds its own copy of `paint`, which may run long after this call returns, so
// whatever `paint` refers to must still be alive then.
TexturePtr PaintTexture(int size, const std::string& name, const std::function<Vec4(float, float)>& paint) {
    // Painted when first drawn or read: a headless run never pays for it.
    return Texture::CreateLazy(size, size, name, [paint](Texture& t) { PaintPixels(t, paint); });
}

// Ground made of whole texture tiles, centred on the origin. It is rounded up to full tiles: size
// 100 with tile 30 gives 4 tiles, 120 units across.
Mesh TiledGround(float size, float tile, int cellsPerTile, const std::function<float(float, float)>& height,
                 const std::function<Vec4(float, float, float)>& color) {
    Mesh m;
    const int tiles = static_cast<int>(std::ceil(size / tile));
    const float half = tiles * tile / 2, step = tile / cellsPerTile;
    const int n = cellsPerTile + 1;
    for (int tj = 0; tj < tiles; ++tj)
        for (int ti = 0; ti < tiles; ++ti) {
            // Each tile gets its own vertices, even along shared edges, because the same point
            // needs u = 1 in one tile and u = 0 in the next.
            const uint32_t base = static_cast<uint32_t>(m.positions.size());
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const float x = -half + ti * tile + i * step, z = -half + tj * tile + j * step;
                    const float y = height(x, z);
                    m.positions.emplace_back(x, y, z);
                    // The colour callback takes the height last: x, z, then y.
                    m.colors.push_back(color(x, z, y));
                    m.uvs.emplace_back(static_cast<float>(i) / cellsPerTile,
                                       static_cast<float>(j) / cellsPerTile);
                }
            for (int j = 0; j < cellsPerTile; ++j)
                for (int i = 0; i < cellsPerTile; ++i) {
                    const uint32_t a = base + j * n + i, b = a + 1, c = a + n, d = c + 1;
                    m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
                }
        }
    m.RecalculateNormals();
    return m;
}

// Adds a copy of one mesh to another. `add` must not be `into` itself, as a vector cannot insert
// its own range. Texture coordinates are not carried over, and normals are copied as they are.
void Append(Mesh& into, const Mesh& add) {
    // Taken before the insert: the added indices count from 0 and have to be shifted past the
    // vertices already present.
    const uint32_t base = static_cast<uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), add.positions.begin(), add.positions.end());
    into.normals.insert(into.normals.end(), add.normals.begin(), add.normals.end());
    // A mesh without a full set of colours is filled up with white, so colours stay matched to
    // positions for later appends.
    if (add.colors.size() == add.positions.size())
        into.colors.insert(into.colors.end(), add.colors.begin(), add.colors.end());
    else
        into.colors.insert(into.colors.end(), add.positions.size(), Vec4(1));
    for (uint32_t i : add.indices) into.indices.push_back(base + i);
    ++into.version;
}

// One grid of exactly `size`, with vertices shared between cells and no texture coordinates. Two
// cells a side make 9 vertices and 8 triangles.
Mesh Ground(float size, int cells, const std::function<float(float, float)>& height,
            const std::function<Vec4(float, float, float)>& color) {
    Mesh m;
    const int n = cells + 1;
    const float step = size / cells, half = size / 2;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = -half + i * step, z = -half + j * step;
            const float y = height(x, z);
            m.positions.emplace_back(x, y, z);
            m.colors.push_back(color(x, z, y));
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // a and b are neighbours along x, c and d lie one row further along z; the order a, c,
            // b faces up.
            const uint32_t a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    m.RecalculateNormals();
    return m;
}

// A ball of radii `r` with noise pushing its surface in and out. Rows run from the bottom pole to
// the top one; roughness 0.3 scales the radius by 0.7 to 1.3, and below 1 it stays positive.
Mesh Lump(const Vec3& r, float roughness, uint32_t seed, int rings,
          const std::function<Vec4(const Vec3&, float)>& color) {
    Mesh m;
    const int segs = rings * 2;
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / rings, phi = v * kPi;
        for (int i = 0; i <= segs; ++i) {
            // The last column repeats the first; the remainder gives it the very same angle, so
            // direction and bump match exactly and no crack opens at the seam.
            const float u = static_cast<float>(i % segs) / segs, th = u * 2 * kPi;
            const Vec3 dir(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
            const float bump =
                1 +
                roughness *
                    (Fbm2(dir.x * 1.7f + dir.y * 3.1f + 5, dir.z * 1.7f - dir.y * 2.3f + 9, seed, 3) - 0.5f) *
                    2;
            m.positions.push_back(dir * r * bump);
            m.colors.push_back(color(dir, v));
        }
    }
    // Every corner of the first and the last row lies on a pole: there one of
    // the two triangles of each quad has no area, and is left out (a renderer
    // would still pay for it, and the small lumps are mostly poles).
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segs; ++i) {
            // With 4 rings and 8 segments the two conditions leave 48 triangles of the 64 that
            // full quads would take.
            const uint32_t a = j * (segs + 1) + i, b = a + 1, c = a + segs + 1, d = c + 1;
            if (j > 0) m.indices.insert(m.indices.end(), {a, c, b});
            if (j < rings - 1) m.indices.insert(m.indices.end(), {b, c, d});
        }
    m.RecalculateNormals();
    return m;
}

namespace {
// Two unit vectors perpendicular to `t`.
void Frame(const Vec3& t, Vec3& n, Vec3& b) {
    // A direction close to vertical would make the cross product with the y axis shrink towards
    // zero, so the x axis takes over there. `t` must have unit length.
    const Vec3 up = std::fabs(t.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    n = glm::normalize(glm::cross(t, up));
    b = glm::cross(n, t);
}
}  // namespace

// Sweeps a ring of `sides` points along the path. Needs one radius per point; fewer than two
// points give an empty mesh.
Mesh Tube(const std::vector<Vec3>& pts, const std::vector<float>& radii, int sides,
          const std::function<Vec4(float)>& color) {
    Mesh m;
    const size_t count = pts.size();
    if (count < 2) return m;
    for (size_t k = 0; k < count; ++k) {
        // The direction runs from the previous point to the next, one-sided at the ends. Those two
        // points must differ, or there is nothing to normalise.
        const Vec3 t = glm::normalize(pts[std::min(k + 1, count - 1)] - pts[k > 0 ? k - 1 : 0]);
        Vec3 n, b;
        Frame(t, n, b);
        const float tt = static_cast<float>(k) / (count - 1);
        for (int s = 0; s < sides; ++s) {
            const float a = 2 * kPi * s / sides;
            m.positions.push_back(pts[k] + (n * std::cos(a) + b * std::sin(a)) * radii[k]);
            m.colors.push_back(color(tt));
        }
    }
    for (size_t k = 0; k + 1 < count; ++k)
        for (int s = 0; s < sides; ++s) {
            // The remainder joins the last side to the first: with 6 sides, side 5 connects to 0.
            const uint32_t a = static_cast<uint32_t>(k * sides + s),
                           b = static_cast<uint32_t>(k * sides + (s + 1) % sides);
            const uint32_t c = a + sides, d = b + sides;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    // Caps: a centre point at each end.
    for (int end = 0; end < 2; ++end) {
        const size_t k = end ? count - 1 : 0;
        const uint32_t centre = static_cast<uint32_t>(m.positions.size());
        m.positions.push_back(pts[k]);
        m.colors.push_back(color(end ? 1.0f : 0.0f));
        for (int s = 0; s < sides; ++s) {
            const uint32_t a = static_cast<uint32_t>(k * sides + s),
                           b = static_cast<uint32_t>(k * sides + (s + 1) % sides);
            if (end)
                m.indices.insert(m.indices.end(), {centre, a, b});
            else
                m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
    m.RecalculateNormals();
    return m;
}

// A flat strip seen from both sides. Each face has its own vertices, as a vertex carries a single
// normal and the two sides need opposite ones. `side` must not be zero, and `width` needs one full
// width per point.
Mesh Ribbon(const std::vector<Vec3>& pts, const std::vector<float>& width, const Vec3& side,
            const std::function<Vec4(float)>& color) {
    Mesh m;
    const size_t count = pts.size();
    const Vec3 s = glm::normalize(side);
    for (int face = 0; face < 2; ++face) {
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (size_t k = 0; k < count; ++k) {
            const float t = count > 1 ? static_cast<float>(k) / (count - 1) : 0;
            m.positions.push_back(pts[k] - s * width[k] * 0.5f);
            m.positions.push_back(pts[k] + s * width[k] * 0.5f);
            m.colors.push_back(color(t));
            m.colors.push_back(color(t));
        }
        // Written as k + 1 < count because count - 1 would wrap round to a huge number for an
        // empty path.
        for (size_t k = 0; k + 1 < count; ++k) {
            const uint32_t a = base + static_cast<uint32_t>(2 * k), b = a + 1, c = a + 2, d = a + 3;
            if (face == 0)
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
            else
                m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    }
    m.RecalculateNormals();
    return m;
}

// `h` holds half extents. Corners are not shared between faces, giving 24 vertices, so each face
// keeps a flat normal and sharp edges.
Mesh Box(const Vec3& h, const Vec4& color) {
    Mesh m;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (int sgn = -1; sgn <= 1; sgn += 2) {
            const Vec3 n = axes[a] * static_cast<float>(sgn);
            // u flips with the sign, so u cross v points along n on both opposite faces.
            const Vec3 u = axes[(a + 1) % 3] * (sgn > 0 ? 1.0f : -1.0f), v = axes[(a + 2) % 3];
            const uint32_t base = static_cast<uint32_t>(m.positions.size());
            for (int k = 0; k < 4; ++k) {
                const float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = k >= 2 ? 1.0f : -1.0f;
                m.positions.push_back((n + u * su + v * sv) * h);
                m.normals.push_back(n);
                m.colors.push_back(color);
            }
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    // Keep the winding counter-clockwise from outside whatever the axis order gave.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 p0 = m.positions[m.indices[i]], p1 = m.positions[m.indices[i + 1]],
                   p2 = m.positions[m.indices[i + 2]];
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), m.normals[m.indices[i]]) < 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    return m;
}

// Scales first, then turns by `yaw` degrees about the y axis, then moves. At 90 degrees +x ends up
// at -z.
void Transform(Mesh& m, const Vec3& offset, float yaw, const Vec3& scale) {
    const float c = std::cos(yaw * kPi / 180), s = std::sin(yaw * kPi / 180);
    for (auto& p : m.positions) {
        const Vec3 q = p * scale;
        p = Vec3(c * q.x + s * q.z, q.y, -s * q.x + c * q.z) + offset;
    }
    for (auto& n : m.normals) {
        // Normals are divided by the scale to stay perpendicular to a stretched surface: with
        // scale (2, 1, 1), (1, 1, 0) becomes (0.5, 1, 0) before normalising. No scale component
        // may be zero.
        const Vec3 q = n / scale;
        n = glm::normalize(Vec3(c * q.x + s * q.z, q.y, -s * q.x + c * q.z));
    }
    ++m.version;
}

}  // namespace pe::content::scenery
