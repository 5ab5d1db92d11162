/*
 * Builds geometry for procedural models and assembles it into skinned meshes. The primitives make
 * a Geo in a fixed order: positions and parameters, triangles, smooth normals, then colours, since
 * painting reads the other three. Lathe and Tube do the work for most round shapes, Fin for flat
 * ones. A thread-wide detail factor, set through DetailScope, thins their segments without the
 * callers knowing. ModelBuilder collects the parts and the extra bones in the creature's own
 * units, and Build then scales them, lays the spine along z and computes the bone weights.
 */
#include "content/models/kit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pe::content {

namespace {

constexpr float kPi = 3.14159265358979f;

/// An orthonormal frame whose z axis is dir, placed at origin.
Mat4 FrameAlong(const Vec3& origin, const Vec3& dir) {
    // A zero dir has no direction to normalise, so callers must pass a real one.
    const Vec3 z = glm::normalize(dir);
    // Near the vertical the y axis is almost parallel to z and their cross product nearly
    // vanishes, so the x axis takes over as the reference.
    const Vec3 ref = std::fabs(z.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(ref, z));
    // This order gives a right-handed frame, so a part moved by it keeps its triangles facing
    // outward.
    const Vec3 y = glm::cross(z, x);
    Mat4 m(1.0f);
    m[0] = Vec4(x, 0);
    m[1] = Vec4(y, 0);
    m[2] = Vec4(z, 0);
    m[3] = Vec4(origin, 1);
    return m;
}

/// The ring builders below lay quads clockwise seen from outside; flip them.
void FlipWinding(Geo& g) {
    // Swapping two corners turns a triangle over. It has to happen before Smooth, which is handed
    // the triangles to work out the normals.
    for (size_t i = 0; i + 2 < g.idx.size(); i += 3) std::swap(g.idx[i + 1], g.idx[i + 2]);
}

}  // namespace

ColorFn Solid(const Vec3& rgb) {
    return [rgb](const Sample&) { return Vec4(rgb, 1.0f); };
}

Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    // The clamp stops extrapolation: t = 1.5 gives b, not a colour beyond it.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Eases from 0 at e0 to 1 at e1; the two must differ because of the division. With edges 0.5 and
// 0.85, x = 0.675 gives t = 0.5 and the result 0.5.
float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Bytes are just scaled to 0..1, with no gamma conversion: 0x48b878 becomes (0.28, 0.72, 0.47).
Vec3 Hex(unsigned rgb) {
    return Vec3(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f);
}

// --- Geo ---------------------------------------------------------------------

void Geo::Smooth() {
    SmoothNormals(pos, idx, nrm);
}

// Needs one normal and one parameter pair per vertex, and replaces all earlier colours. Call it
// once the shape is in its final place if the colour function looks at positions or normals.
void Geo::Paint(const ColorFn& fn) {
    col.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        Sample s{pos[i], nrm[i], param[i].x, param[i].y};
        col[i] = fn(s);
    }
}

void Geo::Transform(const Mat4& m) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling; the
    // matrix must be invertible. Colours, parameters and winding are left as they were, so use
    // MirroredX rather than a mirroring matrix.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (auto& p : pos) p = Vec3(m * Vec4(p, 1));
    for (auto& n : nrm) n = glm::normalize(nm * n);
}

void Geo::Append(const Geo& o) {
    // Taken before the insertions, as the offset of the incoming vertices: with 10 vertices here,
    // index 3 of o becomes 13. The bone settings of o are not taken over, and o must be another
    // Geo.
    const uint32_t base = static_cast<uint32_t>(pos.size());
    pos.insert(pos.end(), o.pos.begin(), o.pos.end());
    nrm.insert(nrm.end(), o.nrm.begin(), o.nrm.end());
    param.insert(param.end(), o.param.begin(), o.param.end());
    col.insert(col.end(), o.col.begin(), o.col.end());
    for (uint32_t i : o.idx) idx.push_back(base + i);
}

Geo Geo::MirroredX() const {
    Geo g = *this;
    for (auto& p : g.pos) p.x = -p.x;
    for (auto& n : g.nrm) n.x = -n.x;
    // On lathed shapes the second parameter is a signed angle, positive towards +x, so it changes
    // sign with the side. On a fin it is u, which then runs from 0 to -1 for any later Paint.
    for (auto& pr : g.param) pr.y = -pr.y;
    // A reflection turns triangles inside out; this turns them back.
    for (size_t i = 0; i + 2 < g.idx.size(); i += 3) std::swap(g.idx[i + 1], g.idx[i + 2]);
    return g;
}

// --- primitives --------------------------------------------------------------

namespace {
// One value per thread, so a coarse build on one thread leaves full builds on others untouched.
thread_local float g_detail = 1.0f;
}  // namespace

DetailScope::DetailScope(float detail) : saved_(g_detail) {
    // Sets the factor outright; nested scopes do not multiply. The destructor brings back the
    // outer value, also when an exception leaves the scope.
    g_detail = std::clamp(detail, 0.05f, 1.0f);
}
DetailScope::~DetailScope() {
    g_detail = saved_;
}

// Weighted by area so that cuts of one shape with different triangle counts can be compared; a
// plain vertex mean would favour densely cut regions.
Vec3 SurfaceColour(const Mesh& m) {
    Vec3 sum(0);
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const float w =
            0.5f * glm::length(glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]));
        // Vertices without a colour count as white, and so does a mesh with no area at all.
        const auto colour = [&](uint32_t v) { return v < m.colors.size() ? Vec3(m.colors[v]) : Vec3(1); };
        sum += w * (colour(a) + colour(b) + colour(c)) / 3.0f;
        area += w;
    }
    return area > 0 ? sum / area : Vec3(1);
}

// The floor never raises a count above the one asked for. At detail 0.5 with a least of 8, 18
// gives 9, 10 gives 8 and 6 stays 6.
int Detailed(int n, int least) {
    if (g_detail >= 1.0f) return n;
    return std::max(std::min(n, least), static_cast<int>(std::lround(n * g_detail)));
}

// Turns a radius profile around the z axis. Each vertex gets the parameters (t, angle), with t
// from 0 at the back to 1 at the front. The radius function is required; yShift and shape may be
// empty.
Geo Lathe(const LatheDesc& d, const ColorFn& color) {
    Geo g;
    // Rings keep their count (the bands and stripes painted along a body need
    // them); a cut-down ring keeps a multiple of four vertices: one on top,
    // below and at each side, so the outline and the countershading stay put.
    const int R = std::max(2, d.rings);
    const int cut = Detailed(d.segments, 8);
    // An uncut count is used as given, even an odd one. A cut one goes to the nearest multiple of
    // four, at least 8: 18 segments at half detail give 9, then 8, while 24 give 12.
    const int S = cut == d.segments ? std::max(3, d.segments) : std::max(8, (cut + 2) / 4 * 4);
    auto axisY = [&](float t) { return d.yShift ? d.yShift(t) : 0.0f; };
    // Back pole, rings, front pole.
    g.pos.push_back(Vec3(0, axisY(0), d.zBack));
    g.param.push_back(Vec2(0, 0));
    for (int r = 1; r < R; ++r) {
        // Denser rings near the poles keep the ends round.
        const float u = static_cast<float>(r) / R;
        // Cosine spacing: 4 rings put vertices at t = 0.15, 0.5 and 0.85.
        const float t = 0.5f - 0.5f * std::cos(u * kPi);
        const float z = d.zBack + (d.zFront - d.zBack) * t;
        // The profile is not asked for t = 0 or 1, because the poles are single points there. One
        // that does not shrink to 0 still gets closed ends.
        const float rad = std::max(0.0f, d.radius(t));
        for (int s = 0; s < S; ++s) {
            const float a = 2 * kPi * s / S;
            // The shape function sees the angle from 0 to 2 pi, unlike the stored parameter, which
            // runs from -pi to pi.
            const float k = d.shape ? d.shape(t, a) : 1.0f;
            // Angle 0 is the top and grows towards +x.
            g.pos.push_back(Vec3(std::sin(a) * rad * d.sx * k, axisY(t) + std::cos(a) * rad * d.sy * k, z));
            g.param.push_back(Vec2(t, a > kPi ? a - 2 * kPi : a));
        }
    }
    g.pos.push_back(Vec3(0, axisY(1), d.zFront));
    g.param.push_back(Vec2(1, 0));
    const uint32_t last = static_cast<uint32_t>(g.pos.size() - 1);
    // Rings count from 1, after the back pole at index 0. The modulo joins the last segment to the
    // first without a doubled vertex, so no seam shows in the normals.
    auto ring = [&](int r, int s) { return static_cast<uint32_t>(1 + (r - 1) * S + (s % S)); };
    for (int s = 0; s < S; ++s) {
        // Looking from the back (-z), counter-clockwise outward.
        g.idx.insert(g.idx.end(), {0u, ring(1, s + 1), ring(1, s)});
        g.idx.insert(g.idx.end(), {last, ring(R - 1, s), ring(R - 1, s + 1)});
    }
    for (int r = 1; r + 1 < R; ++r)
        for (int s = 0; s < S; ++s) {
            const uint32_t a = ring(r, s), b = ring(r, s + 1), c = ring(r + 1, s), e = ring(r + 1, s + 1);
            g.idx.insert(g.idx.end(), {a, b, e, a, e, c});
        }
    FlipWinding(g);
    g.Smooth();
    g.Paint(color);
    return g;
}

Geo Ellipsoid(const Vec3& c, const Vec3& radii, const ColorFn& color, int rings, int segments) {
    LatheDesc d;
    d.zBack = c.z - radii.z;
    d.zFront = c.z + radii.z;
    // A unit half circle over t, 0 at both ends and 1 in the middle; sx and sy stretch it to the
    // radii.
    d.radius = [](float t) { return std::sqrt(std::max(0.0f, 1 - (2 * t - 1) * (2 * t - 1))); };
    d.sx = radii.x;
    d.sy = radii.y;
    d.rings = rings;
    d.segments = segments;
    // The white is a stopgap: the real colour is painted after the move, so that it sees final
    // positions.
    Geo g = Lathe(d, [](const Sample&) { return Vec4(1); });
    // No shift in z, which zBack and zFront already contain.
    g.Transform(glm::translate(Mat4(1), Vec3(c.x, c.y, 0)));
    g.Paint(color);
    return g;
}

// Needs a radius for each point, and neighbouring points that differ, since their difference
// becomes the direction. Fewer than two points give an empty Geo.
Geo Tube(const std::vector<Vec3>& pts, const std::vector<float>& radii, const ColorFn& color, int segments) {
    Geo g;
    const int n = static_cast<int>(pts.size());
    if (n < 2) return g;
    const int S = std::max(3, Detailed(segments, 4));
    // Parallel-transported frame along the curve.
    Vec3 tangent = glm::normalize(pts[1] - pts[0]);
    Vec3 ref = std::fabs(tangent.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3 side = glm::normalize(glm::cross(ref, tangent));
    Vec3 up = glm::cross(tangent, side);
    g.pos.push_back(pts[0]);
    g.param.push_back(Vec2(0, 0));
    for (int i = 0; i < n; ++i) {
        // Inner points take the direction between their two neighbours, the ends that of their
        // single segment, so bends are shared evenly.
        const Vec3 tn =
            glm::normalize(i + 1 < n ? pts[i + 1] - pts[std::max(0, i - 1)] : pts[i] - pts[i - 1]);
        // Rotate the frame onto the new tangent.
        side = glm::normalize(side - tn * glm::dot(side, tn));
        // Carrying the previous side vector along, rather than deriving it afresh from a fixed
        // axis, keeps the rings from twisting where the curve turns through the vertical.
        up = glm::cross(tn, side);
        // Counts points, not distance: unevenly spaced points give an uneven t for colours and
        // bone weights.
        const float t = static_cast<float>(i) / (n - 1);
        for (int s = 0; s < S; ++s) {
            const float a = 2 * kPi * s / S;
            g.pos.push_back(pts[i] + (up * std::cos(a) + side * std::sin(a)) * radii[i]);
            g.param.push_back(Vec2(t, a > kPi ? a - 2 * kPi : a));
        }
    }
    // The tip stands half a radius beyond the last point, while the start is closed flat at the
    // first one.
    g.pos.push_back(pts[n - 1] + glm::normalize(pts[n - 1] - pts[n - 2]) * radii[n - 1] * 0.5f);
    g.param.push_back(Vec2(1, 0));
    const uint32_t last = static_cast<uint32_t>(g.pos.size() - 1);
    // Rings count from 0 here, as each point has one, unlike in Lathe.
    auto ring = [&](int i, int s) { return static_cast<uint32_t>(1 + i * S + (s % S)); };
    for (int s = 0; s < S; ++s) {
        g.idx.insert(g.idx.end(), {0u, ring(0, s + 1), ring(0, s)});
        g.idx.insert(g.idx.end(), {last, ring(n - 1, s), ring(n - 1, s + 1)});
    }
    for (int i = 0; i + 1 < n; ++i)
        for (int s = 0; s < S; ++s) {
            const uint32_t a = ring(i, s), b = ring(i, s + 1), c = ring(i + 1, s), e = ring(i + 1, s + 1);
            g.idx.insert(g.idx.end(), {a, b, e, a, e, c});
        }
    FlipWinding(g);
    g.Smooth();
    g.Paint(color);
    return g;
}

Geo Cone(const Vec3& base, const Vec3& dir, float length, float radius, const ColorFn& color, int segments) {
    LatheDesc d;
    d.zBack = 0;
    d.zFront = length;
    // With 3 rings Lathe samples t = 0.25 and 0.75, so radius 0.04 gives rings of 0.03 and 0.01
    // between the points at base and tip.
    d.radius = [radius](float t) { return radius * (1 - t); };
    d.rings = 3;
    d.segments = segments;
    Geo g = Lathe(d, [](const Sample&) { return Vec4(1); });
    g.Transform(FrameAlong(base, dir));
    g.Smooth();
    g.Paint(color);
    return g;
}

// Lays two sheets on either side of the surface surf(u, v), where v runs from the root to the
// outer edge, and closes them with strips along the borders.
Geo Fin(const std::function<Vec3(float, float)>& surf, const Vec3& planeNormal, float thickness,
        const ColorFn& color, int nu, int nv) {
    Geo g;
    const Vec3 pn = glm::normalize(planeNormal);
    // At half detail a 7 by 4 fin becomes 4 by 2.
    const int U = std::max(1, Detailed(nu, 2)), V = std::max(1, Detailed(nv, 2));
    // Two sheets (+ and - side); the sheets share the outer rim and root rim by
    // construction (thickness tapers to zero at the edge v = 1).
    for (int side = 0; side < 2; ++side) {
        const float sgn = side == 0 ? 1.0f : -1.0f;
        for (int j = 0; j <= V; ++j)
            for (int i = 0; i <= U; ++i) {
                const float u = static_cast<float>(i) / U, v = static_cast<float>(j) / V;
                // Half the thickness at this spot, thickest at the middle of the root. For 0.012
                // it is 0.006 there, 0.0009 at the middle of the outer edge and 0.00036 at that
                // edge's corners.
                const float th = thickness * 0.5f * (1 - v * 0.85f) * (1 - 0.6f * std::fabs(2 * u - 1));
                g.pos.push_back(surf(u, v) + pn * th * sgn);
                // Stored as (v, u): the first parameter must run from root to tip, because
                // ModelBuilder::Add blends bones along it.
                g.param.push_back(Vec2(v, u));
            }
    }
    const uint32_t sheet = static_cast<uint32_t>((U + 1) * (V + 1));
    auto at = [&](int side, int i, int j) { return side * sheet + static_cast<uint32_t>(j * (U + 1) + i); };
    // Winding decided per quad so each sheet faces its own side.
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < V; ++j)
            for (int i = 0; i < U; ++i) {
                const uint32_t a = at(side, i, j), b = at(side, i + 1, j), c = at(side, i, j + 1),
                               e = at(side, i + 1, j + 1);
                // Adds the normals of both triangles, so a twisted quad is judged as a whole. The
                // surface may run either way round without turning the fin inside out.
                const Vec3 n = glm::cross(g.pos[b] - g.pos[a], g.pos[e] - g.pos[a]) +
                               glm::cross(g.pos[e] - g.pos[a], g.pos[c] - g.pos[a]);
                const bool facesPlus = glm::dot(n, pn) >= 0;
                if (facesPlus == (side == 0))
                    g.idx.insert(g.idx.end(), {a, b, e, a, e, c});
                else
                    g.idx.insert(g.idx.end(), {a, e, b, a, c, e});
            }
    // Rim strips joining the two sheets along the four borders.
    auto strip = [&](int i0, int j0, int di, int dj, int count) {
        // Uses the sheets' own vertices, so the rim adds triangles but no points.
        for (int k = 0; k < count; ++k) {
            const int i = i0 + di * k, j = j0 + dj * k;
            const uint32_t a = at(0, i, j), b = at(0, i + di, j + dj), c = at(1, i, j),
                           e = at(1, i + di, j + dj);
            // Orient outward: away from the patch centre.
            const Vec3 mid = (g.pos[a] + g.pos[b]) * 0.5f;
            // The surface's middle stands for the inside, so a border's outward side is the one
            // pointing away from it.
            const Vec3 centre = surf(0.5f, 0.5f);
            const Vec3 n = glm::cross(g.pos[b] - g.pos[a], g.pos[c] - g.pos[a]);
            if (glm::dot(n, mid - centre) >= 0)
                g.idx.insert(g.idx.end(), {a, b, e, a, e, c});
            else
                g.idx.insert(g.idx.end(), {a, e, b, a, c, e});
        }
    };
    strip(0, 0, 1, 0, U);
    strip(0, V, 1, 0, U);
    strip(0, 0, 0, 1, V);
    strip(U, 0, 0, 1, V);
    g.Smooth();
    g.Paint(color);
    return g;
}

Geo QuadFin(const Vec3& r0, const Vec3& r1, const Vec3& e0, const Vec3& e1, const Vec3& pn, float thickness,
            const ColorFn& color, int nu, int nv) {
    // Blends the four corners linearly: u goes along the root r0 to r1 and the edge e0 to e1, v
    // from root to edge.
    return Fin(
        [=](float u, float v) {
            const Vec3 root = r0 + (r1 - r0) * u;
            const Vec3 edge = e0 + (e1 - e0) * u;
            return root + (edge - root) * v;
        },
        pn, thickness, color, nu, nv);
}

Geo Eye(const Vec3& centre, const Vec3& dir, float radius, const Vec3& iris) {
    const Vec3 d = glm::normalize(dir);
    Geo g = Ellipsoid(centre, Vec3(radius), Solid(Vec3(0.96f, 0.96f, 0.93f)), 8, 10);
    Geo pupil = Ellipsoid(Vec3(0), Vec3(radius * 0.62f, radius * 0.62f, radius * 0.35f), Solid(iris), 6, 10);
    // The flattened pupil sits at 0.72 of the radius and is 0.35 deep, so it reaches 1.07 and
    // stands just proud of the white.
    pupil.Transform(FrameAlong(centre + d * radius * 0.72f, d));
    g.Append(pupil);
    // Tilts the highlight upwards and a little to one side of the gaze, so that it does not sit in
    // the centre of the pupil.
    const Vec3 hiDir = glm::normalize(d + Vec3(0, 0.6f, 0) + glm::cross(Vec3(0, 1, 0), d) * 0.3f);
    Geo hi = Ellipsoid(centre + hiDir * radius * 0.98f, Vec3(radius * 0.16f), Solid(Vec3(1)), 4, 6);
    g.Append(hi);
    return g;
}

Geo CiliaRing(const Vec3& centre, float rx, float ry, int count, float length, float lean,
              const ColorFn& color) {
    Geo g;
    for (int i = 0; i < count; ++i) {
        // The half step keeps the ring symmetric about the z axis: 4 cilia stand at 45, 135, 225
        // and 315 degrees.
        const float a = 2 * kPi * (i + 0.5f) / count;
        const Vec3 out(std::cos(a), 0, std::sin(a));
        const Vec3 base = centre + Vec3(out.x * rx, 0, out.z * ry);
        // A positive lean sweeps the cilia towards -z, the tail end.
        const Vec3 dir = glm::normalize(out + Vec3(0, 0.15f, 0) - Vec3(0, 0, 1) * lean);
        std::vector<Vec3> pts;
        std::vector<float> rad;
        for (int k = 0; k < 4; ++k) {
            const float t = k / 3.0f;
            const Vec3 bend = glm::cross(Vec3(0, 1, 0), out) * std::sin(t * 2.5f) * length * 0.15f;
            // Starts a tenth of the length inside the body so that no gap shows at the root.
            pts.push_back(base - out * length * 0.1f + dir * length * t + bend);
            rad.push_back(length * 0.06f * (1 - 0.7f * t));
        }
        Geo c = Tube(pts, rad, color, 4);
        g.Append(c);
    }
    return g;
}

Geo Flagellum(const Vec3& root, const Vec3& dir, float length, float radius, float waves, float amplitude,
              const ColorFn& color) {
    const Vec3 d = glm::normalize(dir);
    // The wave swings sideways, level with the ground; dir must not be vertical, or this cross
    // product vanishes.
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), d));
    std::vector<Vec3> pts;
    std::vector<float> rad;
    const int n = Detailed(14, 6);
    for (int k = 0; k < n; ++k) {
        const float t = static_cast<float>(k) / (n - 1);
        // The swing grows with t, so the root stays attached while the tip moves by the full
        // amplitude.
        pts.push_back(root + d * length * t + side * std::sin(t * waves * 2 * kPi) * amplitude * t);
        rad.push_back(radius * (1 - 0.75f * t));
    }
    return Tube(pts, rad, color, 5);
}

// --- assembly ----------------------------------------------------------------

ModelBuilder::ModelBuilder(std::string name, int spineBones)
    : name_(std::move(name)), spine_(std::clamp(spineBones, 3, 6)) {}

void ModelBuilder::Add(const Geo& g) {
    Geo part = g;
    // Unpainted parts become white, since Append joins the arrays and the colours would otherwise
    // slip out of step with the positions.
    if (part.col.size() != part.pos.size()) part.col.assign(part.pos.size(), Vec4(1));
    // Vertices of a part with its own bone blend into it from root to tip.
    const uint32_t base = static_cast<uint32_t>(all_.pos.size());
    all_.Append(part);
    // New vertices start with no bone of their own and follow the spine.
    ownBone_.resize(all_.pos.size(), -1);
    ownWeight_.resize(all_.pos.size(), 0.0f);
    if (part.bone >= 0)
        for (size_t i = 0; i < part.pos.size(); ++i) {
            ownBone_[base + i] = part.bone;
            // With a blend start of 0.1 the part follows the spine up to 0.1 of its length and its
            // own bone entirely from 0.45. The start must lie below 1.
            ownWeight_[base + i] =
                Smoothstep(part.boneBlendStart, std::min(1.0f, part.boneBlendStart + 0.35f), part.param[i].x);
        }
}

int ModelBuilder::AddBone(const std::string& name, int parent, const Vec3& head) {
    extras_.push_back({name, parent, head});
    // Extra bones are numbered after the spine: with 5 spine bones the first is 5, the next 6. The
    // head is given in the parts' units, and Build places it with them.
    return spine_ + static_cast<int>(extras_.size()) - 1;
}

Assembly ModelBuilder::Build(const Normalisation* keep) const {
    Assembly out;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name_;
    // Normalise: centre the bounds on the origin, largest horizontal extent 1.
    Normalisation& norm = out.normalisation;
    if (keep) {
        // A coarser cut has slightly different bounds; reusing the full one's keeps its size,
        // position and spine identical.
        norm = *keep;
    } else {
        Vec3 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
        for (auto& p : all_.pos) {
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
        norm.centre = (mn + mx) * 0.5f;
        // Height is left out, and the small floor prevents a division by zero. A fish 0.3 wide and
        // 2 long is halved to length 1; a ray 2 wide and 1 long ends up 0.5 long.
        norm.scale = 1.0f / std::max({mx.x - mn.x, mx.z - mn.z, 1e-6f});
        norm.zMin = mn.z;
        norm.zMax = mx.z;
    }
    const Vec3 centre = norm.centre;
    const float k = norm.scale;
    auto place = [&](const Vec3& p) { return (p - centre) * k; };
    mesh->positions.reserve(all_.pos.size());
    for (auto& p : all_.pos) mesh->positions.push_back(place(p));
    // Uniform scaling and a shift leave the normals valid.
    mesh->normals = all_.nrm;
    mesh->colors = all_.col;
    mesh->indices = all_.idx;
    const float zFront = (norm.zMax - centre.z) * k, zBack = (norm.zMin - centre.z) * k;
    const float len = zFront - zBack;
    out.length = len;

    // Spine: bone i's head at zFront - i * seg; bone 0 is the head.
    const float seg = len / spine_;
    for (int i = 0; i < spine_; ++i) {
        Bone b;
        b.name = "spine" + std::to_string(i);
        b.parent = i - 1;
        b.head = Vec3(0, 0, zFront - seg * i);
        out.skeleton.bones.push_back(b);
    }
    // Kept in the order of AddBone, because the indices it returned depend on it.
    for (auto& e : extras_) {
        Bone b;
        b.name = e.name;
        b.parent = e.parent;
        b.head = place(e.head);
        out.skeleton.bones.push_back(b);
    }

    mesh->boneIndices.resize(mesh->positions.size());
    mesh->boneWeights.resize(mesh->positions.size());
    for (size_t v = 0; v < mesh->positions.size(); ++v) {
        // Tent weights centred on the middle of each bone's segment.
        const float t = std::clamp((zFront - mesh->positions[v].z) / seg - 0.5f, 0.0f, spine_ - 1.0f);
        // With length 1 and 5 bones a segment is 0.2: a vertex 0.3 behind the front has t = 1 and
        // follows bone 1 alone, one 0.4 behind has 1.5 and is shared equally by bones 1 and 2. The
        // clamp gives both ends to a single bone.
        const int i0 = std::min(static_cast<int>(t), spine_ - 1);
        const int i1 = std::min(i0 + 1, spine_ - 1);
        const float f = t - i0;
        std::array<uint8_t, 4> bi{static_cast<uint8_t>(i0), static_cast<uint8_t>(i1), 0, 0};
        Vec4 w(1 - f, i1 == i0 ? 0.0f : f, 0, 0);
        if (i1 == i0) w.x = 1;
        const int own = v < ownBone_.size() ? ownBone_[v] : -1;
        if (own >= 0) {
            const float ow = ownWeight_[v];
            // The spine gives up exactly the share the part's own bone takes, so the weights still
            // add up to 1.
            w *= (1 - ow);
            // Indices are stored in a byte, which limits a skeleton to 256 bones.
            bi[2] = static_cast<uint8_t>(own);
            w.z = ow;
        }
        const float sum = w.x + w.y + w.z + w.w;
        mesh->boneIndices[v] = bi;
        mesh->boneWeights[v] = w / sum;
    }
    ++mesh->version;
    out.mesh = mesh;
    out.spineBones = spine_;
    return out;
}

}  // namespace pe::content
