// The creatures of the first map: the pellet and the cells up to the sea scorpion.
#include <algorithm>
#include <cmath>

#include "content/models/creature_parts.h"

namespace pe::content::creature_parts {

// Assembles the pellet and the cell creatures from simple solids, tubes and fins. Each builder
// adds its parts to the caller's ModelBuilder in model space, front towards +z, and leaves the
// final Build to the caller. Six of the cells start from CellCore, a rippled membrane body, while
// others lathe their own outline; Nucleus adds a speckled blob to most. Colours come from
// functions evaluated on surface samples, and the Style decides where the player's look differs. A
// limb that moves by itself needs its bone added first, then that index set on its Geo before the
// Geo is added.
void BuildPellet(ModelBuilder& b, const Style& st) {
    // A glowing bead painted as two swirling halves, ringed by small sparks.
    const Vec3 lightHalf = Hex(0xfff3b0), deepHalf = Hex(0x2fb7a4);
    b.Add(Ellipsoid(
        Vec3(0), Vec3(0.32f, 0.3f, 0.32f),
        [=](const Sample& s) {
            // The pattern depends on x and z alone, so it looks the same from above and from
            // below.
            const Vec2 q(s.p.x, s.p.z);
            // Adding 7 radians per unit of distance bends the border between the halves into a
            // spiral: at the bead's edge, 0.32 out, it has turned by 2.24 radians, about 128
            // degrees. The sign of the sine then picks the half.
            const float ang = std::atan2(q.y, q.x) + glm::length(q) * 7.0f;
            float side = std::sin(ang);
            const Vec2 dotA(0.09f, 0.0f), dotB(-0.09f, 0.0f);
            Vec3 c = side > 0 ? lightHalf : deepHalf;
            // The two dots are tested after the halves so that they override them, each in the
            // opposite colour.
            if (glm::length(q - dotA) < 0.045f) c = deepHalf;
            if (glm::length(q - dotB) < 0.045f) c = lightHalf;
            // Is 0 where the surface faces straight up or down and 1 at the outline seen from
            // above; a normal with y = 0.5 gives 0.25.
            const float rim = std::pow(1 - std::fabs(s.n.y), 2.0f);
            return Rgba(Mix(c, Vec3(1.0f, 1.0f, 0.85f), rim * 0.55f));
        },
        14, 18));
    // Eight sparks, 45 degrees apart. Their inner edge lies at 0.42 - 0.05 = 0.37, clear of the
    // bead's 0.32.
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * i / 8;
        const Vec3 p(std::cos(a) * 0.42f, 0.0f, std::sin(a) * 0.42f);
        b.Add(Ellipsoid(p, Vec3(0.05f), Solid(Hex(0xfff8d0)), 5, 6));
    }
}

namespace {

// Builds the body around centre c with half extents r. The length comes from zBack and zFront,
// while the x and y extents scale the Round profile.
void CellCore(ModelBuilder& b, const Style& st, const Vec3& c, const Vec3& r, Vec3 core, Vec3 rim,
              float lobes = 0.05f, int lobeCount = 5) {
    LatheDesc l;
    l.zBack = c.z - r.z;
    l.zFront = c.z + r.z;
    l.radius = Round();
    l.sx = r.x;
    l.sy = r.y;
    // Ripples the radius along the length by up to the share given in lobes: 0.06 keeps the factor
    // between 0.94 and 1.06. With a whole lobeCount the sine is 0 at both ends, so the tips stay
    // closed as the profile leaves them. The second factor fades the ripple out where sin(a) is 0.
    l.shape = [=](float t, float a) {
        return 1.0f + lobes * std::sin(t * kPi * lobeCount) * std::fabs(std::sin(a));
    };
    l.rings = 20;
    l.segments = 22;
    Geo g = Lathe(l, Membrane(st, core, rim));
    // Only x and y are moved: c.z is already in zBack and zFront, and adding it here would shift
    // the body twice.
    g.Transform(glm::translate(Mat4(1), Vec3(c.x, c.y, 0)));
    b.Add(g);
}

void Nucleus(ModelBuilder& b, const Vec3& c, float r, Vec3 color) {
    b.Add(Ellipsoid(
        c, Vec3(r, r * 0.75f, r),
        [=](const Sample& s) {
            // Rounding down on a grid of 1/60 unit gives all points of one grid square the same
            // hash, so the specks are small patches rather than noise at each point.
            const float speck = Hash(std::floor(s.p.x * 60), std::floor(s.p.z * 60));
            // The max keeps the added light at 0 on the underside, so faces turned down are not
            // darkened by it.
            return Rgba(color * (0.85f + 0.3f * speck) + Vec3(0.1f) * std::max(0.0f, s.n.y));
        },
        8, 12));
}

}  // namespace

void BuildCellOne(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0), Vec3(0.42f, 0.26f, 0.46f), Hex(0x48b878), Hex(0xc8f7d4), 0.06f, 5);
    // Its top reaches 0.19 + 0.15 * 0.75 = 0.30, above the core's 0.26, so it bulges out of the
    // back.
    Nucleus(b, Vec3(0.06f, 0.19f, -0.08f), 0.15f, Hex(0x7a4fb5));
    b.Add(Ellipsoid(Vec3(-0.16f, 0.16f, -0.02f), Vec3(0.05f), Solid(Hex(0x9be8b2)), 5, 6));
    b.Add(Ellipsoid(Vec3(0.16f, 0.15f, -0.24f), Vec3(0.04f), Solid(Hex(0x9be8b2)), 5, 6));
    // The ring is 0.02 wider than the core's half extents of 0.42 and 0.46, which puts the hairs
    // at the outline.
    b.Add(CiliaRing(Vec3(0, 0, 0), 0.44f, 0.48f, 26, 0.1f, 0.2f, Solid(Hex(0xb2f0c2))));
    AddEyes(b, Vec3(0.12f, 0.17f, 0.36f), Vec3(0.3f, 0.5f, 1), 0.06f, st);
}

void BuildSpiderCell(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0, 0.04f, 0), Vec3(0.3f, 0.24f, 0.32f), Hex(0xb2437a), Hex(0xf4a9cf), 0.03f, 3);
    Nucleus(b, Vec3(0, 0.22f, -0.06f), 0.12f, Hex(0x5a1d4a));
    // One bone for each side, so the four legs of a side swing together. Both must exist before
    // the loop assigns their indices.
    const int legL = b.AddBone("legs_L", ModelBuilder::Spine(1), Vec3(0.28f, 0.04f, 0));
    const int legR = b.AddBone("legs_R", ModelBuilder::Spine(1), Vec3(-0.28f, 0.04f, 0));
    const Vec3 legColor = Hex(0x8e2a5e);
    for (int i = 0; i < 4; ++i) {
        const float z = 0.18f - i * 0.12f;
        // Runs 0.25, 0.08, -0.09, -0.26 from the front leg to the rear one, so the front legs
        // reach forward and the last ones back.
        const float splay = 0.25f - i * 0.17f;
        const Vec3 base(0.25f, 0.05f, z);
        const Vec3 knee = base + Vec3(0.18f, 0.16f, splay * 0.6f);
        // The foot ends at y = 0.05 + 0.16 - 0.24 = -0.03, below the hip, with the knee as the
        // highest point.
        const Vec3 foot = knee + Vec3(0.15f, -0.24f, splay * 0.8f);
        std::vector<Vec3> pts;
        std::vector<float> rad;
        for (int k = 0; k <= 6; ++k) {
            const float t = k / 6.0f;
            // The first half of t runs from base to knee, the second from knee to foot. With 7
            // points, k = 3 falls exactly on the knee, so the bend is not cut off; an odd number
            // of steps would miss it.
            const Vec3 p = t < 0.5f ? Mix(base, knee, t * 2) : Mix(knee, foot, t * 2 - 1);
            pts.push_back(p);
            rad.push_back(0.028f * (1 - 0.6f * t));
        }
        Geo leg = Tube(pts, rad, FinColor(st, legColor, Hex(0xe36aa8), 0.5f), 6);
        leg.bone = legL;
        leg.boneBlendStart = 0.1f;
        b.Add(leg);
        Geo mirrored = leg.MirroredX();
        // The copy lies on the -x side and must follow the right bone, not the one set for the
        // original.
        mirrored.bone = legR;
        b.Add(mirrored);
    }
    AddEyes(b, Vec3(0.1f, 0.2f, 0.24f), Vec3(0.25f, 0.6f, 1), 0.06f, st, Hex(0x300010));
}

void BuildThreeEyed(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0), Vec3(0.4f, 0.27f, 0.46f), Hex(0x3a78c8), Hex(0xb6dcff), 0.04f, 4);
    Nucleus(b, Vec3(0, 0.18f, -0.18f), 0.13f, Hex(0x1c3f7a));
    // The eyes are placed by hand here instead of through AddEyes, so the player's iris has to be
    // chosen here as well.
    const Vec3 iris = st.player ? Hex(0x0b4a6e) : Hex(0x6a1010);
    const Vec3 spots[3] = {Vec3(0, 0.26f, 0.22f), Vec3(0.17f, 0.22f, 0.06f), Vec3(-0.17f, 0.22f, 0.06f)};
    for (const Vec3& p : spots) {
        b.Add(Tube({p - Vec3(0, 0.12f, 0), p - Vec3(0, 0.04f, 0)}, {0.05f, 0.045f}, Solid(Hex(0x6aa6e8)), 8));
        // The direction takes its x from the position, so the side eyes look outwards and the
        // middle one, at x = 0, straight ahead and up.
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
        // The lobes peak at t = 0.3 (radius 0.36) and t = 0.76 (radius 0.26). They cross near t =
        // 0.58 at about 0.09, which is the waist.
        const float front = std::exp(-std::pow((t - 0.76f) / 0.17f, 2.0f)) * 0.26f;
        // A half circle over t that is 0 at both ends. The max keeps rounding errors from giving
        // the root a negative value.
        const float ends = std::sqrt(std::max(0.0f, 1 - (2 * t - 1) * (2 * t - 1)));
        // Taking the larger lobe keeps the waist narrow, where a sum would nearly double it. The
        // factor 3 with the cap limits the closing to the tips, roughly t below 0.03 and above
        // 0.97; without it the ends would stay open, with radius 0.075 at the back.
        return std::max(back, front) * std::min(1.0f, ends * 3.0f);
    };
    l.sx = 1.0f;
    l.sy = 0.8f;
    l.rings = 28;
    l.segments = 20;
    b.Add(Lathe(l, Membrane(st, Hex(0xe39a2c), Hex(0xffe1a0))));
    // z = -0.2 is t = 0.3, the middle of the big back lobe.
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
        // The membrane colour comes first and the blush is mixed over it. Testing the absolute x
        // against 0.26 puts one spot on each cheek, from 0.20 to 0.32.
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
        // Gives z = 0.2, 0 and -0.2; with the mirrored copies that makes six feet, sunk partly
        // into the body's side.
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
    // The cell reaches back to z = 0.12 - 0.34 = -0.22, and the fish runs from -0.32 to 0.05. The
    // overlap hides the fish's front end inside the cell; keep it when changing either length.
    f.d.zBack = -0.32f;
    f.d.zFront = 0.05f;
    f.d.radius = 0.16f;
    // Peaks at 0.95, so the body is thickest where it is buried in the cell and thins towards the
    // tail.
    f.d.profile = Swell(0.95f, 0.2f, 1.0f, 1.0f);
    f.d.sx = 0.6f;
    f.d.sy = 1.0f;
    f.d.body = [=](const Sample& s) {
        // The product of the two sines makes a checkered scale pattern, remapped to 0..1. The
        // whole number 6 lets it repeat around the body without a jump.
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
    // Lowers the foot so that the shell's first turn, whose centre line starts at y = 0, rests on
    // its back.
    foot.Transform(glm::translate(Mat4(1), Vec3(0, -0.05f, 0)));
    b.Add(foot);
    // Spiral shell: a tube winding inward in the vertical plane above the foot.
    std::vector<Vec3> pts;
    std::vector<float> rad;
    const int n = 34;
    const Vec3 centre(0, 0.2f, -0.08f);
    for (int i = 0; i < n; ++i) {
        // Turns through 3.4 pi, or 1.7 turns. Dividing by n - 1 makes the last point reach the
        // full angle, so n must be at least 2.
        const float th = 3.4f * kPi * i / (n - 1);
        // The winding radius shrinks from 0.2 to about 0.03 along the way.
        const float R = 0.2f * std::exp(-0.17f * th);
        // Starts at the bottom of the spiral, since cos(0) = 1. The small x term shifts the coil
        // sideways by 0.13 in all, so that the turns do not lie in one flat plane.
        pts.push_back(centre + Vec3(0.012f * th, -R * std::cos(th), R * std::sin(th) * 1.05f));
        // The tube's thickness follows the winding radius, from 0.124 down to about 0.02; the
        // floor of 0.01 matters only if the spiral is made longer or tighter.
        rad.push_back(std::max(0.01f, R * 0.62f));
    }
    b.Add(Tube(
        pts, rad,
        [=](const Sample& s) {
            // Gives about 8 bands along the tube. For the player, the accent is then mixed in near
            // the outline, by at most 30%.
            const float band = 0.5f + 0.5f * std::sin(s.t * 50);
            Vec3 c = Mix(Hex(0xa0521e), Hex(0xe8a25a), band);
            if (st.player)
                c = Mix(c, st.accent, Smoothstep(0.55f, 1.0f, std::pow(1 - std::fabs(s.n.y), 2.0f)) * 0.3f);
            return Rgba(c);
        },
        14));
    // Eye stalks.
    for (float sx : {1.0f, -1.0f}) {
        // sx flips the side, so stalk and eye share one set of numbers and stay joined.
        b.Add(Tube(
            {Vec3(0.05f * sx, 0.0f, 0.36f), Vec3(0.09f * sx, 0.12f, 0.42f), Vec3(0.11f * sx, 0.2f, 0.44f)},
            {0.02f, 0.016f, 0.014f}, Solid(Hex(0xc8df70)), 6));
        b.Add(Eye(Vec3(0.11f * sx, 0.22f, 0.45f), Vec3(0.3f * sx, 0.3f, 1), 0.04f,
                  st.player ? Hex(0x0b4a6e) : Vec3(0.05f)));
    }
}

void BuildShrimpCell(ModelBuilder& b, const Style& st) {
    CellCore(b, st, Vec3(0, 0.02f, 0.1f), Vec3(0.27f, 0.22f, 0.3f), Hex(0xe8785a), Hex(0xffd0b8), 0.02f, 3);
    Nucleus(b, Vec3(0, 0.19f, 0.05f), 0.1f, Hex(0x9a3020));
    // Starts at z = -0.2, where the core ends (0.1 - 0.3), so the segments continue the body
    // without a gap.
    CrustaceanBody(b, st, 4, -0.2f, -0.38f, 0.15f, 0.12f, Hex(0xe06040), Hex(0xffc0a0), 0.05f);
    // Widens from 0.06 at the root to 0.28 at the back edge, as a tail fan.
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
    // The tail runs from -0.5 to 0.1 while the core begins at -0.12, so its thick front end is
    // hidden inside the core.
    f.d.zBack = -0.5f;
    f.d.zFront = 0.1f;
    f.d.radius = 0.12f;
    f.d.profile = Swell(0.9f, 0.05f, 1.3f, 1.0f);
    f.d.sx = 0.6f;
    f.d.body = [=](const Sample& s) { return Rgba(Counter(s, Hex(0x5040b0), Hex(0xb8b0f0))); };
    b.Add(FishBody(f));
    // Tall tail fin along the whole tail, top and bottom.
    const ColorFn fc = FinColor(st, Hex(0x9a8cf0), Hex(0xe8e4ff), 0.4f);
    // There is no TailFin here: two long fins form the tail's outline. This one reaches t = 0.75,
    // or z = -0.05, just inside the core; the lower one ends at z = -0.14, just behind it.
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
        // Six plates, 0.075 apart and 0.1 long, so neighbours overlap by 0.025 and the abdomen
        // shows no gaps. The half width falls from 0.17 to 0.085.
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
        // The tail leaves its root at y = 0.02, rises to about 0.18 halfway and comes down to
        // about 0.045 at the tip, which forms the curl.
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
    // Takes the tail's last point as its base, so it follows changes to the curve above, and
    // shares the tail's bone so that it stays on the tip.
    Geo sting = Cone(pts.back(), Vec3(0, -0.4f, 1), 0.09f, 0.025f, Solid(Hex(0x2a1208)));
    sting.bone = tail;
    sting.boneBlendStart = -1.0f;
    b.Add(sting);
    // Claws.
    const int clawL = b.AddBone("claw_L", ModelBuilder::Spine(0), Vec3(0.1f, 0, 0.38f));
    const int clawR = b.AddBone("claw_R", ModelBuilder::Spine(0), Vec3(-0.1f, 0, 0.38f));
    Geo arm = Tube({Vec3(0.1f, 0, 0.36f), Vec3(0.2f, 0.03f, 0.44f), Vec3(0.18f, 0.03f, 0.52f)},
                   {0.025f, 0.022f, 0.03f}, Solid(shell), 6);
    // The hand and both pincers are merged into the arm before its bone is set, so the whole claw
    // moves as one piece and a single mirrored copy makes the other side.
    arm.Append(Ellipsoid(Vec3(0.18f, 0.03f, 0.56f), Vec3(0.045f, 0.03f, 0.06f), Solid(light), 6, 8));
    arm.Append(Cone(Vec3(0.2f, 0.03f, 0.6f), Vec3(0.1f, 0, 1), 0.08f, 0.022f, Solid(shell)));
    arm.Append(Cone(Vec3(0.15f, 0.03f, 0.6f), Vec3(-0.25f, 0, 1), 0.07f, 0.018f, Solid(shell)));
    arm.bone = clawL;
    arm.boneBlendStart = -1.0f;
    b.Add(arm);
    Geo armR = arm.MirroredX();
    // The copy needs the right claw's bone, or both claws would move together.
    armR.bone = clawR;
    b.Add(armR);
    // Walking legs and swimming paddles.
    for (int i = 0; i < 3; ++i) {
        // Three pairs of legs at z = 0.3, 0.23 and 0.16, rooted at x = 0.14, inside the shell's
        // half width of 0.17.
        const float z = 0.3f - i * 0.07f;
        AddMirrored(
            b, Tube({Vec3(0.14f, -0.01f, z), Vec3(0.24f, 0.02f, z - 0.02f), Vec3(0.3f, -0.05f, z - 0.05f)},
                    {0.016f, 0.013f, 0.008f}, Solid(shell), 5));
    }
    AddMirrored(b, QuadFin(Vec3(0.15f, 0, 0.14f), Vec3(0.15f, 0, 0.08f), Vec3(0.32f, 0, 0.06f),
                           Vec3(0.3f, 0, -0.02f), Vec3(0, 1, 0), 0.012f, FinColor(st, shell, light)));
    // The head is flat, so the eyes sit near its top at 0.06 and look mainly upwards.
    AddEyes(b, Vec3(0.08f, 0.055f, 0.36f), Vec3(0.3f, 1, 0.4f), 0.03f, st);
}

}  // namespace pe::content::creature_parts
