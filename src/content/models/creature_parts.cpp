/*
 * Provides the shared pieces from which creature models are put together: colour functions, body
 * profiles, and geometry for bodies, fins, eyes and antennae. The head points to +z, the back to
 * +y, and paired parts are made on the +x side and then mirrored. A Fish supplies the outline
 * through Z, Top and Side at a position t, so fins and eyes follow the body when its dimensions
 * change. Some helpers return geometry for the caller to add, while others add it to the
 * ModelBuilder directly. Where a Style is passed, its player flag brings in the accent colour or a
 * fixed iris.
 */
#include "content/models/creature_parts.h"

#include <algorithm>
#include <cmath>

namespace pe::content::creature_parts {

// Clamping keeps colours valid after the scaling and mixing done by the callers; alpha is always
// 1.
Vec4 Rgba(const Vec3& c) {
    return Vec4(glm::clamp(c, Vec3(0), Vec3(1)), 1.0f);
}

/// Membrane look: a deeper core seen from above, a lighter rim at the outline.
ColorFn Membrane(const Style& st, Vec3 core, Vec3 rim) {
    return [=](const Sample& s) {
        // r is 0 where the normal points straight up or down and 1 where it is horizontal; at n.y
        // = 0.5 it is about 0.33. The normal must have unit length, because |n.y| above 1 would
        // give pow a negative base and yield NaN.
        const float r = std::pow(1.0f - std::fabs(s.n.y), 1.6f);
        Vec3 c = Mix(core, rim, r);
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.15f, 0.7f, r));
        c *= 0.82f + 0.18f * Smoothstep(-1.0f, 0.6f, s.n.y);
        return Rgba(c);
    };
}

/// Fins: base colour towards an edge colour; the player's fins end in the accent.
ColorFn FinColor(const Style& st, Vec3 base, Vec3 edge, float edgeFrom) {
    return [=](const Sample& s) {
        Vec3 c = Mix(base, edge, Smoothstep(edgeFrom, 1.0f, s.t));
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.72f, 1.0f, s.t));
        return Rgba(c);
    };
}

/// Countershading on a body of revolution: top colour on the back, belly below.
Vec3 Counter(const Sample& s, Vec3 top, Vec3 belly, float line, float soft) {
    // The angle s.a is 0 on the back, where the cosine is 1. With line = 0 and soft = 0.2 the
    // blend runs from cosine -0.2 to 0.2, and a higher line extends the belly colour upwards.
    return Mix(belly, top, Smoothstep(line - soft, line + soft, std::cos(s.a)));
}

// Repeatable noise: the fractional part of a large scaled sine, so the same x and y give the same
// value and a model looks alike each time it is built.
float Hash(float x, float y) {
    const float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    return h - std::floor(h);
}

/// A profile that swells from the back (radius tail) to 1 at peak, then closes at the front.
Profile Swell(float peak, float tail, float bluntBack, float bluntFront) {
    // peak must lie below 1, or the front part divides by zero at t = 1. With peak 0.6, tail 0.2
    // and bluntBack 1, t = 0.3 gives 0.2 + 0.8 * sin(45 degrees), about 0.77. Exponents below 1
    // make an end blunter.
    return [=](float t) {
        if (t < peak) {
            const float u = t / peak;
            return tail + (1 - tail) * std::pow(std::sin(u * kPi / 2), bluntBack);
        }
        const float u = (t - peak) / (1 - peak);
        // At t = 1 rounding can leave the cosine slightly negative, and a fractional power of that
        // would be NaN.
        return std::pow(std::max(0.0f, std::cos(u * kPi / 2)), bluntFront);
    };
}

// A half circle over t: 0 at both ends, 1 at t = 0.5 and about 0.87 at t = 0.25. The max keeps the
// root real for t slightly out of range.
Profile Round() {
    return [](float t) { return std::sqrt(std::max(0.0f, 1 - (2 * t - 1) * (2 * t - 1))); };
}

void AddEyes(ModelBuilder& b, const Vec3& right, const Vec3& dir, float radius, const Style& st, Vec3 iris) {
    // The player's iris replaces whatever colour the species asked for.
    if (st.player) iris = Hex(0x0b4a6e);
    Geo e = Eye(right, dir, radius, iris);
    b.Add(e);
    b.Add(e.MirroredX());
}

void AddMirrored(ModelBuilder& b, const Geo& g) {
    b.Add(g);
    b.Add(g.MirroredX());
}

// --- fish ----------------------------------------------------------------------

Geo FishBody(const Fish& f) {
    LatheDesc l;
    l.zBack = f.d.zBack;
    l.zFront = f.d.zFront;
    const float r = f.d.radius;
    const Profile p = f.d.profile;
    // Radius and profile are copied into the lambda, so it does not depend on f.
    l.radius = [r, p](float t) { return r * p(t); };
    l.sx = f.d.sx;
    l.sy = f.d.sy;
    l.rings = f.d.rings;
    l.segments = f.d.segments;
    return Lathe(l, f.d.body);
}

/// A fin along the back (top) or belly between t0 and t1, its height shaped by u.
Geo BodyFin(const Fish& f, float t0, float t1, float height, float sweep, bool top,
            const std::function<float(float)>& shape, const ColorFn& color, float thick, int nu, int nv) {
    const float sgn = top ? 1.0f : -1.0f;
    // u runs along the body from t0 to t1 and v from the root to the outer edge. The surface
    // function holds f by reference, so it may only be called while the caller's Fish exists.
    return Fin(
        [=, &f](float u, float v) {
            const float t = t0 + (t1 - t0) * u;
            // The root lies at 0.9 of the body's height, which sinks the fin into the skin and
            // avoids a gap.
            const Vec3 root(0, sgn * f.Top(t) * 0.9f, f.Z(t));
            // The floor of 4 % keeps the fin from shrinking to no height where shape returns 0.
            // The sweep grows with the height: height 0.5, shape 0.5 and sweep 0.8 give h = 0.25
            // and an edge 0.2 further back.
            const float h = height * std::max(0.04f, shape(u));
            const Vec3 edge = root + Vec3(0, sgn * h, -sweep * h);
            return root + (edge - root) * v;
        },
        Vec3(1, 0, 0), thick, color, nu, nv);
}

Geo TailFin(const Fish& f, const ColorFn& color) {
    const float zb = f.Z(0.03f);
    // The minimum gives the tail a root of some width even when the body tapers to almost nothing.
    const float root = std::max(f.Top(0.03f), 0.012f);
    const float len = f.d.tailLen, span = f.d.tailSpan;
    const Tail type = f.d.tail;
    // Returns the fin's length as a share of tailLen. w is 0 in the middle and 1 at both tips, so
    // a forked tail goes from 0.5 to 1 while a rounded one goes from 1 to 0.7. The shark's upper
    // tip reaches 1 and its lower tip 0.75.
    auto lobe = [type](float u) {
        const float w = std::fabs(2 * u - 1);
        switch (type) {
            case Tail::Forked:
                return 0.5f + 0.5f * std::pow(w, 1.3f);
            case Tail::Rounded:
                return 1.0f - 0.3f * w * w;
            case Tail::Crescent:
                return 0.25f + 0.75f * std::pow(w, 0.8f);
            case Tail::Shark:
                return u > 0.5f ? 0.35f + 0.65f * std::pow(w, 0.9f) : 0.3f + 0.45f * w;
            case Tail::Flukes:
                return 0.45f + 0.55f * std::pow(w, 1.5f);
            case Tail::Fan:
                return 1.0f - 0.15f * w * w;
        }
        return 1.0f;
    };
    const bool flukes = type == Tail::Flukes;
    return Fin(
        [=](float u, float v) {
            float s = 2 * u - 1;
            float spanU = span;
            // The upper lobe gains what the lower one loses, so the total stays at twice tailSpan.
            if (type == Tail::Shark) spanU = s > 0 ? span * 1.3f : span * 0.7f;
            const float across = s * root * 0.8f;
            const float outer = s * spanU;
            // Lobes sweep back at their tips for crescents and flukes.
            const float back = len * lobe(u);
            // Flukes spread sideways along x and the other tails stand upright along y; the
            // thickness axis passed to Fin changes with them.
            Vec3 r = flukes ? Vec3(across, 0, zb) : Vec3(0, across, zb);
            Vec3 e = flukes ? Vec3(outer, 0, zb - back) : Vec3(0, outer, zb - back);
            if (type == Tail::Shark) e.z -= 0.0f;
            return r + (e - r) * v;
        },
        flukes ? Vec3(0, 1, 0) : Vec3(1, 0, 0), flukes ? 0.025f : 0.014f, color, 8, 4);
}

// Builds the +x fin only; the other side needs a mirrored copy. With size 0.4, spread 1 and droop
// 0.5, the leading tip lies 0.4 out, 0.2 down and 0.2 back from the attachment point.
Geo Pectoral(const Fish& f, float t, float size, float spread, float droop, const ColorFn& color) {
    const float z = f.Z(t);
    const float x = f.Side(t) * 0.9f, y = -f.Top(t) * 0.3f;
    const Vec3 r0(x, y, z + size * 0.25f), r1(x, y, z - size * 0.2f);
    const Vec3 e0(x + size * spread, y - size * droop, z - size * 0.5f);
    const Vec3 e1(x + size * spread * 0.7f, y - size * droop * 0.8f, z - size * 0.95f);
    return QuadFin(r0, r1, e0, e1, glm::normalize(Vec3(droop * 0.4f, 1, 0)), 0.012f, color);
}

void FishEyes(ModelBuilder& b, const Fish& f, const Style& st, float up) {
    const float t = f.d.eyeT;
    // At 0.82 of the body's half width the eyeball is partly sunk in the head. `up` is a share of
    // the body's height at that point.
    const Vec3 at(f.Side(t) * 0.82f, f.Top(t) * up, f.Z(t));
    AddEyes(b, at, Vec3(1, 0.15f, 0.35f), f.d.eyeSize, st, f.d.iris);
}

/// A segmented, slightly curled crustacean body from the head (+z) back.
void CrustaceanBody(ModelBuilder& b, const Style& st, int segs, float z0, float z1, float w0, float h0,
                    Vec3 shell, Vec3 light, float curl) {
    for (int i = 0; i < segs; ++i) {
        // segs must be at least 2, since a single segment would divide 0 by 0 here. u goes from 0
        // at the head to 1 at the last segment, where the width is down to 45 % and the height to
        // 50 %.
        const float u = static_cast<float>(i) / (segs - 1);
        const float z = z0 + (z1 - z0) * u;
        const float y = -curl * u * u;
        const float w = w0 * (1 - 0.55f * u), h = h0 * (1 - 0.5f * u);
        // z0 must be greater than z1 to keep this positive. A body 1.2 long with 6 segments gives
        // 0.15.
        const float len = (z0 - z1) / segs * 0.75f;
        b.Add(Ellipsoid(
            Vec3(0, y, z), Vec3(w, h, len),
            [=](const Sample& s) {
                Vec3 c = Mix(light, shell, Smoothstep(0.15f, 0.85f, s.t));
                // The edges run from high to low, so the darker tint sets in below n.y = 0.3 and
                // is full at -0.6, on the underside.
                c = Mix(c, light * 0.7f, Smoothstep(0.3f, -0.6f, s.n.y));
                if (st.player)
                    c = Mix(c, st.accent,
                            Smoothstep(0.6f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.5f);
                return Rgba(c);
            },
            8, 12));
    }
}

void Antennae(ModelBuilder& b, const Vec3& root, float length, float spread, Vec3 color) {
    std::vector<Vec3> pts;
    std::vector<float> rad;
    // Nine points bend the feeler outwards and forwards. The quadratic term shortens the reach, so
    // the tip ends at 0.75 of length, while the radius tapers from 0.008 to 0.0032.
    for (int k = 0; k <= 8; ++k) {
        const float t = k / 8.0f;
        pts.push_back(root +
                      Vec3(spread * t, 0.05f * std::sin(t * kPi), length * t - 0.25f * length * t * t));
        rad.push_back(0.008f * (1 - 0.6f * t));
    }
    Geo g = Tube(pts, rad, Solid(color), 4);
    AddMirrored(b, g);
}

}  // namespace pe::content::creature_parts
