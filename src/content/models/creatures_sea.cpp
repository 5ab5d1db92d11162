// The creatures of the second map: the squid, the small shrimp and the fish up to the whale.
#include <algorithm>
#include <cmath>

#include "content/models/creature_parts.h"

namespace pe::content::creature_parts {

// Poses the squid with its mantle tip at the front, z = 0.5, and its arms trailing towards -z. The
// sizes are working units, since ModelBuilder::Build later recentres and rescales the whole model.
// What matters here is the proportion between parts, not the absolute numbers.
void BuildSquid(ModelBuilder& b, const Style& st) {
    const Vec3 skin = Hex(0xf0c8c0), spot = Hex(0xb04a3a);
    LatheDesc l;
    l.zBack = -0.08f;
    l.zFront = 0.5f;
    // The sine opens the mantle quickly from the rear and the cubic term closes it at the tip. At
    // t = 0 the radius is about 0.05, and at t = 1 just the added 0.01 is left. The min holds the
    // sine at its peak from t of about 0.83, so from there the cubic term alone shapes the tip.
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
        // Hashing the floored position gives one value per cell, 0.025 long in z and 0.2 radians
        // wide, so neighbouring vertices in a cell share a spot. Without the floors the value
        // would change from vertex to vertex.
        const float spots = Hash(std::floor(s.p.z * 40), std::floor(s.a * 5));
        Vec3 c = Counter(s, Mix(skin, spot, spots > 0.55f ? 0.8f : 0.25f), Hex(0xfff0ea));
        // The accent follows the flanks, where the normal is nearly horizontal. The square has to
        // pass 0.5, so it starts at |n.y| below about 0.29 and reaches at most a half mix, leaving
        // back and belly in their own colours.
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
        // The half step puts the arms at 22.5, 67.5 degrees and so on, so none lies exactly on the
        // vertical or horizontal axis.
        const float a = 2 * kPi * (i + 0.5f) / 8;
        // Deliberately left at its raw length: z is -1 for all eight arms, so they end at the same
        // depth, while x and y spread them over an ellipse wider than it is tall.
        const Vec3 dir(std::cos(a) * 0.35f, std::sin(a) * 0.25f, -1);
        std::vector<Vec3> pts;
        std::vector<float> rad;
        for (int k = 0; k <= 6; ++k) {
            const float t = k / 6.0f;
            // The sine term bows an arm outward at first and then curls it in, because sin(4t)
            // turns negative after t of about 0.79. At the tip it is about -0.76, which pulls the
            // end 0.015 back towards the axis.
            pts.push_back(Vec3(0, 0, -0.15f) + dir * 0.22f * t +
                          Vec3(std::cos(a), std::sin(a), 0) * 0.02f * std::sin(t * 4));
            rad.push_back(0.018f * (1 - 0.7f * t));
        }
        b.Add(Tube(pts, rad, Solid(Hex(0xe8a89c)), 5));
    }
    // The bones come before the tentacle geometry because a Geo refers to its bone by the index
    // AddBone returns. The heads use the same working units as the mesh and sit at the tentacle
    // roots, so the joints stay in place when Build rescales both.
    const int tl = b.AddBone("tentacle_L", ModelBuilder::Spine(3), Vec3(0.03f, 0, -0.16f));
    const int tr = b.AddBone("tentacle_R", ModelBuilder::Spine(3), Vec3(-0.03f, 0, -0.16f));
    std::vector<Vec3> pts;
    std::vector<float> rad;
    for (int k = 0; k <= 10; ++k) {
        const float t = k / 10.0f;
        pts.push_back(Vec3(0.03f + 0.09f * t, 0, -0.16f - 0.34f * t));
        // Thickens the end into a club. With eleven points, t = 0.8 still fails the strict
        // comparison, so just the last two points, 0.9 and 1.0, get the larger radius.
        rad.push_back(t > 0.8f ? 0.022f : 0.01f);
    }
    Geo tent = Tube(pts, rad, Solid(Hex(0xd89084)), 5);
    tent.bone = tl;
    // ModelBuilder::Add fades the bone in over the next 0.35 of the tube's length, from 0.05 to
    // 0.4. At t = 0.2 the tentacle bone has a weight of about 0.39 and the spine keeps the rest,
    // so the root stays joined to the head.
    tent.boneBlendStart = 0.05f;
    b.Add(tent);
    Geo tentR = tent.MirroredX();
    // MirroredX copies the bone index along with the vertices, so it must be replaced here, or the
    // right tentacle would swing with the left one's bone. The blend start is copied too and can
    // stay.
    tentR.bone = tr;
    b.Add(tentR);
}

void BuildShrimp(ModelBuilder& b, const Style& st) {
    const Vec3 shell = Hex(0xf27a52), light = Hex(0xffd2b8);
    // Carapace.
    b.Add(Ellipsoid(
        Vec3(0, 0.02f, 0.2f), Vec3(0.1f, 0.09f, 0.17f),
        [=](const Sample& s) {
            // Normals pointing below -0.2 get the pale colour and those above 0.7 the full shell
            // colour, so the change falls mostly on the upper flank.
            Vec3 c = Mix(light, shell, Smoothstep(-0.2f, 0.7f, s.n.y));
            if (st.player)
                c = Mix(c, st.accent, Smoothstep(0.5f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.5f);
            return Rgba(c);
        },
        10, 12));
    // Cone normalises its direction, so tilting the spike upward with 0.15 does not change its
    // length of 0.12.
    b.Add(Cone(Vec3(0, 0.07f, 0.32f), Vec3(0, 0.15f, 1), 0.12f, 0.018f, Solid(shell)));
    CrustaceanBody(b, st, 6, 0.04f, -0.3f, 0.085f, 0.08f, shell, light, 0.06f);
    // Fan tail.
    const ColorFn fc = FinColor(st, Hex(0xf59a78), Hex(0xffe6da));
    b.Add(Fin(
        [](float u, float v) {
            // The fan opens 0.8 radians to either side, and u = 0.5 points straight back along -z.
            // The base radius of 0.02 below keeps the root row from collapsing into a single
            // point, while v = 1 reaches a radius of 0.15.
            const float a = (u - 0.5f) * 1.6f;
            return Vec3(0, -0.06f, -0.36f) + Vec3(std::sin(a), 0.0f, -std::cos(a)) * (0.02f + 0.13f * v);
        },
        Vec3(0, 1, 0), 0.012f, fc, 8, 4));
    Antennae(b, Vec3(0.03f, 0.05f, 0.34f), 0.55f, 0.2f, Hex(0xf8b090));
    Antennae(b, Vec3(0.02f, 0.03f, 0.34f), 0.25f, 0.06f, Hex(0xf8b090));
    for (int i = 0; i < 5; ++i) {
        // Steps the five leg pairs back from z = 0.22 to -0.02. Every leg bends out and down from
        // its root and ends 0.05 further forward than it began.
        const float z = 0.22f - i * 0.06f;
        AddMirrored(
            b, Tube({Vec3(0.06f, -0.05f, z), Vec3(0.12f, -0.1f, z + 0.02f), Vec3(0.14f, -0.14f, z + 0.05f)},
                    {0.01f, 0.008f, 0.005f}, Solid(shell), 4));
    }
    AddEyes(b, Vec3(0.06f, 0.08f, 0.33f), Vec3(1, 0.4f, 0.6f), 0.028f, st);
}

// The fish builders follow one order: fill in f.d, then pass f to the body and fin helpers, which
// place their parts from it. A change to the proportions in f.d must therefore come before the
// first of those calls. Positions along the body are fractions t that grow towards the head.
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
        // The cosine test picks a narrow strip above the midline and matches both flanks, since
        // cosine is the same for a and -a. Within the t limits the nine-fold repeat has centres at
        // about 0.39, 0.5, 0.61 and 0.72, which gives four spots a side.
        if (s.t > 0.35f && s.t < 0.8f && std::fabs(std::cos(s.a) - 0.3f) < 0.12f &&
            std::fabs(ph - 0.5f) < 0.18f)
            c = Hex(0x1a3a4a);
        // The fourth power keeps the sheen close to sideways-facing skin: a normal with |n.y| =
        // 0.5 gains under 0.01, against 0.12 at zero. It is added after the spots, so they shine
        // as well.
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
        // Centres of the three white bands as fractions of the body, with their half widths in the
        // next array. The two arrays are matched by index.
        const float bands[3] = {0.8f, 0.5f, 0.14f};
        const float widths[3] = {0.06f, 0.075f, 0.045f};
        Vec3 c = orange;
        // A vertex inside a band turns white and one within a further 0.02 turns black, as a rim.
        // For the middle band t = 0.57 is white and t = 0.59 is black. Even with their rims the
        // bands stay apart, so the loop order has no effect; if they were widened until they met,
        // the later entry would win.
        for (int i = 0; i < 3; ++i) {
            const float d = std::fabs(s.t - bands[i]);
            if (d < widths[i])
                c = white;
            else if (d < widths[i] + 0.02f)
                c = black;
        }
        // Darkens the colour from full strength on the back to 0.8 on the belly. Coming after the
        // loop, it shades bands and rims along with the orange.
        c *= 0.9f + 0.1f * std::cos(s.a);
        return Rgba(c);
    };
    f.d.tail = Tail::Rounded;
    f.d.tailLen = 0.14f;
    f.d.tailSpan = 0.13f;
    f.d.eyeSize = 0.034f;
    // Shared by the tail and the other fins. The black edge is mixed in first and the player
    // accent last, so the accent sits on the outer rim, on top of the black, and cannot be covered
    // by it.
    const ColorFn fc = [=](const Sample& s) {
        Vec3 c = Mix(orange, black, Smoothstep(0.75f, 0.9f, s.t));
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.88f, 1.0f, s.t));
        return Rgba(c);
    };
    b.Add(FishBody(f));
    b.Add(TailFin(f, fc));
    // The outline swings between 0.2 and 1.0, highest about a third of the way along and lowest
    // near 0.83, which gives the dip in the fin. It starts at about 0.41 and not at zero, so the
    // front has a visible edge.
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
    // The small x scale against the large y scale makes the body a tall, thin disc, more than four
    // times as high as it is wide.
    f.d.sx = 0.28f;
    f.d.sy = 1.25f;
    f.d.profile = Swell(0.5f, 0.22f, 0.7f, 0.6f);
    const Vec3 yellow = Hex(0xffd21e), blue = Hex(0x1f5fd8);
    f.d.body = [=](const Sample& s) {
        // Diagonal blue stripes over yellow, a blue face mask.
        const float diag = s.t * 7.0f + s.p.y * 9.0f;
        // The y term slants the stripes: at t = 0.5 a point at y = 0 has remainder 0.5 and is
        // yellow, while one at y = 0.09 has 0.31 and is blue. The absolute value is needed because
        // y goes negative, and a negative remainder would pass the test and paint a solid blue
        // patch.
        Vec3 c = std::fmod(std::fabs(diag), 1.0f) < 0.33f ? blue : yellow;
        // Set after the stripes, so the mask covers them on the head.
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
    // The threshold of 0.1 instead of 0 makes red slightly narrower than cream, about 47 percent
    // of a cycle. The body and the fins both use this function, so their stripes change together.
    auto stripes = [=](float x) { return std::sin(x) > 0.1f ? red : cream; };
    f.d.body = [=](const Sample& s) {
        // One stripe cycle takes about 0.13 of the body length. The cosine shifts the phase by 1.2
        // radians one way on the back and the other way on the belly, so the stripes curve around
        // the body and do not form straight rings.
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
        // Works out as 0.94 times the colour plus 0.045, which lifts the darks and takes a little
        // off the brights. The accent is already mixed in, so it is softened too.
        return Rgba(Mix(c, c * 0.8f + Vec3(0.15f), 0.3f));
    };
    b.Add(TailFin(f, banded));
    // Huge fan pectorals of spiny rays with membrane.
    const float pz = f.Z(0.66f);
    for (int side = 0; side < 2; ++side) {
        // The surface lambda may capture by reference because Fin evaluates it while building and
        // the returned Geo holds nothing but vertex data.
        Geo fan = Fin(
            [&](float u, float v) {
                // Sweeps from slightly forward at u = 0 to backward and a little inward at u = 1,
                // where the angle is 1.9 radians. The length factor below peaks at u = 0.5, so the
                // middle of the fan reaches furthest, 0.32 against 0.26 at the two ends.
                const float a = -0.2f + u * 2.1f;  // from forward-ish round to back
                const Vec3 dir(std::cos(a) * 0.9f, -0.15f + 0.1f * u, -std::sin(a) * 0.9f - 0.1f);
                return Vec3(f.Side(0.66f) * 0.85f, -0.02f, pz) +
                       dir * (0.02f + 0.3f * v * (0.8f + 0.2f * std::sin(u * kPi)));
            },
            Vec3(0, 1, 0), 0.01f, banded, 10, 4);
        Geo rays;
        for (int i = 0; i < 11; ++i) {
            // Eleven rays match the eleven vertex columns of the ten-step membrane. The angle and
            // direction repeat the formulas in the surface lambda, so a change to one must be made
            // in the other, or the rays leave the membrane.
            const float u = i / 10.0f;
            const float a = -0.2f + u * 2.1f;
            const Vec3 dir(std::cos(a) * 0.9f, -0.15f + 0.1f * u, -std::sin(a) * 0.9f - 0.1f);
            rays.Append(
                Cone(Vec3(f.Side(0.66f) * 0.85f, 0.0f, pz) + dir * 0.05f, dir, 0.33f, 0.01f, Solid(red), 4));
        }
        // Joined before mirroring, so that one MirroredX call carries membrane and rays to the
        // other side together. The rays end beyond the membrane edge, which leaves their tips
        // showing as free spines.
        fan.Append(rays);
        b.Add(side == 0 ? fan : fan.MirroredX());
    }
    // Venomous dorsal spines.
    for (int i = 0; i < 9; ++i) {
        const float t = 0.3f + i * 0.06f;
        // Top is scaled by 0.9 to sink the spine's base below the skin, so no gap opens where the
        // back curves away.
        const Vec3 base(0, f.Top(t) * 0.9f, f.Z(t));
        // The sine varies the length between about 0.12 and 0.20 in an uneven but repeatable way,
        // so the model is identical on each build.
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
        // A thin strip just above the midline on both flanks. Mixing in half of the yellow lets
        // the countershading underneath show through.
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
        // The finlets start 0.045 apart and span 0.03, which leaves gaps of 0.015. The last one
        // runs from 0.305 to 0.335 and so stops short of the yellow fins that begin at 0.36.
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
    // The body stops early because the bill adds almost 0.4 in front of it, from z = 0.18 to 0.58.
    // The bill counts in the bounds that Build scales to one, so lengthening it shrinks the rest
    // of the fish.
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
            // Darkens the first 15 percent of twelve equal steps in s.a. On a surface made by Fin
            // that value is the position along the root and not an angle around a body. The accent
            // is mixed in afterwards and so also covers these lines near the edge.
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
    // The same function paints the ellipsoid body and the wings, so it works from the normal and
    // the position alone. The t and a values mean different things on the two surfaces, and a
    // pattern based on them would break at the wing root.
    const ColorFn skin = [=](const Sample& s) {
        Vec3 c = s.n.y >= -0.1f ? top : belly;
        // Pale shoulder patches seen from above.
        if (s.n.y > 0) {
            // Taking |x| gives one patch on either side, centred at x = 0.15 and z = 0.08. The
            // pale mix holds at 0.55 out to a distance of 0.02 and is gone by 0.07.
            const float d = glm::length(Vec2(std::fabs(s.p.x) - 0.15f, s.p.z - 0.08f));
            c = Mix(c, shoulder, 0.55f * (1 - Smoothstep(0.02f, 0.07f, d)));
        }
        // The body is just 0.12 wide to a side, so this threshold confines the accent to the outer
        // wings, whose tips reach x = 0.5.
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.34f, 0.5f, std::fabs(s.p.x)) * 0.8f);
        return Rgba(c);
    };
    b.Add(Ellipsoid(Vec3(0, 0, 0.02f), Vec3(0.12f, 0.06f, 0.24f), skin, 12, 14));
    const int wingL = b.AddBone("wing_L", ModelBuilder::Spine(1), Vec3(0.1f, 0, 0.05f));
    const int wingR = b.AddBone("wing_R", ModelBuilder::Spine(1), Vec3(-0.1f, 0, 0.05f));
    Geo wing = Fin(
        [](float u, float v) {
            const Vec3 root(0.09f, 0.0f, 0.2f - u * 0.38f);
            // A fixed point, so all the root positions converge on it and the wing narrows to a
            // tip. Fin still finds the facing of the last row because it adds the normals of both
            // triangles in a quad.
            const Vec3 tip(0.5f, 0.03f, -0.1f);
            Vec3 p = root + (tip - root) * v;
            // The sine is zero at root and tip, so both ends stay put while the middle swells. At
            // half span the front edge moves 0.09 forward, and the next line moves the rear edge
            // 0.04 back.
            p.z += 0.09f * std::sin(v * kPi) * (1 - u);  // bulging leading edge
            p.z -= 0.04f * std::sin(v * kPi) * u;
            p.y += 0.025f * std::sin(v * kPi);
            return p;
        },
        Vec3(0, 1, 0), 0.05f, skin, 8, 8);
    wing.bone = wingL;
    // With no delay the wing bone takes over from the root itself: weight 0 at v = 0, about 0.8 at
    // v = 0.25 and full from 0.35. The flap then bends near the body and carries the outer wing as
    // one piece.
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
        // The fourth argument moves between -0.25 and -0.05 along the body, a little over two
        // waves, so the countershading is not a straight line. The gill test that follows
        // overrides it, with a pattern that repeats every 1/75 of the length.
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
        // ca serves as height, 1 on the back and -1 on the belly, and sa has lost its sign. Every
        // marking below is therefore the same on both flanks. Later tests overwrite earlier ones.
        const float ca = std::cos(s.a), sa = std::fabs(std::sin(s.a));
        Vec3 c = black;
        // White belly sweeping up the flank behind the dorsal.
        const float line = -0.55f + 0.35f * std::exp(-std::pow((s.t - 0.32f) / 0.1f, 2.0f));
        // The limit lies at -0.55 for most of the body and rises to -0.2 at t = 0.32, which makes
        // the flank sweep. By t = 0.42 it is back to about -0.42. Behind t = 0.15 the tail stem
        // stays black all round.
        if (ca < line && s.t > 0.15f) c = white;
        if (s.t > 0.8f && ca < -0.35f) c = white;
        // Eye patch.
        const float dt = (s.t - 0.79f) / 0.07f, da = (ca - 0.15f) / 0.2f;
        // An ellipse in t and height, centred at 0.79 and 0.15 with half sizes 0.07 and 0.2. At t
        // = 0.79 a height of 0.3 gives 0.56 and is white, while 0.4 gives 1.56 and is not.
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
    // Coloured by the normal and not by t, so the flukes are black above and white below.
    b.Add(TailFin(f, [=](const Sample& s) {
        Vec3 c = s.n.y > 0 ? black : white;
        if (st.player) c = Mix(c, st.accent, Smoothstep(0.72f, 1.0f, s.t));
        return Rgba(c);
    }));
    b.Add(BodyFin(f, 0.48f, 0.6f, 0.22f, 0.12f, true, Tri(0.7f), fc));
    // Paddle flippers.
    AddMirrored(b, Fin(
                       [&](float u, float v) {
                           // The root is pulled in to 0.9 of the half width and set low on the
                           // flank, which hides the joint inside the body. u moves it 0.06 back
                           // from front to rear.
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
        // The cosine test limits the mottling to the upper half of the body. A cell is 1/30 long
        // in z and 1/6 radian around, and mixing half way keeps the countershading visible.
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
                           // The tip is an offset from its own root point and not a fixed
                           // position, so the flipper keeps its width out to the end instead of
                           // closing to a point as the manta's wing does.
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
        // The cells are squares in x and z without y, so a spot runs straight down the side like a
        // column. The angle test on the next line stops them before the belly.
        const float h = Hash(std::floor(s.p.x * 18), std::floor(s.p.z * 18));
        if (std::cos(s.a) > -0.1f && h > 0.7f) c = spot;
        if (st.player)
            c = Mix(c, st.accent, Smoothstep(0.6f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.4f);
        return Rgba(c);
    };
    b.Add(Ellipsoid(Vec3(0), Vec3(0.36f, 0.34f, 0.38f), skin, 16, 18));
    // Spines along the body's normals.
    for (int i = 0; i < 48; ++i) {
        // Equal steps in y give equal areas on a sphere, so the spines are evenly spread. The half
        // step keeps the first and last off the poles, at about 0.98 and -0.98.
        const float y = 1 - 2 * (i + 0.5f) / 48;
        const float r = std::sqrt(1 - y * y);
        // Turns about 137.5 degrees from one spine to the next, so neighbours do not line up in
        // columns.
        const float phi = i * 2.39996f;
        const Vec3 n(std::cos(phi) * r, y, std::sin(phi) * r);
        if (n.z > 0.75f) continue;  // keep the face clear
        // The radii are 0.01 smaller than those of the body, so the spine roots start under the
        // skin.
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
    // The mouth is centred just inside the skin and pushes out by a little under 0.02, enough to
    // show as lips.
    b.Add(Ellipsoid(Vec3(0, -0.04f, 0.37f), Vec3(0.05f, 0.03f, 0.025f), Solid(Hex(0xc86a4a)), 5, 8));
}

}  // namespace pe::content::creature_parts
