#include "content/models/creatures.h"

#include <algorithm>
#include <cmath>

#include "content/models/kit.h"

namespace pe::content {

namespace {

constexpr float kPi = 3.14159265358979f;

enum class Kind {
    Pellet,
    CellOne,
    SpiderCell,
    ThreeEyed,
    Gourd,
    FatCell,
    HalfFish,
    SnailCell,
    ShrimpCell,
    TadpoleCell,
    SeaScorpion,
    Squid,
    Shrimp,
    Sardine,
    Clownfish,
    Tropical,
    Lionfish,
    Tuna,
    Swordfish,
    Manta,
    Shark,
    Orca,
    Whale,
    Puffer,
};

constexpr Kind kEnemyKinds[kEnemySpecies] = {
    Kind::Pellet,   Kind::CellOne,   Kind::SpiderCell, Kind::ThreeEyed,   Kind::Gourd,  Kind::FatCell,
    Kind::HalfFish, Kind::SnailCell, Kind::ShrimpCell, Kind::SeaScorpion, Kind::Squid,  Kind::Shrimp,
    Kind::Sardine,  Kind::Clownfish, Kind::Tropical,   Kind::Lionfish,    Kind::Tuna,   Kind::Swordfish,
    Kind::Manta,    Kind::Shark,     Kind::Orca,       Kind::Whale,       Kind::Puffer,
};

// The player at level L is the size of the species the enemies' size tags call
// its equal there: the cells up to the sea scorpion, then the fish up to the whale.
constexpr Kind kPlayerKinds[kPlayerLevels] = {
    Kind::CellOne,   Kind::SpiderCell, Kind::ThreeEyed,  Kind::Gourd,       Kind::FatCell,
    Kind::HalfFish,  Kind::SnailCell,  Kind::ShrimpCell, Kind::SeaScorpion, Kind::Sardine,
    Kind::Clownfish, Kind::Tropical,   Kind::Lionfish,   Kind::Tuna,        Kind::Swordfish,
    Kind::Manta,     Kind::Shark,      Kind::Orca,       Kind::Whale,
};

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Pellet:
            return "nutrient pellet";
        case Kind::CellOne:
            return "cell number one";
        case Kind::SpiderCell:
            return "spider cell";
        case Kind::ThreeEyed:
            return "three-eyed cell";
        case Kind::Gourd:
            return "gourd cell";
        case Kind::FatCell:
            return "fat cell";
        case Kind::HalfFish:
            return "half-fish cell";
        case Kind::SnailCell:
            return "snail cell";
        case Kind::ShrimpCell:
            return "shrimp cell";
        case Kind::TadpoleCell:
            return "tadpole cell";
        case Kind::SeaScorpion:
            return "sea scorpion";
        case Kind::Squid:
            return "squid";
        case Kind::Shrimp:
            return "small shrimp";
        case Kind::Sardine:
            return "sardine";
        case Kind::Clownfish:
            return "clownfish";
        case Kind::Tropical:
            return "tropical fish";
        case Kind::Lionfish:
            return "lionfish";
        case Kind::Tuna:
            return "tuna";
        case Kind::Swordfish:
            return "swordfish";
        case Kind::Manta:
            return "manta ray";
        case Kind::Shark:
            return "great white shark";
        case Kind::Orca:
            return "orca";
        case Kind::Whale:
            return "whale";
        case Kind::Puffer:
            return "pufferfish";
    }
    return "creature";
}

/// How a model is dressed: the player's creatures are brighter and carry a
/// luminous aqua accent on rims and fin edges.
struct Style {
    bool player = false;
    Vec3 accent = Hex(0x8ffcf4);
};

Vec4 Rgba(const Vec3& c) {
    return Vec4(glm::clamp(c, Vec3(0), Vec3(1)), 1.0f);
}

/// Membrane look: a deeper core seen from above, a lighter rim at the outline.
ColorFn Membrane(const Style& st, Vec3 core, Vec3 rim) {
    return [=](const Sample& s) {
        const float r = std::pow(1.0f - std::fabs(s.n.y), 1.6f);
        Vec3 c = Mix(core, rim, r);
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.15f, 0.7f, r));
        c *= 0.82f + 0.18f * Smoothstep(-1.0f, 0.6f, s.n.y);
        return Rgba(c);
    };
}

/// Fins: base colour towards an edge colour; the player's fins end in the accent.
ColorFn FinColor(const Style& st, Vec3 base, Vec3 edge, float edgeFrom = 0.6f) {
    return [=](const Sample& s) {
        Vec3 c = Mix(base, edge, Smoothstep(edgeFrom, 1.0f, s.t));
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.72f, 1.0f, s.t));
        return Rgba(c);
    };
}

/// Countershading on a body of revolution: top colour on the back, belly below.
Vec3 Counter(const Sample& s, Vec3 top, Vec3 belly, float line = 0.0f, float soft = 0.35f) {
    return Mix(belly, top, Smoothstep(line - soft, line + soft, std::cos(s.a)));
}

float Hash(float x, float y) {
    const float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    return h - std::floor(h);
}

/// A profile that swells from the back (radius tail) to 1 at peak, then closes at the front.
Profile Swell(float peak, float tail, float bluntBack, float bluntFront) {
    return [=](float t) {
        if (t < peak) {
            const float u = t / peak;
            return tail + (1 - tail) * std::pow(std::sin(u * kPi / 2), bluntBack);
        }
        const float u = (t - peak) / (1 - peak);
        return std::pow(std::max(0.0f, std::cos(u * kPi / 2)), bluntFront);
    };
}

Profile Round() {
    return [](float t) { return std::sqrt(std::max(0.0f, 1 - (2 * t - 1) * (2 * t - 1))); };
}

void AddEyes(ModelBuilder& b, const Vec3& right, const Vec3& dir, float radius, const Style& st,
             Vec3 iris = Vec3(0.05f)) {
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

enum class Tail { Forked, Rounded, Crescent, Shark, Flukes, Fan };

struct FishDesc {
    float zBack = -0.34f, zFront = 0.5f;
    float radius = 0.13f;
    Profile profile = Swell(0.62f, 0.14f, 0.8f, 0.55f);
    float sx = 0.55f, sy = 1.0f;
    ColorFn body;
    Tail tail = Tail::Forked;
    float tailLen = 0.17f, tailSpan = 0.15f;
    Vec3 fin = Vec3(0.8f), finEdge = Vec3(0.9f);
    float eyeT = 0.86f, eyeSize = 0.028f;
    Vec3 iris = Vec3(0.04f);
    float pectoral = 0.09f;
    int segments = 18, rings = 22;
};

struct Fish {
    FishDesc d;
    float R(float t) const { return d.radius * d.profile(t); }
    float Z(float t) const { return d.zBack + (d.zFront - d.zBack) * t; }
    float Top(float t) const { return R(t) * d.sy; }
    float Side(float t) const { return R(t) * d.sx; }
};

Geo FishBody(const Fish& f) {
    LatheDesc l;
    l.zBack = f.d.zBack;
    l.zFront = f.d.zFront;
    const float r = f.d.radius;
    const Profile p = f.d.profile;
    l.radius = [r, p](float t) { return r * p(t); };
    l.sx = f.d.sx;
    l.sy = f.d.sy;
    l.rings = f.d.rings;
    l.segments = f.d.segments;
    return Lathe(l, f.d.body);
}

/// A fin along the back (top) or belly between t0 and t1, its height shaped by u.
Geo BodyFin(const Fish& f, float t0, float t1, float height, float sweep, bool top,
            const std::function<float(float)>& shape, const ColorFn& color, float thick = 0.012f, int nu = 7,
            int nv = 4) {
    const float sgn = top ? 1.0f : -1.0f;
    return Fin(
        [=, &f](float u, float v) {
            const float t = t0 + (t1 - t0) * u;
            const Vec3 root(0, sgn * f.Top(t) * 0.9f, f.Z(t));
            const float h = height * std::max(0.04f, shape(u));
            const Vec3 edge = root + Vec3(0, sgn * h, -sweep * h);
            return root + (edge - root) * v;
        },
        Vec3(1, 0, 0), thick, color, nu, nv);
}

Geo TailFin(const Fish& f, const ColorFn& color) {
    const float zb = f.Z(0.03f);
    const float root = std::max(f.Top(0.03f), 0.012f);
    const float len = f.d.tailLen, span = f.d.tailSpan;
    const Tail type = f.d.tail;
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
            if (type == Tail::Shark) spanU = s > 0 ? span * 1.3f : span * 0.7f;
            const float across = s * root * 0.8f;
            const float outer = s * spanU;
            // Lobes sweep back at their tips for crescents and flukes.
            const float back = len * lobe(u);
            Vec3 r = flukes ? Vec3(across, 0, zb) : Vec3(0, across, zb);
            Vec3 e = flukes ? Vec3(outer, 0, zb - back) : Vec3(0, outer, zb - back);
            if (type == Tail::Shark) e.z -= 0.0f;
            return r + (e - r) * v;
        },
        flukes ? Vec3(0, 1, 0) : Vec3(1, 0, 0), flukes ? 0.025f : 0.014f, color, 8, 4);
}

Geo Pectoral(const Fish& f, float t, float size, float spread, float droop, const ColorFn& color) {
    const float z = f.Z(t);
    const float x = f.Side(t) * 0.9f, y = -f.Top(t) * 0.3f;
    const Vec3 r0(x, y, z + size * 0.25f), r1(x, y, z - size * 0.2f);
    const Vec3 e0(x + size * spread, y - size * droop, z - size * 0.5f);
    const Vec3 e1(x + size * spread * 0.7f, y - size * droop * 0.8f, z - size * 0.95f);
    return QuadFin(r0, r1, e0, e1, glm::normalize(Vec3(droop * 0.4f, 1, 0)), 0.012f, color);
}

void FishEyes(ModelBuilder& b, const Fish& f, const Style& st, float up = 0.25f) {
    const float t = f.d.eyeT;
    const Vec3 at(f.Side(t) * 0.82f, f.Top(t) * up, f.Z(t));
    AddEyes(b, at, Vec3(1, 0.15f, 0.35f), f.d.eyeSize, st, f.d.iris);
}

auto Tri(float peak) {
    return [peak](float u) { return u < peak ? u / peak : (1 - u) / (1 - peak); };
}
auto Arch() {
    return [](float u) { return std::pow(std::sin(u * kPi), 0.7f); };
}

// --- builders ------------------------------------------------------------------

void BuildPellet(ModelBuilder& b, const Style& st) {
    // A glowing bead painted as two swirling halves, ringed by small sparks.
    const Vec3 lightHalf = Hex(0xfff3b0), deepHalf = Hex(0x2fb7a4);
    b.Add(Ellipsoid(
        Vec3(0), Vec3(0.32f, 0.3f, 0.32f),
        [=](const Sample& s) {
            const Vec2 q(s.p.x, s.p.z);
            const float ang = std::atan2(q.y, q.x) + glm::length(q) * 7.0f;
            float side = std::sin(ang);
            const Vec2 dotA(0.09f, 0.0f), dotB(-0.09f, 0.0f);
            Vec3 c = side > 0 ? lightHalf : deepHalf;
            if (glm::length(q - dotA) < 0.045f) c = deepHalf;
            if (glm::length(q - dotB) < 0.045f) c = lightHalf;
            const float rim = std::pow(1 - std::fabs(s.n.y), 2.0f);
            return Rgba(Mix(c, Vec3(1.0f, 1.0f, 0.85f), rim * 0.55f));
        },
        14, 18));
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * i / 8;
        const Vec3 p(std::cos(a) * 0.42f, 0.0f, std::sin(a) * 0.42f);
        b.Add(Ellipsoid(p, Vec3(0.05f), Solid(Hex(0xfff8d0)), 5, 6));
    }
}

void CellCore(ModelBuilder& b, const Style& st, const Vec3& c, const Vec3& r, Vec3 core, Vec3 rim,
              float lobes = 0.05f, int lobeCount = 5) {
    LatheDesc l;
    l.zBack = c.z - r.z;
    l.zFront = c.z + r.z;
    l.radius = Round();
    l.sx = r.x;
    l.sy = r.y;
    l.shape = [=](float t, float a) {
        return 1.0f + lobes * std::sin(t * kPi * lobeCount) * std::fabs(std::sin(a));
    };
    l.rings = 20;
    l.segments = 22;
    Geo g = Lathe(l, Membrane(st, core, rim));
    g.Transform(glm::translate(Mat4(1), Vec3(c.x, c.y, 0)));
    b.Add(g);
}

void Nucleus(ModelBuilder& b, const Vec3& c, float r, Vec3 color) {
    b.Add(Ellipsoid(
        c, Vec3(r, r * 0.75f, r),
        [=](const Sample& s) {
            const float speck = Hash(std::floor(s.p.x * 60), std::floor(s.p.z * 60));
            return Rgba(color * (0.85f + 0.3f * speck) + Vec3(0.1f) * std::max(0.0f, s.n.y));
        },
        8, 12));
}

void BuildCellOne(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0), Vec3(0.42f, 0.26f, 0.46f), Hex(0x48b878), Hex(0xc8f7d4), 0.06f, 5);
    Nucleus(b, Vec3(0.06f, 0.19f, -0.08f), 0.15f, Hex(0x7a4fb5));
    b.Add(Ellipsoid(Vec3(-0.16f, 0.16f, -0.02f), Vec3(0.05f), Solid(Hex(0x9be8b2)), 5, 6));
    b.Add(Ellipsoid(Vec3(0.16f, 0.15f, -0.24f), Vec3(0.04f), Solid(Hex(0x9be8b2)), 5, 6));
    b.Add(CiliaRing(Vec3(0, 0, 0), 0.44f, 0.48f, 26, 0.1f, 0.2f, Solid(Hex(0xb2f0c2))));
    AddEyes(b, Vec3(0.12f, 0.17f, 0.36f), Vec3(0.3f, 0.5f, 1), 0.06f, st);
}

void BuildSpiderCell(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0, 0.04f, 0), Vec3(0.3f, 0.24f, 0.32f), Hex(0xb2437a), Hex(0xf4a9cf), 0.03f, 3);
    Nucleus(b, Vec3(0, 0.22f, -0.06f), 0.12f, Hex(0x5a1d4a));
    const int legL = b.AddBone("legs_L", ModelBuilder::Spine(1), Vec3(0.28f, 0.04f, 0));
    const int legR = b.AddBone("legs_R", ModelBuilder::Spine(1), Vec3(-0.28f, 0.04f, 0));
    const Vec3 legColor = Hex(0x8e2a5e);
    for (int i = 0; i < 4; ++i) {
        const float z = 0.18f - i * 0.12f;
        const float splay = 0.25f - i * 0.17f;
        const Vec3 base(0.25f, 0.05f, z);
        const Vec3 knee = base + Vec3(0.18f, 0.16f, splay * 0.6f);
        const Vec3 foot = knee + Vec3(0.15f, -0.24f, splay * 0.8f);
        std::vector<Vec3> pts;
        std::vector<float> rad;
        for (int k = 0; k <= 6; ++k) {
            const float t = k / 6.0f;
            const Vec3 p = t < 0.5f ? Mix(base, knee, t * 2) : Mix(knee, foot, t * 2 - 1);
            pts.push_back(p);
            rad.push_back(0.028f * (1 - 0.6f * t));
        }
        Geo leg = Tube(pts, rad, FinColor(st, legColor, Hex(0xe36aa8), 0.5f), 6);
        leg.bone = legL;
        leg.boneBlendStart = 0.1f;
        b.Add(leg);
        Geo mirrored = leg.MirroredX();
        mirrored.bone = legR;
        b.Add(mirrored);
    }
    AddEyes(b, Vec3(0.1f, 0.2f, 0.24f), Vec3(0.25f, 0.6f, 1), 0.06f, st, Hex(0x300010));
}

void BuildThreeEyed(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0), Vec3(0.4f, 0.27f, 0.46f), Hex(0x3a78c8), Hex(0xb6dcff), 0.04f, 4);
    Nucleus(b, Vec3(0, 0.18f, -0.18f), 0.13f, Hex(0x1c3f7a));
    const Vec3 iris = st.player ? Hex(0x0b4a6e) : Hex(0x6a1010);
    const Vec3 spots[3] = {Vec3(0, 0.26f, 0.22f), Vec3(0.17f, 0.22f, 0.06f), Vec3(-0.17f, 0.22f, 0.06f)};
    for (const Vec3& p : spots) {
        b.Add(Tube({p - Vec3(0, 0.12f, 0), p - Vec3(0, 0.04f, 0)}, {0.05f, 0.045f}, Solid(Hex(0x6aa6e8)), 8));
        b.Add(Eye(p + Vec3(0, 0.03f, 0), Vec3(p.x * 0.8f, 0.9f, 0.6f), 0.085f, iris));
    }
    b.Add(CiliaRing(Vec3(0, -0.02f, 0), 0.41f, 0.47f, 20, 0.08f, 0.3f, Solid(Hex(0x9cc8f4))));
}

void BuildGourd(ModelBuilder& b, const Style& st) {
    LatheDesc l;
    l.zBack = -0.5f;
    l.zFront = 0.5f;
    l.radius = [](float t) {
        // Big back lobe, a waist, a smaller front lobe.
        const float back = std::exp(-std::pow((t - 0.3f) / 0.24f, 2.0f)) * 0.36f;
        const float front = std::exp(-std::pow((t - 0.76f) / 0.17f, 2.0f)) * 0.26f;
        const float ends = std::sqrt(std::max(0.0f, 1 - (2 * t - 1) * (2 * t - 1)));
        return std::max(back, front) * std::min(1.0f, ends * 3.0f);
    };
    l.sx = 1.0f;
    l.sy = 0.8f;
    l.rings = 28;
    l.segments = 20;
    b.Add(Lathe(l, Membrane(st, Hex(0xe39a2c), Hex(0xffe1a0))));
    Nucleus(b, Vec3(0, 0.15f, -0.2f), 0.13f, Hex(0x8a4a10));
    b.Add(Tube({Vec3(0, 0.18f, 0.35f), Vec3(0, 0.28f, 0.4f), Vec3(0.03f, 0.33f, 0.48f)},
               {0.03f, 0.025f, 0.015f}, Solid(Hex(0x4f8a2a)), 6));
    b.Add(QuadFin(Vec3(0.02f, 0.3f, 0.43f), Vec3(0.02f, 0.3f, 0.4f), Vec3(0.16f, 0.32f, 0.44f),
                  Vec3(0.14f, 0.34f, 0.36f), Vec3(0, 1, 0), 0.01f, Solid(Hex(0x6cb83a))));
    AddEyes(b, Vec3(0.1f, 0.12f, 0.65f * 0.5f + 0.17f), Vec3(0.4f, 0.3f, 1), 0.05f, st);
}

void BuildFatCell(ModelBuilder& b, const Style& st) {
    LatheDesc l;
    l.zBack = -0.5f;
    l.zFront = 0.5f;
    l.radius = Round();
    l.sx = 0.5f;
    l.sy = 0.44f;
    // Soft rolls around the middle.
    l.shape = [](float t, float a) { return 1.0f + 0.035f * std::sin(t * kPi * 6) * std::fabs(std::sin(a)); };
    l.rings = 22;
    l.segments = 22;
    b.Add(Lathe(l, [=](const Sample& s) {
        Vec4 c = Membrane(st, Hex(0xf08aa0), Hex(0xffd6e0))(s);
        // Blush spots near the face.
        if (s.p.z > 0.25f && std::fabs(std::fabs(s.p.x) - 0.26f) < 0.06f && s.p.y > 0.05f && s.p.y < 0.2f)
            c = Rgba(Mix(Vec3(c), Hex(0xff5a7a), 0.6f));
        return c;
    }));
    Nucleus(b, Vec3(0.0f, 0.3f, -0.05f), 0.16f, Hex(0xb04a6a));
    AddEyes(b, Vec3(0.13f, 0.24f, 0.36f), Vec3(0.3f, 0.3f, 1), 0.05f, st);
    // Stubby feet.
    for (int i = 0; i < 3; ++i) {
        const float z = 0.2f - i * 0.2f;
        AddMirrored(b,
                    Ellipsoid(Vec3(0.44f, -0.12f, z), Vec3(0.07f, 0.05f, 0.06f), Solid(Hex(0xe8708a)), 5, 8));
    }
}

void BuildHalfFish(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0, 0, 0.12f), Vec3(0.3f, 0.24f, 0.34f), Hex(0x23a5a0), Hex(0xa8f2ea), 0.03f, 3);
    Nucleus(b, Vec3(0.0f, 0.2f, 0.08f), 0.11f, Hex(0x106050));
    // A fish's rear half grows out of the cell.
    Fish f;
    f.d.zBack = -0.32f;
    f.d.zFront = 0.05f;
    f.d.radius = 0.16f;
    f.d.profile = Swell(0.95f, 0.2f, 1.0f, 1.0f);
    f.d.sx = 0.6f;
    f.d.sy = 1.0f;
    f.d.body = [=](const Sample& s) {
        const float scale = 0.5f + 0.5f * std::sin(s.t * 40) * std::sin(s.a * 6);
        return Rgba(Mix(Counter(s, Hex(0x1c6f8a), Hex(0x9fe0d8)), Hex(0x2fa0b0), scale * 0.2f));
    };
    f.d.tail = Tail::Forked;
    f.d.tailLen = 0.2f;
    f.d.tailSpan = 0.2f;
    b.Add(FishBody(f));
    b.Add(TailFin(f, FinColor(st, Hex(0x46c8c0), Hex(0xd0fff8))));
    b.Add(BodyFin(f, 0.35f, 0.8f, 0.1f, 0.6f, true, Tri(0.7f), FinColor(st, Hex(0x46c8c0), Hex(0xd0fff8))));
    AddEyes(b, Vec3(0.1f, 0.14f, 0.38f), Vec3(0.4f, 0.4f, 1), 0.055f, st);
}

void BuildSnailCell(ModelBuilder& b, const Style& st) {
    LatheDesc l;
    l.zBack = -0.48f;
    l.zFront = 0.42f;
    l.radius = Swell(0.7f, 0.05f, 0.7f, 0.6f);
    l.sx = 0.2f;
    l.sy = 0.11f;
    l.rings = 20;
    l.segments = 16;
    Geo foot = Lathe(l, Membrane(st, Hex(0xb6d15a), Hex(0xf0ffb8)));
    foot.Transform(glm::translate(Mat4(1), Vec3(0, -0.05f, 0)));
    b.Add(foot);
    // Spiral shell: a tube winding inward in the vertical plane above the foot.
    std::vector<Vec3> pts;
    std::vector<float> rad;
    const int n = 34;
    const Vec3 centre(0, 0.2f, -0.08f);
    for (int i = 0; i < n; ++i) {
        const float th = 3.4f * kPi * i / (n - 1);
        const float R = 0.2f * std::exp(-0.17f * th);
        pts.push_back(centre + Vec3(0.012f * th, -R * std::cos(th), R * std::sin(th) * 1.05f));
        rad.push_back(std::max(0.01f, R * 0.62f));
    }
    b.Add(Tube(
        pts, rad,
        [=](const Sample& s) {
            const float band = 0.5f + 0.5f * std::sin(s.t * 50);
            Vec3 c = Mix(Hex(0xa0521e), Hex(0xe8a25a), band);
            if (st.player)
                c = Mix(c, st.accent, Smoothstep(0.55f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.3f);
            return Rgba(c);
        },
        14));
    // Eye stalks.
    for (float sx : {1.0f, -1.0f}) {
        b.Add(Tube(
            {Vec3(0.05f * sx, 0.0f, 0.36f), Vec3(0.09f * sx, 0.12f, 0.42f), Vec3(0.11f * sx, 0.2f, 0.44f)},
            {0.02f, 0.016f, 0.014f}, Solid(Hex(0xc8df70)), 6));
        b.Add(Eye(Vec3(0.11f * sx, 0.22f, 0.45f), Vec3(0.3f * sx, 0.3f, 1), 0.04f,
                  st.player ? Hex(0x0b4a6e) : Vec3(0.05f)));
    }
}

/// A segmented, slightly curled crustacean body from the head (+z) back.
void CrustaceanBody(ModelBuilder& b, const Style& st, int segs, float z0, float z1, float w0, float h0,
                    Vec3 shell, Vec3 light, float curl) {
    for (int i = 0; i < segs; ++i) {
        const float u = static_cast<float>(i) / (segs - 1);
        const float z = z0 + (z1 - z0) * u;
        const float y = -curl * u * u;
        const float w = w0 * (1 - 0.55f * u), h = h0 * (1 - 0.5f * u);
        const float len = (z0 - z1) / segs * 0.75f;
        b.Add(Ellipsoid(
            Vec3(0, y, z), Vec3(w, h, len),
            [=](const Sample& s) {
                Vec3 c = Mix(light, shell, Smoothstep(0.15f, 0.85f, s.t));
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
    for (int k = 0; k <= 8; ++k) {
        const float t = k / 8.0f;
        pts.push_back(root +
                      Vec3(spread * t, 0.05f * std::sin(t * kPi), length * t - 0.25f * length * t * t));
        rad.push_back(0.008f * (1 - 0.6f * t));
    }
    Geo g = Tube(pts, rad, Solid(color), 4);
    AddMirrored(b, g);
}

void BuildShrimpCell(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0, 0.02f, 0.1f), Vec3(0.27f, 0.22f, 0.3f), Hex(0xe8785a), Hex(0xffd0b8), 0.02f, 3);
    Nucleus(b, Vec3(0, 0.19f, 0.05f), 0.1f, Hex(0x9a3020));
    CrustaceanBody(b, st, 4, -0.2f, -0.38f, 0.15f, 0.12f, Hex(0xe06040), Hex(0xffc0a0), 0.05f);
    b.Add(QuadFin(Vec3(-0.03f, -0.06f, -0.42f), Vec3(0.03f, -0.06f, -0.42f), Vec3(-0.14f, -0.04f, -0.55f),
                  Vec3(0.14f, -0.04f, -0.55f), Vec3(0, 1, 0), 0.015f,
                  FinColor(st, Hex(0xf08a6a), Hex(0xffe0d0))));
    Antennae(b, Vec3(0.06f, 0.06f, 0.36f), 0.35f, 0.12f, Hex(0xf7a080));
    for (int i = 0; i < 3; ++i)
        AddMirrored(b, Tube({Vec3(0.2f, -0.08f, 0.15f - i * 0.1f), Vec3(0.3f, -0.16f, 0.12f - i * 0.1f)},
                            {0.02f, 0.012f}, Solid(Hex(0xe06a4a)), 5));
    AddEyes(b, Vec3(0.1f, 0.15f, 0.34f), Vec3(0.4f, 0.4f, 1), 0.045f, st);
}

void BuildTadpoleCell(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0, 0, 0.18f), Vec3(0.3f, 0.25f, 0.3f), Hex(0x6a58d8), Hex(0xd8d0ff), 0.02f, 3);
    Nucleus(b, Vec3(0, 0.2f, 0.12f), 0.1f, Hex(0x30207a));
    Fish f;
    f.d.zBack = -0.5f;
    f.d.zFront = 0.1f;
    f.d.radius = 0.12f;
    f.d.profile = Swell(0.9f, 0.05f, 1.3f, 1.0f);
    f.d.sx = 0.6f;
    f.d.body = [=](const Sample& s) { return Rgba(Counter(s, Hex(0x5040b0), Hex(0xb8b0f0))); };
    b.Add(FishBody(f));
    // Tall tail fin along the whole tail, top and bottom.
    const ColorFn fc = FinColor(st, Hex(0x9a8cf0), Hex(0xe8e4ff), 0.4f);
    b.Add(BodyFin(f, 0.02f, 0.75f, 0.1f, 0.2f, true, Arch(), fc));
    b.Add(BodyFin(f, 0.02f, 0.6f, 0.08f, 0.2f, false, Arch(), fc));
    // Feathery side flagella.
    AddMirrored(b, Flagellum(Vec3(0.27f, -0.02f, 0.12f), Vec3(0.6f, 0, -1), 0.3f, 0.015f, 1.5f, 0.03f,
                             Solid(Hex(0xb8aaf8))));
    AddEyes(b, Vec3(0.13f, 0.13f, 0.4f), Vec3(0.5f, 0.4f, 1), 0.06f, st);
}

void BuildSeaScorpion(ModelBuilder& b, const Style& st) {
    const Vec3 shell = Hex(0x8a3b22), light = Hex(0xd88a5a);
    // Head shield.
    b.Add(Ellipsoid(
        Vec3(0, 0, 0.3f), Vec3(0.17f, 0.06f, 0.13f),
        [=](const Sample& s) {
            Vec3 c = Mix(shell, light, std::pow(1 - std::fabs(s.n.y), 2.0f));
            if (st.player)
                c = Mix(c, st.accent, Smoothstep(0.5f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.6f);
            return Rgba(c);
        },
        10, 14));
    // Abdomen: flat plates narrowing backwards.
    for (int i = 0; i < 6; ++i) {
        const float z = 0.17f - i * 0.075f;
        const float w = 0.17f * (1 - 0.1f * i);
        b.Add(Ellipsoid(
            Vec3(0, 0.0f, z), Vec3(w, 0.05f, 0.05f),
            [=](const Sample& s) {
                Vec3 c = Mix(shell, light,
                             Smoothstep(0.6f, 0.95f, s.t) + 0.4f * std::pow(1 - std::fabs(s.n.y), 3.0f));
                if (st.player)
                    c = Mix(c, st.accent,
                            Smoothstep(0.5f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.6f);
                return Rgba(c);
            },
            6, 12));
    }
    // Tail curling up and forward with a stinger.
    const int tail = b.AddBone("tail", ModelBuilder::Spine(3), Vec3(0, 0.02f, -0.27f));
    std::vector<Vec3> pts;
    std::vector<float> rad;
    for (int k = 0; k <= 10; ++k) {
        const float t = k / 10.0f;
        const float th = t * kPi * 0.95f;
        pts.push_back(Vec3(0, 0.02f + 0.16f * std::sin(th),
                           -0.27f - 0.16f * std::sin(th * 0.5f + 0.0f) * (1 - t * 0.6f) - 0.05f * t));
        rad.push_back(0.045f * (1 - 0.55f * t));
    }
    Geo tg = Tube(
        pts, rad, [=](const Sample& s) { return Rgba(Mix(shell, light, 0.5f + 0.5f * std::sin(s.t * 35))); },
        8);
    tg.bone = tail;
    tg.boneBlendStart = 0.05f;
    b.Add(tg);
    Geo sting = Cone(pts.back(), Vec3(0, -0.4f, 1), 0.09f, 0.025f, Solid(Hex(0x2a1208)));
    sting.bone = tail;
    sting.boneBlendStart = -1.0f;
    b.Add(sting);
    // Claws.
    const int clawL = b.AddBone("claw_L", ModelBuilder::Spine(0), Vec3(0.1f, 0, 0.38f));
    const int clawR = b.AddBone("claw_R", ModelBuilder::Spine(0), Vec3(-0.1f, 0, 0.38f));
    Geo arm = Tube({Vec3(0.1f, 0, 0.36f), Vec3(0.2f, 0.03f, 0.44f), Vec3(0.18f, 0.03f, 0.52f)},
                   {0.025f, 0.022f, 0.03f}, Solid(shell), 6);
    arm.Append(Ellipsoid(Vec3(0.18f, 0.03f, 0.56f), Vec3(0.045f, 0.03f, 0.06f), Solid(light), 6, 8));
    arm.Append(Cone(Vec3(0.2f, 0.03f, 0.6f), Vec3(0.1f, 0, 1), 0.08f, 0.022f, Solid(shell)));
    arm.Append(Cone(Vec3(0.15f, 0.03f, 0.6f), Vec3(-0.25f, 0, 1), 0.07f, 0.018f, Solid(shell)));
    arm.bone = clawL;
    arm.boneBlendStart = -1.0f;
    b.Add(arm);
    Geo armR = arm.MirroredX();
    armR.bone = clawR;
    b.Add(armR);
    // Walking legs and swimming paddles.
    for (int i = 0; i < 3; ++i) {
        const float z = 0.3f - i * 0.07f;
        AddMirrored(
            b, Tube({Vec3(0.14f, -0.01f, z), Vec3(0.24f, 0.02f, z - 0.02f), Vec3(0.3f, -0.05f, z - 0.05f)},
                    {0.016f, 0.013f, 0.008f}, Solid(shell), 5));
    }
    AddMirrored(b, QuadFin(Vec3(0.15f, 0, 0.14f), Vec3(0.15f, 0, 0.08f), Vec3(0.32f, 0, 0.06f),
                           Vec3(0.3f, 0, -0.02f), Vec3(0, 1, 0), 0.012f, FinColor(st, shell, light)));
    AddEyes(b, Vec3(0.08f, 0.055f, 0.36f), Vec3(0.3f, 1, 0.4f), 0.03f, st);
}

void BuildSquid(ModelBuilder& b, const Style& st) {
    const Vec3 skin = Hex(0xf0c8c0), spot = Hex(0xb04a3a);
    LatheDesc l;
    l.zBack = -0.08f;
    l.zFront = 0.5f;
    l.radius = [](float t) {
        return 0.11f * std::pow(std::sin(std::min(1.0f, t * 1.15f + 0.05f) * kPi * 0.5f + 0.0f), 0.4f) *
                   (1 - std::pow(t, 3.0f)) +
               0.01f;
    };
    l.sx = 1.0f;
    l.sy = 0.85f;
    l.rings = 20;
    l.segments = 16;
    b.Add(Lathe(l, [=](const Sample& s) {
        const float spots = Hash(std::floor(s.p.z * 40), std::floor(s.a * 5));
        Vec3 c = Counter(s, Mix(skin, spot, spots > 0.55f ? 0.8f : 0.25f), Hex(0xfff0ea));
        if (st.player)
            c = Mix(c, st.accent, Smoothstep(0.5f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.5f);
        return Rgba(c);
    }));
    // Diamond fins near the mantle tip, lying flat.
    AddMirrored(
        b, QuadFin(Vec3(0.03f, 0, 0.46f), Vec3(0.07f, 0, 0.26f), Vec3(0.06f, 0, 0.48f), Vec3(0.2f, 0, 0.34f),
                   Vec3(0, 1, 0), 0.012f, FinColor(st, Hex(0xe8a89c), Hex(0xfff0ea))));
    // Head with big eyes.
    b.Add(Ellipsoid(Vec3(0, 0, -0.11f), Vec3(0.09f, 0.07f, 0.07f), Solid(Hex(0xe8b4a8)), 8, 10));
    AddEyes(b, Vec3(0.075f, 0.02f, -0.1f), Vec3(1, 0.3f, 0), 0.04f, st, Hex(0x101830));
    // Eight arms and two long tentacles trailing back.
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * (i + 0.5f) / 8;
        const Vec3 dir(std::cos(a) * 0.35f, std::sin(a) * 0.25f, -1);
        std::vector<Vec3> pts;
        std::vector<float> rad;
        for (int k = 0; k <= 6; ++k) {
            const float t = k / 6.0f;
            pts.push_back(Vec3(0, 0, -0.15f) + dir * 0.22f * t +
                          Vec3(std::cos(a), std::sin(a), 0) * 0.02f * std::sin(t * 4));
            rad.push_back(0.018f * (1 - 0.7f * t));
        }
        b.Add(Tube(pts, rad, Solid(Hex(0xe8a89c)), 5));
    }
    const int tl = b.AddBone("tentacle_L", ModelBuilder::Spine(3), Vec3(0.03f, 0, -0.16f));
    const int tr = b.AddBone("tentacle_R", ModelBuilder::Spine(3), Vec3(-0.03f, 0, -0.16f));
    std::vector<Vec3> pts;
    std::vector<float> rad;
    for (int k = 0; k <= 10; ++k) {
        const float t = k / 10.0f;
        pts.push_back(Vec3(0.03f + 0.09f * t, 0, -0.16f - 0.34f * t));
        rad.push_back(t > 0.8f ? 0.022f : 0.01f);
    }
    Geo tent = Tube(pts, rad, Solid(Hex(0xd89084)), 5);
    tent.bone = tl;
    tent.boneBlendStart = 0.05f;
    b.Add(tent);
    Geo tentR = tent.MirroredX();
    tentR.bone = tr;
    b.Add(tentR);
}

void BuildShrimp(ModelBuilder& b, const Style& st) {
    const Vec3 shell = Hex(0xf27a52), light = Hex(0xffd2b8);
    // Carapace.
    b.Add(Ellipsoid(
        Vec3(0, 0.02f, 0.2f), Vec3(0.1f, 0.09f, 0.17f),
        [=](const Sample& s) {
            Vec3 c = Mix(light, shell, Smoothstep(-0.2f, 0.7f, s.n.y));
            if (st.player)
                c = Mix(c, st.accent, Smoothstep(0.5f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.5f);
            return Rgba(c);
        },
        10, 12));
    b.Add(Cone(Vec3(0, 0.07f, 0.32f), Vec3(0, 0.15f, 1), 0.12f, 0.018f, Solid(shell)));
    CrustaceanBody(b, st, 6, 0.04f, -0.3f, 0.085f, 0.08f, shell, light, 0.06f);
    // Fan tail.
    const ColorFn fc = FinColor(st, Hex(0xf59a78), Hex(0xffe6da));
    b.Add(Fin(
        [](float u, float v) {
            const float a = (u - 0.5f) * 1.6f;
            return Vec3(0, -0.06f, -0.36f) + Vec3(std::sin(a), 0.0f, -std::cos(a)) * (0.02f + 0.13f * v);
        },
        Vec3(0, 1, 0), 0.012f, fc, 8, 4));
    Antennae(b, Vec3(0.03f, 0.05f, 0.34f), 0.55f, 0.2f, Hex(0xf8b090));
    Antennae(b, Vec3(0.02f, 0.03f, 0.34f), 0.25f, 0.06f, Hex(0xf8b090));
    for (int i = 0; i < 5; ++i) {
        const float z = 0.22f - i * 0.06f;
        AddMirrored(
            b, Tube({Vec3(0.06f, -0.05f, z), Vec3(0.12f, -0.1f, z + 0.02f), Vec3(0.14f, -0.14f, z + 0.05f)},
                    {0.01f, 0.008f, 0.005f}, Solid(shell), 4));
    }
    AddEyes(b, Vec3(0.06f, 0.08f, 0.33f), Vec3(1, 0.4f, 0.6f), 0.028f, st);
}

void BuildSardine(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.085f;
    f.d.sx = 0.52f;
    f.d.sy = 1.1f;
    f.d.profile = Swell(0.62f, 0.15f, 0.9f, 0.6f);
    f.d.body = [=](const Sample& s) {
        Vec3 c = Counter(s, Hex(0x2c6e8e), Hex(0xe6eef4), 0.35f, 0.2f);
        // Row of dark spots along the upper flank.
        const float ph = std::fmod(s.t * 9.0f, 1.0f);
        if (s.t > 0.35f && s.t < 0.8f && std::fabs(std::cos(s.a) - 0.3f) < 0.12f &&
            std::fabs(ph - 0.5f) < 0.18f)
            c = Hex(0x1a3a4a);
        c += Vec3(0.12f) * std::pow(std::max(0.0f, 1 - std::fabs(s.n.y)), 4.0f);  // silver sheen
        return Rgba(c);
    };
    f.d.tail = Tail::Forked;
    f.d.tailLen = 0.16f;
    f.d.tailSpan = 0.12f;
    f.d.eyeSize = 0.024f;
    const ColorFn fc = FinColor(st, Hex(0x9ab8c8), Hex(0xdce8f0));
    b.Add(FishBody(f));
    b.Add(TailFin(f, fc));
    b.Add(BodyFin(f, 0.45f, 0.62f, 0.07f, 0.5f, true, Tri(0.7f), fc));
    b.Add(BodyFin(f, 0.18f, 0.3f, 0.035f, 0.4f, false, Tri(0.7f), fc));
    AddMirrored(b, Pectoral(f, 0.78f, 0.07f, 0.8f, 0.5f, fc));
    FishEyes(b, f, st);
}

void BuildClownfish(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.17f;
    f.d.zBack = -0.3f;
    f.d.sx = 0.6f;
    f.d.sy = 1.0f;
    f.d.profile = Swell(0.55f, 0.28f, 0.8f, 0.5f);
    const Vec3 orange = Hex(0xff7a1a), white = Hex(0xfdfdf8), black = Hex(0x141414);
    f.d.body = [=](const Sample& s) {
        const float bands[3] = {0.8f, 0.5f, 0.14f};
        const float widths[3] = {0.06f, 0.075f, 0.045f};
        Vec3 c = orange;
        for (int i = 0; i < 3; ++i) {
            const float d = std::fabs(s.t - bands[i]);
            if (d < widths[i])
                c = white;
            else if (d < widths[i] + 0.02f)
                c = black;
        }
        c *= 0.9f + 0.1f * std::cos(s.a);
        return Rgba(c);
    };
    f.d.tail = Tail::Rounded;
    f.d.tailLen = 0.14f;
    f.d.tailSpan = 0.13f;
    f.d.eyeSize = 0.034f;
    const ColorFn fc = [=](const Sample& s) {
        Vec3 c = Mix(orange, black, Smoothstep(0.75f, 0.9f, s.t));
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.88f, 1.0f, s.t));
        return Rgba(c);
    };
    b.Add(FishBody(f));
    b.Add(TailFin(f, fc));
    b.Add(BodyFin(
        f, 0.25f, 0.72f, 0.08f, 0.3f, true,
        [](float u) { return 0.6f + 0.4f * std::sin(u * kPi * 2 - 0.5f); }, fc));
    b.Add(BodyFin(f, 0.2f, 0.38f, 0.07f, 0.4f, false, Arch(), fc));
    AddMirrored(b, Pectoral(f, 0.7f, 0.09f, 0.9f, 0.3f, fc));
    FishEyes(b, f, st);
}

void BuildTropical(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.2f;
    f.d.zBack = -0.26f;
    f.d.zFront = 0.36f;
    f.d.sx = 0.28f;
    f.d.sy = 1.25f;
    f.d.profile = Swell(0.5f, 0.22f, 0.7f, 0.6f);
    const Vec3 yellow = Hex(0xffd21e), blue = Hex(0x1f5fd8);
    f.d.body = [=](const Sample& s) {
        // Diagonal blue stripes over yellow, a blue face mask.
        const float diag = s.t * 7.0f + s.p.y * 9.0f;
        Vec3 c = std::fmod(std::fabs(diag), 1.0f) < 0.33f ? blue : yellow;
        if (s.t > 0.86f) c = Hex(0x2a2a8a);
        return Rgba(c * (0.9f + 0.1f * std::cos(s.a)));
    };
    f.d.tail = Tail::Fan;
    f.d.tailLen = 0.12f;
    f.d.tailSpan = 0.12f;
    f.d.eyeT = 0.8f;
    f.d.eyeSize = 0.03f;
    const ColorFn fc = FinColor(st, Hex(0xffb80a), Hex(0x1f5fd8), 0.55f);
    b.Add(FishBody(f));
    b.Add(TailFin(f, FinColor(st, Hex(0x3a7af0), Hex(0xbfe0ff))));
    // Long trailing dorsal and anal fins.
    b.Add(BodyFin(f, 0.05f, 0.75f, 0.2f, 1.1f, true, Tri(0.35f), fc));
    b.Add(BodyFin(f, 0.05f, 0.55f, 0.18f, 1.1f, false, Tri(0.35f), fc));
    AddMirrored(b, Pectoral(f, 0.62f, 0.07f, 0.8f, 0.3f, FinColor(st, Hex(0xfff0a0), Hex(0xffffff))));
    FishEyes(b, f, st);
}

void BuildLionfish(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.14f;
    f.d.zBack = -0.28f;
    f.d.zFront = 0.42f;
    f.d.sx = 0.62f;
    f.d.sy = 1.05f;
    f.d.profile = Swell(0.6f, 0.2f, 0.8f, 0.5f);
    const Vec3 red = Hex(0xb22a1a), cream = Hex(0xfbe8d0);
    auto stripes = [=](float x) { return std::sin(x) > 0.1f ? red : cream; };
    f.d.body = [=](const Sample& s) {
        Vec3 c = stripes(s.t * 48.0f + std::cos(s.a) * 1.2f);
        return Rgba(c * (0.88f + 0.12f * std::cos(s.a)));
    };
    f.d.tail = Tail::Rounded;
    f.d.tailLen = 0.12f;
    f.d.tailSpan = 0.11f;
    b.Add(FishBody(f));
    const ColorFn banded = [=](const Sample& s) {
        Vec3 c = stripes(s.t * 22.0f);
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.8f, 1.0f, s.t));
        return Rgba(Mix(c, c * 0.8f + Vec3(0.15f), 0.3f));
    };
    b.Add(TailFin(f, banded));
    // Huge fan pectorals of spiny rays with membrane.
    const float pz = f.Z(0.66f);
    for (int side = 0; side < 2; ++side) {
        Geo fan = Fin(
            [&](float u, float v) {
                const float a = -0.2f + u * 2.1f;  // from forward-ish round to back
                const Vec3 dir(std::cos(a) * 0.9f, -0.15f + 0.1f * u, -std::sin(a) * 0.9f - 0.1f);
                return Vec3(f.Side(0.66f) * 0.85f, -0.02f, pz) +
                       dir * (0.02f + 0.3f * v * (0.8f + 0.2f * std::sin(u * kPi)));
            },
            Vec3(0, 1, 0), 0.01f, banded, 10, 4);
        Geo rays;
        for (int i = 0; i < 11; ++i) {
            const float u = i / 10.0f;
            const float a = -0.2f + u * 2.1f;
            const Vec3 dir(std::cos(a) * 0.9f, -0.15f + 0.1f * u, -std::sin(a) * 0.9f - 0.1f);
            rays.Append(
                Cone(Vec3(f.Side(0.66f) * 0.85f, 0.0f, pz) + dir * 0.05f, dir, 0.33f, 0.01f, Solid(red), 4));
        }
        fan.Append(rays);
        b.Add(side == 0 ? fan : fan.MirroredX());
    }
    // Venomous dorsal spines.
    for (int i = 0; i < 9; ++i) {
        const float t = 0.3f + i * 0.06f;
        const Vec3 base(0, f.Top(t) * 0.9f, f.Z(t));
        b.Add(Cone(base, Vec3(0, 1, -0.35f), 0.16f + 0.04f * std::sin(i * 1.3f), 0.012f,
                   Solid(i % 2 ? red : cream), 4));
    }
    b.Add(BodyFin(f, 0.28f, 0.8f, 0.08f, 0.3f, true, Arch(), banded));
    b.Add(BodyFin(f, 0.15f, 0.35f, 0.08f, 0.5f, false, Arch(), banded));
    FishEyes(b, f, st);
}

void BuildTuna(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.13f;
    f.d.zBack = -0.36f;
    f.d.sx = 0.78f;
    f.d.sy = 1.0f;
    f.d.profile = Swell(0.55f, 0.1f, 1.1f, 0.65f);
    f.d.body = [=](const Sample& s) {
        Vec3 c = Counter(s, Hex(0x10205a), Hex(0xd8dde6), 0.1f, 0.25f);
        if (std::fabs(std::cos(s.a) - 0.1f) < 0.06f && s.t > 0.3f && s.t < 0.85f)
            c = Mix(c, Hex(0xe8c030), 0.5f);
        c += Vec3(0.1f) * std::pow(std::max(0.0f, 1 - std::fabs(s.n.y)), 4.0f);
        return Rgba(c);
    };
    f.d.tail = Tail::Crescent;
    f.d.tailLen = 0.16f;
    f.d.tailSpan = 0.22f;
    f.d.eyeSize = 0.024f;
    const ColorFn dark = FinColor(st, Hex(0x1a2a60), Hex(0x30408a));
    const ColorFn yellow = FinColor(st, Hex(0xf0c020), Hex(0xffe070));
    b.Add(FishBody(f));
    b.Add(TailFin(f, dark));
    b.Add(BodyFin(f, 0.52f, 0.68f, 0.08f, 0.7f, true, Tri(0.8f), dark));
    b.Add(BodyFin(f, 0.36f, 0.46f, 0.1f, 0.8f, true, Tri(0.8f), yellow));
    b.Add(BodyFin(f, 0.36f, 0.46f, 0.1f, 0.8f, false, Tri(0.8f), yellow));
    for (int i = 0; i < 6; ++i) {
        const float t = 0.08f + i * 0.045f;
        b.Add(BodyFin(f, t, t + 0.03f, 0.03f, 0.6f, true, Tri(0.9f), yellow, 0.006f, 2, 1));
        b.Add(BodyFin(f, t, t + 0.03f, 0.03f, 0.6f, false, Tri(0.9f), yellow, 0.006f, 2, 1));
    }
    AddMirrored(b, Pectoral(f, 0.74f, 0.1f, 1.0f, 0.15f, dark));
    FishEyes(b, f, st);
}

void BuildSwordfish(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.1f;
    f.d.zBack = -0.42f;
    f.d.zFront = 0.2f;
    f.d.sx = 0.7f;
    f.d.sy = 1.0f;
    f.d.profile = Swell(0.65f, 0.1f, 1.0f, 0.6f);
    f.d.body = [=](const Sample& s) {
        Vec3 c = Counter(s, Hex(0x2a2458), Hex(0xc8ccd8), 0.0f, 0.3f);
        return Rgba(c + Vec3(0.08f) * std::pow(std::max(0.0f, 1 - std::fabs(s.n.y)), 4.0f));
    };
    f.d.tail = Tail::Crescent;
    f.d.tailLen = 0.13f;
    f.d.tailSpan = 0.19f;
    f.d.eyeT = 0.88f;
    f.d.eyeSize = 0.024f;
    const ColorFn fc = FinColor(st, Hex(0x2c2a6a), Hex(0x5a60b0));
    b.Add(FishBody(f));
    b.Add(TailFin(f, fc));
    // The bill.
    b.Add(Cone(Vec3(0, 0.0f, f.d.zFront - 0.02f), Vec3(0, 0, 1), 0.4f, 0.022f, Solid(Hex(0x3a3660)), 8));
    // A tall sail along the back.
    b.Add(BodyFin(
        f, 0.35f, 0.82f, 0.26f, 0.35f, true,
        [](float u) { return std::pow(u, 0.5f) * (1 - std::pow(u, 6.0f)) + 0.1f; },
        [=](const Sample& s) {
            Vec3 c = Mix(Hex(0x2a3aa0), Hex(0x6a80e0), s.t);
            if (std::fmod(s.a * 12.0f, 1.0f) < 0.15f) c *= 0.7f;  // spines
            if (st.player) c = Mix(c, st.accent, Smoothstep(0.75f, 1.0f, s.t));
            return Rgba(c);
        }));
    b.Add(BodyFin(f, 0.3f, 0.4f, 0.06f, 0.7f, false, Tri(0.8f), fc));
    AddMirrored(b, Pectoral(f, 0.72f, 0.12f, 1.0f, 0.35f, fc));
    FishEyes(b, f, st);
}

void BuildManta(ModelBuilder& b, const Style& st) {
    const Vec3 top = Hex(0x1e2a3a), belly = Hex(0xeef2f4), shoulder = Hex(0xb8c4cc);
    const ColorFn skin = [=](const Sample& s) {
        Vec3 c = s.n.y >= -0.1f ? top : belly;
        // Pale shoulder patches seen from above.
        if (s.n.y > 0) {
            const float d = glm::length(Vec2(std::fabs(s.p.x) - 0.15f, s.p.z - 0.08f));
            c = Mix(c, shoulder, 0.55f * (1 - Smoothstep(0.02f, 0.07f, d)));
        }
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.34f, 0.5f, std::fabs(s.p.x)) * 0.8f);
        return Rgba(c);
    };
    b.Add(Ellipsoid(Vec3(0, 0, 0.02f), Vec3(0.12f, 0.06f, 0.24f), skin, 12, 14));
    const int wingL = b.AddBone("wing_L", ModelBuilder::Spine(1), Vec3(0.1f, 0, 0.05f));
    const int wingR = b.AddBone("wing_R", ModelBuilder::Spine(1), Vec3(-0.1f, 0, 0.05f));
    Geo wing = Fin(
        [](float u, float v) {
            const Vec3 root(0.09f, 0.0f, 0.2f - u * 0.38f);
            const Vec3 tip(0.5f, 0.03f, -0.1f);
            Vec3 p = root + (tip - root) * v;
            p.z += 0.09f * std::sin(v * kPi) * (1 - u);  // bulging leading edge
            p.z -= 0.04f * std::sin(v * kPi) * u;
            p.y += 0.025f * std::sin(v * kPi);
            return p;
        },
        Vec3(0, 1, 0), 0.05f, skin, 8, 8);
    wing.bone = wingL;
    wing.boneBlendStart = 0.0f;
    b.Add(wing);
    Geo wr = wing.MirroredX();
    wr.bone = wingR;
    b.Add(wr);
    // Horn-like head fins and a whip tail.
    AddMirrored(b, Tube({Vec3(0.08f, 0, 0.22f), Vec3(0.1f, 0.0f, 0.3f), Vec3(0.08f, 0.02f, 0.35f)},
                        {0.025f, 0.02f, 0.012f}, Solid(top), 6));
    b.Add(Tube({Vec3(0, 0, -0.2f), Vec3(0, 0.01f, -0.35f), Vec3(0, 0.01f, -0.5f)}, {0.015f, 0.008f, 0.003f},
               Solid(top), 5));
    AddEyes(b, Vec3(0.11f, 0.02f, 0.2f), Vec3(1, 0.2f, 0.3f), 0.018f, st);
}

void BuildShark(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.12f;
    f.d.zBack = -0.36f;
    f.d.sx = 0.8f;
    f.d.sy = 0.95f;
    f.d.profile = Swell(0.6f, 0.12f, 1.0f, 0.75f);
    f.d.body = [=](const Sample& s) {
        Vec3 c = Counter(s, Hex(0x6a7480), Hex(0xf2f2ee), -0.15f + 0.1f * std::sin(s.t * 14), 0.08f);
        // Gill slits.
        if (s.t > 0.72f && s.t < 0.8f && std::fabs(std::sin(s.a)) > 0.5f && std::cos(s.a) > -0.4f &&
            std::cos(s.a) < 0.5f && std::fmod(s.t * 75.0f, 1.0f) < 0.3f)
            c = Hex(0x3a4048);
        return Rgba(c);
    };
    f.d.tail = Tail::Shark;
    f.d.tailLen = 0.18f;
    f.d.tailSpan = 0.17f;
    f.d.eyeT = 0.88f;
    f.d.eyeSize = 0.016f;
    const ColorFn fc = FinColor(st, Hex(0x646e7a), Hex(0x4a525c));
    b.Add(FishBody(f));
    b.Add(TailFin(f, fc));
    b.Add(BodyFin(f, 0.48f, 0.66f, 0.17f, 0.55f, true, Tri(0.85f), fc));
    b.Add(BodyFin(f, 0.14f, 0.19f, 0.04f, 0.5f, true, Tri(0.8f), fc));
    b.Add(BodyFin(f, 0.13f, 0.18f, 0.035f, 0.5f, false, Tri(0.8f), fc));
    AddMirrored(b, Pectoral(f, 0.68f, 0.17f, 1.1f, 0.4f, fc));
    FishEyes(b, f, st, 0.35f);
}

void BuildOrca(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.13f;
    f.d.zBack = -0.38f;
    f.d.sx = 0.85f;
    f.d.sy = 0.92f;
    f.d.profile = Swell(0.58f, 0.1f, 1.0f, 0.45f);
    const Vec3 black = Hex(0x111316), white = Hex(0xf4f4f0), grey = Hex(0x8a9098);
    f.d.body = [=](const Sample& s) {
        const float ca = std::cos(s.a), sa = std::fabs(std::sin(s.a));
        Vec3 c = black;
        // White belly sweeping up the flank behind the dorsal.
        const float line = -0.55f + 0.35f * std::exp(-std::pow((s.t - 0.32f) / 0.1f, 2.0f));
        if (ca < line && s.t > 0.15f) c = white;
        if (s.t > 0.8f && ca < -0.35f) c = white;
        // Eye patch.
        const float dt = (s.t - 0.79f) / 0.07f, da = (ca - 0.15f) / 0.2f;
        if (dt * dt + da * da < 1.0f && sa > 0.5f) c = white;
        // Grey saddle.
        if (ca > 0.85f && s.t > 0.38f && s.t < 0.5f) c = grey;
        return Rgba(c);
    };
    f.d.tail = Tail::Flukes;
    f.d.tailLen = 0.12f;
    f.d.tailSpan = 0.18f;
    f.d.eyeT = 0.82f;
    f.d.eyeSize = 0.012f;
    const ColorFn fc = FinColor(st, black, Hex(0x25282c));
    b.Add(FishBody(f));
    b.Add(TailFin(f, [=](const Sample& s) {
        Vec3 c = s.n.y > 0 ? black : white;
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.72f, 1.0f, s.t));
        return Rgba(c);
    }));
    b.Add(BodyFin(f, 0.48f, 0.6f, 0.22f, 0.12f, true, Tri(0.7f), fc));
    // Paddle flippers.
    AddMirrored(b, Fin(
                       [&](float u, float v) {
                           const Vec3 root(f.Side(0.72f) * 0.9f, -f.Top(0.72f) * 0.5f,
                                           f.Z(0.72f) + 0.03f - u * 0.06f);
                           const Vec3 tip = root + Vec3(0.12f, -0.04f, -0.08f);
                           Vec3 p = root + (tip - root) * v;
                           p.z += 0.025f * std::sin(v * kPi) * (u - 0.5f) * 2;
                           return p;
                       },
                       Vec3(0, 1, 0.2f), 0.02f, fc, 5, 4));
    FishEyes(b, f, st, 0.2f);
}

void BuildWhale(ModelBuilder& b, const Style& st) {
    Fish f;
    f.d.radius = 0.15f;
    f.d.zBack = -0.42f;
    f.d.zFront = 0.5f;
    f.d.sx = 1.0f;
    f.d.sy = 0.82f;
    f.d.profile = Swell(0.66f, 0.07f, 1.2f, 0.22f);
    const Vec3 top = Hex(0x4a6a88), belly = Hex(0xb8c8d4);
    f.d.body = [=](const Sample& s) {
        Vec3 c = Counter(s, top, belly, -0.3f, 0.25f);
        // Mottling on the back.
        const float m = Hash(std::floor(s.p.z * 30), std::floor(s.a * 6));
        if (std::cos(s.a) > 0 && m > 0.8f) c = Mix(c, Hex(0x8aa4bc), 0.5f);
        // Throat grooves on the front belly.
        if (s.t > 0.62f && std::cos(s.a) < -0.35f && std::fmod(s.a * 10.0f + 20.0f, 1.0f) < 0.35f)
            c = Hex(0x6a8096);
        return Rgba(c);
    };
    f.d.tail = Tail::Flukes;
    f.d.tailLen = 0.13f;
    f.d.tailSpan = 0.2f;
    f.d.eyeT = 0.83f;
    f.d.eyeSize = 0.012f;
    const ColorFn fc = FinColor(st, Hex(0x405c78), Hex(0x7890a8));
    b.Add(FishBody(f));
    b.Add(TailFin(f, fc));
    b.Add(BodyFin(f, 0.22f, 0.3f, 0.035f, 0.8f, true, Tri(0.8f), fc));
    AddMirrored(b, Fin(
                       [&](float u, float v) {
                           const Vec3 root(f.Side(0.7f) * 0.9f, -f.Top(0.7f) * 0.5f,
                                           f.Z(0.7f) + 0.04f - u * 0.07f);
                           const Vec3 tip = root + Vec3(0.3f, -0.06f, -0.2f);
                           Vec3 p = root + (tip - root) * v;
                           p.z += 0.02f * std::sin(v * kPi * 5) * (1 - u) * v;  // knobbly leading edge
                           return p;
                       },
                       Vec3(0, 1, 0.2f), 0.02f,
                       [=](const Sample& s) {
                           Vec3 c = Mix(Hex(0x5a7894), Hex(0xe8eef2), 0.3f + 0.6f * s.t);
                           if (st.player) c = Mix(c, st.accent, Smoothstep(0.8f, 1.0f, s.t));
                           return Rgba(c);
                       },
                       6, 5));
    FishEyes(b, f, st, -0.1f);
    // Blowhole.
    b.Add(Ellipsoid(Vec3(0, f.Top(0.78f) * 0.98f, f.Z(0.78f)), Vec3(0.012f, 0.006f, 0.006f),
                    Solid(Hex(0x1a2a38)), 4, 6));
}

void BuildPuffer(ModelBuilder& b, const Style& st) {
    const Vec3 tan = Hex(0xe8c060), spot = Hex(0x7a5a20), belly = Hex(0xfbf4e0);
    const ColorFn skin = [=](const Sample& s) {
        Vec3 c = Counter(s, tan, belly, -0.2f, 0.3f);
        const float h = Hash(std::floor(s.p.x * 18), std::floor(s.p.z * 18));
        if (std::cos(s.a) > -0.1f && h > 0.7f) c = spot;
        if (st.player)
            c = Mix(c, st.accent, Smoothstep(0.6f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.4f);
        return Rgba(c);
    };
    b.Add(Ellipsoid(Vec3(0), Vec3(0.36f, 0.34f, 0.38f), skin, 16, 18));
    // Spines along the body's normals.
    for (int i = 0; i < 48; ++i) {
        const float y = 1 - 2 * (i + 0.5f) / 48;
        const float r = std::sqrt(1 - y * y);
        const float phi = i * 2.39996f;
        const Vec3 n(std::cos(phi) * r, y, std::sin(phi) * r);
        if (n.z > 0.75f) continue;  // keep the face clear
        const Vec3 base = n * Vec3(0.35f, 0.33f, 0.37f);
        b.Add(Cone(base, n, 0.1f, 0.018f, Solid(Hex(0xf4e4b0)), 4));
    }
    // Small fins and tail.
    b.Add(QuadFin(Vec3(0, -0.04f, -0.34f), Vec3(0, 0.04f, -0.34f), Vec3(0, -0.1f, -0.5f),
                  Vec3(0, 0.1f, -0.5f), Vec3(1, 0, 0), 0.014f, FinColor(st, Hex(0xe8b040), Hex(0xfff0c0))));
    AddMirrored(b, QuadFin(Vec3(0.34f, 0.02f, 0.05f), Vec3(0.34f, 0.02f, -0.04f), Vec3(0.44f, 0.04f, 0.0f),
                           Vec3(0.43f, 0.04f, -0.1f), Vec3(1, 0, 0.3f), 0.01f,
                           FinColor(st, Hex(0xe8b040), Hex(0xfff0c0))));
    AddEyes(b, Vec3(0.16f, 0.14f, 0.3f), Vec3(0.6f, 0.4f, 1), 0.085f, st, Hex(0x102018));
    b.Add(Ellipsoid(Vec3(0, -0.04f, 0.37f), Vec3(0.05f, 0.03f, 0.025f), Solid(Hex(0xc86a4a)), 5, 8));
}

int SpineFor(Kind k) {
    switch (k) {
        case Kind::Pellet:
            return 3;
        case Kind::CellOne:
        case Kind::SpiderCell:
        case Kind::ThreeEyed:
        case Kind::FatCell:
        case Kind::Puffer:
            return 3;
        case Kind::Manta:
            return 4;
        case Kind::Gourd:
        case Kind::HalfFish:
        case Kind::SnailCell:
        case Kind::ShrimpCell:
        case Kind::TadpoleCell:
            return 4;
        default:
            return 5;
    }
}

void BuildKind(Kind k, ModelBuilder& b, const Style& st) {
    switch (k) {
        case Kind::Pellet:
            BuildPellet(b, st);
            break;
        case Kind::CellOne:
            BuildCellOne(b, st);
            break;
        case Kind::SpiderCell:
            BuildSpiderCell(b, st);
            break;
        case Kind::ThreeEyed:
            BuildThreeEyed(b, st);
            break;
        case Kind::Gourd:
            BuildGourd(b, st);
            break;
        case Kind::FatCell:
            BuildFatCell(b, st);
            break;
        case Kind::HalfFish:
            BuildHalfFish(b, st);
            break;
        case Kind::SnailCell:
            BuildSnailCell(b, st);
            break;
        case Kind::ShrimpCell:
            BuildShrimpCell(b, st);
            break;
        case Kind::TadpoleCell:
            BuildTadpoleCell(b, st);
            break;
        case Kind::SeaScorpion:
            BuildSeaScorpion(b, st);
            break;
        case Kind::Squid:
            BuildSquid(b, st);
            break;
        case Kind::Shrimp:
            BuildShrimp(b, st);
            break;
        case Kind::Sardine:
            BuildSardine(b, st);
            break;
        case Kind::Clownfish:
            BuildClownfish(b, st);
            break;
        case Kind::Tropical:
            BuildTropical(b, st);
            break;
        case Kind::Lionfish:
            BuildLionfish(b, st);
            break;
        case Kind::Tuna:
            BuildTuna(b, st);
            break;
        case Kind::Swordfish:
            BuildSwordfish(b, st);
            break;
        case Kind::Manta:
            BuildManta(b, st);
            break;
        case Kind::Shark:
            BuildShark(b, st);
            break;
        case Kind::Orca:
            BuildOrca(b, st);
            break;
        case Kind::Whale:
            BuildWhale(b, st);
            break;
        case Kind::Puffer:
            BuildPuffer(b, st);
            break;
    }
}

Vec3 TintOf(Kind k) {
    switch (k) {
        case Kind::Pellet:
            return Hex(0xfff3b0);
        case Kind::CellOne:
            return Hex(0x48b878);
        case Kind::SpiderCell:
            return Hex(0xb2437a);
        case Kind::ThreeEyed:
            return Hex(0x3a78c8);
        case Kind::Gourd:
            return Hex(0xe39a2c);
        case Kind::FatCell:
            return Hex(0xf08aa0);
        case Kind::HalfFish:
            return Hex(0x23a5a0);
        case Kind::SnailCell:
            return Hex(0xb6d15a);
        case Kind::ShrimpCell:
            return Hex(0xe8785a);
        case Kind::TadpoleCell:
            return Hex(0x6a58d8);
        case Kind::SeaScorpion:
            return Hex(0x8a3b22);
        case Kind::Squid:
            return Hex(0xf0c8c0);
        case Kind::Shrimp:
            return Hex(0xf27a52);
        case Kind::Sardine:
            return Hex(0x8aa8bc);
        case Kind::Clownfish:
            return Hex(0xff7a1a);
        case Kind::Tropical:
            return Hex(0xffd21e);
        case Kind::Lionfish:
            return Hex(0xb22a1a);
        case Kind::Tuna:
            return Hex(0x10205a);
        case Kind::Swordfish:
            return Hex(0x2a2458);
        case Kind::Manta:
            return Hex(0x1e2a3a);
        case Kind::Shark:
            return Hex(0x6a7480);
        case Kind::Orca:
            return Hex(0x111316);
        case Kind::Whale:
            return Hex(0x4a6a88);
        case Kind::Puffer:
            return Hex(0xe8c060);
    }
    return Vec3(1);
}

CreatureModel Make(Kind k, bool player, const std::string& name) {
    Style st;
    st.player = player;
    ModelBuilder b(name, SpineFor(k));
    BuildKind(k, b, st);
    Assembly a = b.Build();
    if (player) {
        // The player's creature reads a touch brighter and more saturated.
        for (auto& c : a.mesh->colors) {
            Vec3 rgb(c);
            const float l = glm::dot(rgb, Vec3(0.299f, 0.587f, 0.114f));
            rgb = glm::clamp(Vec3(l) + (rgb - Vec3(l)) * 1.15f, Vec3(0), Vec3(1));
            rgb = rgb * 0.92f + Vec3(0.08f);
            c = Vec4(rgb, c.a);
        }
        // A luminous seam along the back marks the player from the game's camera.
        for (size_t v = 0; v < a.mesh->colors.size(); ++v) {
            const Vec3 p = a.mesh->positions[v], n = a.mesh->normals[v];
            const float seam = std::exp(-std::pow(p.x / 0.022f, 2.0f)) * Smoothstep(0.5f, 0.85f, n.y);
            Vec4& c = a.mesh->colors[v];
            c = Vec4(Mix(Vec3(c), st.accent, 0.85f * seam), c.a);
        }
    }
    CreatureModel m;
    m.mesh = a.mesh;
    m.skeleton = std::move(a.skeleton);
    m.spineBones = a.spineBones;
    m.length = a.length;
    m.tint = TintOf(k);
    m.accent = player ? st.accent : Mix(TintOf(k), Vec3(1), 0.5f);
    m.name = name;
    return m;
}

std::string Slug(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) out += (*p == ' ' || *p == '-') ? '_' : *p;
    return out;
}

}  // namespace

CreatureModel BuildPlayerModel(int level) {
    if (level < 0 || level >= kPlayerLevels) level = 0;
    char name[32];
    std::snprintf(name, sizeof name, "player_%02d_", level);
    return Make(kPlayerKinds[level], true, name + Slug(KindName(kPlayerKinds[level])));
}

CreatureModel BuildEnemyModel(int species) {
    if (species < 0 || species >= kEnemySpecies) species = 0;
    char name[32];
    std::snprintf(name, sizeof name, "enemy_%02d_", species);
    return Make(kEnemyKinds[species], false, name + Slug(KindName(kEnemyKinds[species])));
}

const char* EnemySpeciesName(int species) {
    if (species < 0 || species >= kEnemySpecies) species = 0;
    return KindName(kEnemyKinds[species]);
}

const char* PlayerSpeciesName(int level) {
    if (level < 0 || level >= kPlayerLevels) level = 0;
    return KindName(kPlayerKinds[level]);
}

}  // namespace pe::content
