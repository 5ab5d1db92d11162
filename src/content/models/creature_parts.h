// The parts the creature models share (colour functions, body profiles, eyes,
// fish bodies and fins, crustacean bodies) and the builders of each creature:
// the cells of the first map in creatures_cells.cpp, the sea creatures in
// creatures_sea.cpp. Only the creature files include this.
#pragma once
#include <cmath>
#include <functional>

#include "content/models/kit.h"

namespace pe::content::creature_parts {

inline constexpr float kPi = 3.14159265358979f;

/// How a model is dressed: the player's creatures are brighter and carry a
/// luminous aqua accent on rims and fin edges.
struct Style {
    bool player = false;
    Vec3 accent = Hex(0x8ffcf4);
};

Vec4 Rgba(const Vec3& c);

/// Membrane look: a deeper core seen from above, a lighter rim at the outline.
ColorFn Membrane(const Style& st, Vec3 core, Vec3 rim);

/// Fins: base colour towards an edge colour; the player's fins end in the accent.
ColorFn FinColor(const Style& st, Vec3 base, Vec3 edge, float edgeFrom = 0.6f);

/// Countershading on a body of revolution: top colour on the back, belly below.
Vec3 Counter(const Sample& s, Vec3 top, Vec3 belly, float line = 0.0f, float soft = 0.35f);

float Hash(float x, float y);

/// A profile that swells from the back (radius tail) to 1 at peak, then closes at the front.
Profile Swell(float peak, float tail, float bluntBack, float bluntFront);

Profile Round();

void AddEyes(ModelBuilder& b, const Vec3& right, const Vec3& dir, float radius, const Style& st,
             Vec3 iris = Vec3(0.05f));

void AddMirrored(ModelBuilder& b, const Geo& g);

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

Geo FishBody(const Fish& f);

/// A fin along the back (top) or belly between t0 and t1, its height shaped by u.
Geo BodyFin(const Fish& f, float t0, float t1, float height, float sweep, bool top,
            const std::function<float(float)>& shape, const ColorFn& color, float thick = 0.012f, int nu = 7,
            int nv = 4);

Geo TailFin(const Fish& f, const ColorFn& color);

Geo Pectoral(const Fish& f, float t, float size, float spread, float droop, const ColorFn& color);

void FishEyes(ModelBuilder& b, const Fish& f, const Style& st, float up = 0.25f);

/// A fin height shape rising to 1 at `peak` and back to 0.
inline auto Tri(float peak) {
    return [peak](float u) { return u < peak ? u / peak : (1 - u) / (1 - peak); };
}
/// A fin height shape arching over the whole fin.
inline auto Arch() {
    return [](float u) { return std::pow(std::sin(u * kPi), 0.7f); };
}

// --- crustaceans -------------------------------------------------------------------

/// A segmented, slightly curled crustacean body from the head (+z) back.
void CrustaceanBody(ModelBuilder& b, const Style& st, int segs, float z0, float z1, float w0, float h0,
                    Vec3 shell, Vec3 light, float curl);

void Antennae(ModelBuilder& b, const Vec3& root, float length, float spread, Vec3 color);

// --- the creatures ---------------------------------------------------------------

// First map (creatures_cells.cpp).
void BuildPellet(ModelBuilder& b, const Style& st);
void BuildCellOne(ModelBuilder& b, const Style& st);
void BuildSpiderCell(ModelBuilder& b, const Style& st);
void BuildThreeEyed(ModelBuilder& b, const Style& st);
void BuildGourd(ModelBuilder& b, const Style& st);
void BuildFatCell(ModelBuilder& b, const Style& st);
void BuildHalfFish(ModelBuilder& b, const Style& st);
void BuildSnailCell(ModelBuilder& b, const Style& st);
void BuildShrimpCell(ModelBuilder& b, const Style& st);
void BuildTadpoleCell(ModelBuilder& b, const Style& st);
void BuildSeaScorpion(ModelBuilder& b, const Style& st);
// Second map (creatures_sea.cpp).
void BuildSquid(ModelBuilder& b, const Style& st);
void BuildShrimp(ModelBuilder& b, const Style& st);
void BuildSardine(ModelBuilder& b, const Style& st);
void BuildClownfish(ModelBuilder& b, const Style& st);
void BuildTropical(ModelBuilder& b, const Style& st);
void BuildLionfish(ModelBuilder& b, const Style& st);
void BuildTuna(ModelBuilder& b, const Style& st);
void BuildSwordfish(ModelBuilder& b, const Style& st);
void BuildManta(ModelBuilder& b, const Style& st);
void BuildShark(ModelBuilder& b, const Style& st);
void BuildOrca(ModelBuilder& b, const Style& st);
void BuildWhale(ModelBuilder& b, const Style& st);
void BuildPuffer(ModelBuilder& b, const Style& st);

}  // namespace pe::content::creature_parts
