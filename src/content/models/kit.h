// Procedural modelling kit for the creatures: bodies of revolution, ellipsoids,
// tubes along curves, two-sided fins, eyes, spikes, cilia and flagella, coloured
// per vertex, merged into one skinned mesh whose vertices follow a spine of
// bones running from the head (+z) to the tail (-z).
//
// Parts are built in model space (forward +z, up +y). Colour functions see each
// vertex with its smooth normal and its place on the part (t along the part from
// its back/root 0 to its front/tip 1, a around it in radians, 0 on top).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/skeleton.h"

namespace pe::content {

/// Where a vertex lies on the part that made it, handed to colour functions.
struct Sample {
    Vec3 p;       ///< Model-space position.
    Vec3 n;       ///< Unit smooth normal.
    float t = 0;  ///< Along the part: 0 at its back (or root), 1 at its front (or tip).
    float a = 0;  ///< Around the part in radians, 0 on top (+y), pi/2 on the +x side.
};

using ColorFn = std::function<Vec4(const Sample&)>;

/// A plain colour for every vertex.
ColorFn Solid(const Vec3& rgb);

/// A part under construction: triangles with per-vertex colours and parameters.
struct Geo {
    std::vector<Vec3> pos;
    std::vector<Vec3> nrm;
    std::vector<Vec2> param;  ///< (t, a) per vertex.
    std::vector<Vec4> col;
    std::vector<uint32_t> idx;
    /// Optional own bone: vertices blend from the spine (root, t = 0) into this bone
    /// (tip, t = 1); -1 means spine weighting only.
    int bone = -1;
    float boneBlendStart = 0.0f;  ///< t below which the own bone has no weight.

    /// Computes smooth normals from the triangles.
    void Smooth();
    /// Colours every vertex from its sample.
    void Paint(const ColorFn& fn);
    /// Applies an affine transform to positions and normals.
    void Transform(const Mat4& m);
    /// Appends another part (indices shifted).
    void Append(const Geo& other);
    /// A copy mirrored across the x = 0 plane (winding fixed).
    Geo MirroredX() const;
};

/// Profile of a body of revolution: radius at t in [0, 1] (0 = back end, 1 = front).
using Profile = std::function<float(float t)>;

/// Settings of a body of revolution around the z axis.
struct LatheDesc {
    float zBack = -0.5f;  ///< Model-space z of the back pole.
    float zFront = 0.5f;  ///< Model-space z of the front pole.
    Profile radius;       ///< Radius by t; the poles close whatever it returns.
    float sx = 1.0f;      ///< Cross-section width factor (x).
    float sy = 1.0f;      ///< Cross-section height factor (y).
    /// Optional vertical offset of the axis by t (curved backs, snail shells).
    std::function<float(float t)> yShift;
    /// Optional cross-section shaping: radius factor by (t, a), e.g. flat bellies.
    std::function<float(float t, float a)> shape;
    int rings = 20;     ///< Rings between the poles.
    int segments = 20;  ///< Vertices around each ring.
};

/// While one lives, the parts built on this thread are cut coarser: their
/// segments around, fin cells and flagellum points are scaled by `detail`
/// (keeping a few of each; rings along a body keep their count), for a copy
/// of a model seen only from afar.
class DetailScope {
  public:
    explicit DetailScope(float detail);
    ~DetailScope();
    DetailScope(const DetailScope&) = delete;
    DetailScope& operator=(const DetailScope&) = delete;

  private:
    float saved_;
};
/// A count of rings, segments or cells as the current detail cuts it: `n` at
/// full detail, never below `least` (nor above `n`) otherwise.
int Detailed(int n, int least);

/// The colour a mesh's surface shows on the whole: the vertex colours of each
/// triangle weighted by its area.
Vec3 SurfaceColour(const Mesh& m);

/// A closed body of revolution along z.
Geo Lathe(const LatheDesc& d, const ColorFn& color);
/// An ellipsoid with the given radii centred at c (t runs back to front along z).
Geo Ellipsoid(const Vec3& c, const Vec3& radii, const ColorFn& color, int rings = 12, int segments = 14);

/// A tube through the points with a radius per point, capped at both ends.
/// t runs from the first point (0) to the last (1).
Geo Tube(const std::vector<Vec3>& points, const std::vector<float>& radii, const ColorFn& color,
         int segments = 8);

/// A cone from a base centre along dir (its tip at base + dir * length).
Geo Cone(const Vec3& base, const Vec3& dir, float length, float radius, const ColorFn& color,
         int segments = 8);

/// A fin: a surface patch surf(u, v) (u along the root, v from the root 0 to the
/// edge 1) given thickness along planeNormal that tapers towards the edge.
Geo Fin(const std::function<Vec3(float u, float v)>& surf, const Vec3& planeNormal, float thickness,
        const ColorFn& color, int nu = 6, int nv = 5);

/// A fin bounded by a root edge (r0 to r1) and an outer edge (e0 to e1), bilinear.
Geo QuadFin(const Vec3& r0, const Vec3& r1, const Vec3& e0, const Vec3& e1, const Vec3& planeNormal,
            float thickness, const ColorFn& color, int nu = 5, int nv = 4);

/// An eye looking along dir: white ball, dark pupil, a small highlight.
Geo Eye(const Vec3& centre, const Vec3& dir, float radius, const Vec3& iris = Vec3(0.05f));

/// A ring of count thin cilia around an ellipse (centre, radii in x and y) at z,
/// leaning back by lean (0 = straight out), each of the given length.
Geo CiliaRing(const Vec3& centre, float rx, float ry, int count, float length, float lean,
              const ColorFn& color);

/// A wavy flagellum starting at root going along dir.
Geo Flagellum(const Vec3& root, const Vec3& dir, float length, float radius, float waves, float amplitude,
              const ColorFn& color);

/// How an assembly was brought to model space: the raw bounds' centre, the
/// scale, and the raw extent along z.
struct Normalisation {
    Vec3 centre{0};
    float scale = 1;
    float zMin = 0, zMax = 0;
};

/// Result of the assembly: mesh, skeleton and the spine bone count.
struct Assembly {
    MeshPtr mesh;
    Skeleton skeleton;
    int spineBones = 0;
    float length = 1.0f;  ///< Extent along z after normalising.
    Normalisation normalisation;
};

/// Collects parts and extra bones, then normalises the creature (centred on the
/// origin, largest horizontal extent 1), lays a spine of spineBones bones along z
/// and weights every vertex along it.
class ModelBuilder {
  public:
    ModelBuilder(std::string name, int spineBones);
    /// Adds a part (its own bone, if any, must have been added first).
    void Add(const Geo& g);
    /// Declares an extra bone (parent: a spine bone index or an earlier extra bone,
    /// given as the index returned by this function). The first extra bone must not
    /// hang from the last spine bone: the animation clips would read it as spine. Its head is in
    /// pre-normalised model space. Returns the bone index.
    int AddBone(const std::string& name, int parent, const Vec3& head);
    /// Index of spine bone i (0 = head).
    static int Spine(int i) { return i; }
    /// Builds the mesh and skeleton; with `keep`, placed as another build of
    /// the same model was (a coarser copy then lines up with the full one).
    Assembly Build(const Normalisation* keep = nullptr) const;

  private:
    std::string name_;
    int spine_;
    Geo all_;
    struct Extra {
        std::string name;
        int parent;
        Vec3 head;
    };
    std::vector<Extra> extras_;
    std::vector<int> ownBone_;      ///< Per vertex: the part's own bone or -1.
    std::vector<float> ownWeight_;  ///< Per vertex: weight of that bone.
};

/// Colour helpers.
Vec3 Mix(const Vec3& a, const Vec3& b, float t);
float Smoothstep(float e0, float e1, float x);
/// Hex colour 0xRRGGBB to linear-ish RGB in [0, 1] (stored as authored).
Vec3 Hex(unsigned rgb);

}  // namespace pe::content
