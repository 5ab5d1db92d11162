/*
 * Builds meshes and skeletons in code, wraps them into animated objects and lays out a whole scene
 * with fog, camera, light and floor. The mesh builders return shared pointers; AddCreature
 * combines a mesh, an optional skeleton and a motion into a root with a "Skin" child;
 * BuildShowcaseWorld then places those roots or gives them a ShowcaseOrbit. From there the two
 * behaviours run by themselves each frame, one moving a root and the other changing a material.
 * The ground effects choice travels through a namespace variable, so it has to be set before the
 * first creature is made.
 */
#include "content/showcase/showcase_scene.h"

#include <cmath>

#include "content/showcase/showcase_ui.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/ground_decal.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace pe::content {

namespace {

constexpr float kPi = 3.14159265359f;

// --- meshes ---------------------------------------------------------------------------

/// Appends `part` to `into`, every vertex following `bone`.
void Merge(Mesh& into, const Mesh& part, const Mat4& placement, uint8_t bone) {
    // The vertex count is taken before anything is appended, so that indices of `part` can be
    // shifted past the existing vertices: with 725 present, index 3 becomes 728. `part` must be a
    // different mesh from `into`, because the loop rereads its size while `into` grows.
    const uint32_t base = static_cast<uint32_t>(into.positions.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, so
    // the placement must be invertible. Index order is copied unchanged, which means a mirroring
    // placement would turn the part inside out.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(Vec3(placement * Vec4(part.positions[i], 1)));
        into.normals.push_back(glm::normalize(nm * part.normals[i]));
        // Missing colours become white and missing uvs zero, which keeps these arrays as long as
        // `positions`.
        into.colors.push_back(part.colors.empty() ? Vec4(1) : part.colors[i]);
        into.uvs.push_back(part.uvs.empty() ? Vec2(0) : part.uvs[i]);
        into.boneIndices.push_back({bone, 0, 0, 0});
        into.boneWeights.push_back(Vec4(1, 0, 0, 0));
    }
    for (uint32_t idx : part.indices) into.indices.push_back(base + idx);
}

// Mesh and skeleton belong together, since the mesh stores indices into this skeleton's bones.
// Both are shared pointers, so one model can serve many creatures.
struct FishModel {
    MeshPtr mesh;
    std::shared_ptr<Skeleton> skeleton;
};

/// A fish along +z (head forward), `length` long, with a spine of `bones` bones,
/// a forked tail fin, a dorsal fin and two eyes. Darker back, pale belly, stripes.
/// `detail` 1 halves the rings and segments (small fish seen from afar).
FishModel MakeFish(float length, const Color& back, const Color& belly, int bones = 6, int detail = 2) {
    FishModel f;
    f.skeleton = std::make_shared<Skeleton>();
    const float head = length * 0.5f, bodyEnd = -length * 0.3f;
    // The spine runs from 70% of the way to the nose back to the tail root. At length 2.4 with 6
    // bones that is 0.84 to -0.72 in steps of 0.312. `bones` must be at least 2, or this divides
    // by zero.
    const float segment = (head * 0.7f - bodyEnd) / (bones - 1);
    for (int i = 0; i < bones; ++i)
        f.skeleton->bones.push_back(
            {"spine" + std::to_string(i), i - 1, Vec3(0, 0, head * 0.7f - segment * i)});
    // Splits a vertex between the two bones around its z, with weights that sum to 1. At length
    // 2.4 with 6 bones, z = 0.45 gives t = 1.25, so bone 1 gets 0.75 and bone 2 gets 0.25. Points
    // ahead of the first bone clamp to bone 0. Points behind the last give t = 5, i = 4 and frac =
    // 1, so bone 5 takes them whole and no index runs past the end.
    auto weightsAt = [&](float z, std::array<uint8_t, 4>& idx, Vec4& w) {
        const float t = std::clamp((head * 0.7f - z) / segment, 0.0f, static_cast<float>(bones - 1));
        const int i = std::min(static_cast<int>(t), bones - 2);
        const float frac = t - i;
        idx = {static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1), 0, 0};
        w = Vec4(1 - frac, frac, 0, 0);
    };

    auto m = std::make_shared<Mesh>();
    m->name = "Fish";
    const int rings = detail >= 2 ? 28 : 10, segments = detail >= 2 ? 24 : 12;
    const float maxRadius = length * 0.16f;
    // Body of revolution, squeezed sideways.
    for (int r = 0; r <= rings; ++r) {
        const float u = static_cast<float>(r) / rings;  // 0 at the nose, 1 at the tail root
        const float z = head - u * (head - bodyEnd);
        // The sine's argument goes from 0.04 to about 2.93, short of pi, so the base of the outer
        // power stays positive. The 0.62 exponent pulls the thickest point forward to about u =
        // 0.36, and the tail root keeps about 29% of the full radius.
        const float profile = std::pow(std::sin(kPi * std::pow(u, 0.62f) * 0.92f + 0.04f), 0.8f);
        const float radius = maxRadius * std::max(profile, 0.06f);
        // The last column repeats the first position so that the uv can reach 1 at the seam, hence
        // segments + 1 vertices per ring.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * s / segments;
            const Vec3 dir(std::cos(a) * 0.62f, std::sin(a), 0);
            m->positions.emplace_back(dir.x * radius, dir.y * radius, z);
            // The normal of an ellipse divides by the axis factor that the position multiplies by.
            // The taper along z is left out, so these normals have no z part.
            m->normals.push_back(glm::normalize(Vec3(std::cos(a) / 0.62f, std::sin(a), 0.0f)));
            const float up = std::sin(a);
            const float stripe = 0.5f + 0.5f * std::sin(u * 26.0f);
            Color c = Color::Lerp(belly, back, glm::smoothstep(-0.35f, 0.45f, up));
            // Stripes are mixed in only above up = -0.2, by at most 35% at the nose and half that
            // at the tail root.
            c = Color::Lerp(c, back * 0.7f, up > -0.2f ? 0.35f * stripe * (1 - u * 0.5f) : 0.0f);
            m->colors.push_back(c.WithAlpha(1).ToVec4());
            m->uvs.emplace_back(static_cast<float>(s) / segments, u);
            std::array<uint8_t, 4> idx;
            Vec4 w;
            weightsAt(z, idx, w);
            m->boneIndices.push_back(idx);
            m->boneWeights.push_back(w);
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // `c` and `d` lie on the next ring. With 24 segments a row holds 25 vertices, so the
            // cell r = 1, s = 0 uses 25, 26, 50 and 51.
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    // Face every body triangle away from the spine axis.
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        // A negative dot product means the face points at the spine, and swapping two indices
        // reverses it. This has to run before the caps, fins and eyes are appended, because "away
        // from the axis" is not the right test for them.
        const Vec3 &a = m->positions[m->indices[i]], &b = m->positions[m->indices[i + 1]],
                   &c = m->positions[m->indices[i + 2]];
        const Vec3 centroid = (a + b + c) / 3.0f;
        if (glm::dot(glm::cross(b - a, c - a), centroid - Vec3(0, 0, centroid.z)) < 0)
            std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    // Caps at the nose and the tail root (close the tube).
    for (int end = 0; end < 2; ++end) {
        const int r = end == 0 ? 0 : rings;
        const float z = head - (r / static_cast<float>(rings)) * (head - bodyEnd);
        const uint32_t centre = static_cast<uint32_t>(m->positions.size());
        m->positions.emplace_back(0, 0, z);
        m->normals.emplace_back(0, 0, end == 0 ? 1.0f : -1.0f);
        m->colors.push_back(m->colors[r * row]);
        m->uvs.emplace_back(0.5f, end);
        std::array<uint8_t, 4> idx;
        Vec4 w;
        weightsAt(z, idx, w);
        m->boneIndices.push_back(idx);
        m->boneWeights.push_back(w);
        for (int s = 0; s < segments; ++s) {
            uint32_t a = r * row + s, b = a + 1;
            const Vec3 n =
                glm::cross(m->positions[a] - m->positions[centre], m->positions[b] - m->positions[centre]);
            // The nose cap must face +z and the tail cap -z. When the cross product disagrees, the
            // edge is taken in the other direction.
            if ((n.z > 0) != (end == 0)) std::swap(a, b);
            m->indices.insert(m->indices.end(), {centre, a, b});
        }
    }
    // Fins: thin double-sided sheets (two faces each).
    auto fin = [&](std::vector<Vec3> outline, const Color& c) {
        // Both sheets store the outline in the same order, the +x one at `base` and the -x one at
        // `base` + n, so adding n to an index finds the same point on the other sheet.
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (int side = 0; side < 2; ++side)
            for (auto& p : outline) {
                m->positions.push_back(p + Vec3(side == 0 ? 0.004f : -0.004f, 0, 0) * length);
                m->normals.emplace_back(side == 0 ? 1.0f : -1.0f, 0, 0);
                m->colors.push_back(c.ToVec4());
                m->uvs.emplace_back(0);
                std::array<uint8_t, 4> idx;
                Vec4 w;
                weightsAt(p.z, idx, w);
                m->boneIndices.push_back(idx);
                m->boneWeights.push_back(w);
            }
        const uint32_t n = static_cast<uint32_t>(outline.size());
        // Triangles fan out from the first outline point, so that point must see the whole
        // outline. The forked tail therefore starts at its root, and its 5 points give 3 triangles
        // per side. The -x sheet reuses each triangle in reverse order.
        for (uint32_t i = 1; i + 1 < n; ++i) {
            // +x face: cross must point to +x.
            uint32_t i0 = base, i1 = base + i, i2 = base + i + 1;
            if (glm::cross(m->positions[i1] - m->positions[i0], m->positions[i2] - m->positions[i0]).x < 0)
                std::swap(i1, i2);
            m->indices.insert(m->indices.end(), {i0, i1, i2});
            m->indices.insert(m->indices.end(), {i0 + n, i2 + n, i1 + n});
        }
    };
    const Color finColor = Color::Lerp(back, Color::white(), 0.15f);
    const float tz = bodyEnd;
    // These points lie close to or behind the last bone, so the tail fin follows the end of the
    // spine almost rigidly.
    fin({Vec3(0, 0, tz + 0.02f * length), Vec3(0, 0.24f * length, tz - 0.2f * length),
         Vec3(0, 0.05f * length, tz - 0.12f * length), Vec3(0, -0.05f * length, tz - 0.12f * length),
         Vec3(0, -0.22f * length, tz - 0.19f * length)},
        finColor);
    fin({Vec3(0, maxRadius * 0.85f, 0.1f * length), Vec3(0, maxRadius * 1.9f, -0.05f * length),
         Vec3(0, maxRadius * 0.8f, -0.2f * length)},
        finColor);
    // Eyes.
    auto eye = detail >= 2 ? MakeSphere(maxRadius * 0.2f, 12, 8, Color(0.05f, 0.05f, 0.08f))
                           : MakeSphere(maxRadius * 0.22f, 6, 4, Color(0.05f, 0.05f, 0.08f));
    // The eyes hang on bone 0 alone, so they move with the head and are not stretched when the
    // spine bends.
    for (float side : {1.0f, -1.0f})
        Merge(*m, *eye,
              glm::translate(Mat4(1), Vec3(side * maxRadius * 0.5f, maxRadius * 0.25f, head * 0.62f)), 0);
    f.mesh = m;
    return f;
}

/// A cell: a slightly lumpy sphere with a darker nucleus tint towards the centre of its face.
MeshPtr MakeCell(float radius, const Color& color) {
    auto m = MakeSphere(radius, 32, 20, color);
    for (size_t i = 0; i < m->positions.size(); ++i) {
        const Vec3 n = m->normals[i];
        // The product of sines stays between -1 and 1, so the radius varies by 3% at most: 0.873
        // to 0.927 for a radius of 0.9.
        const float lump = 1 + 0.03f * std::sin(n.x * 7) * std::sin(n.y * 5 + 1) * std::sin(n.z * 6 + 2);
        m->positions[i] = n * radius * lump;
        // The tint is 0 up to n.z = 0.6, half at 0.8 and full at 1, so only the +z side darkens.
        const float k = glm::smoothstep(0.6f, 1.0f, n.z);
        m->colors[i] = glm::mix(m->colors[i], m->colors[i] * Vec4(0.55f, 0.5f, 0.75f, 1), k);
    }
    // The sphere's own normals keep the lumps soft.
    return m;
}

/// A sea floor with gentle dunes and speckled sand colours.
MeshPtr MakeFloor(float size, int cells) {
    auto m = MakePlane(size, cells, Color(0.76f, 0.68f, 0.5f));
    for (size_t i = 0; i < m->positions.size(); ++i) {
        Vec3& p = m->positions[i];
        p.y =
            0.25f * std::sin(p.x * 0.35f) * std::cos(p.z * 0.27f) + 0.1f * std::sin(p.x * 1.3f + p.z * 0.9f);
        // Position alone decides the speckle, so the pattern is the same on each build. Brightness
        // is scaled by 0.88 to 1 and alpha is kept.
        const float speck = 0.5f + 0.5f * std::sin(p.x * 12.9898f + p.z * 78.233f);
        m->colors[i] *= Vec4(Vec3(0.88f + 0.12f * speck), 1);
    }
    // Has to follow the displacement, since the plane's normals were made for a flat surface and
    // would not shade the dunes.
    m->RecalculateNormals();
    return m;
}

// --- behaviour ------------------------------------------------------------------------

/// Swims around a circle, facing along its path.
class ShowcaseOrbit : public Behaviour<ShowcaseOrbit> {
    PE_COMPONENT(ShowcaseOrbit)
  public:
    Vec3 centre{0};
    float radius = 4;
    float speed = 0.5f;  ///< Radians per second (negative: the other way).
    float phase = 0;
    float height = 1.2f;
    float bob = 0.25f;
    void Update() override {
        // The angle is accumulated instead of derived from the clock, so changing `speed` midway
        // causes no jump. At 0.45 a lap takes about 14 seconds, with three bobs in it.
        phase += speed * Time::deltaTime();
        const Vec3 p = centre + Vec3(std::cos(phase) * radius, height + bob * std::sin(phase * 3),
                                     std::sin(phase) * radius);
        // The derivative of the circle, flipped for negative speeds so that the head still leads.
        // The bob is left out, which keeps the body level.
        const Vec3 tangent = Vec3(-std::sin(phase), 0, std::cos(phase)) * (speed >= 0 ? 1.0f : -1.0f);
        gameObject()->SetPosition(p);
        gameObject()->SetRotation(QuatLookRotation(tangent));
    }
};

/// Pulses a renderer's emission brightness in a triangle wave through HSV.
class ShowcaseGlow : public Behaviour<ShowcaseGlow> {
    PE_COMPONENT(ShowcaseGlow)
  public:
    Color tint = Color(0.3f, 1.0f, 0.7f);
    float minBrightness = 0.05f, maxBrightness = 0.55f, rate = 1.2f;
    void Start() override {
        // Looks on its own object, so this behaviour belongs on the "Skin" child and not on the
        // creature's root. Without a renderer `material_` stays null and Update does nothing.
        if (auto* r = GetComponent<SkinnedMeshRenderer>()) material_ = r->material();
        if (material_) material_->EnableKeyword("_EMISSION");
    }
    void Update() override {
        if (!material_) return;
        t_ += Time::deltaTime() * rate;
        // Gives 0, 0.5, 1 and 0.5 for t_ = 0, 0.5, 1 and 1.5, then repeats. One pulse lasts 2 /
        // rate seconds, about 1.7 at the default. `rate` must not be negative, or the result
        // leaves the 0 to 1 range.
        const float tri = 1 - std::abs(std::fmod(t_, 2.0f) - 1);
        float h, s, v;
        Color::RGBToHSV(tint, h, s, v);
        // Only the hue and saturation of `tint` are used; its own brightness is replaced by the
        // wave.
        material_->SetColor("_EmissionColor",
                            Color::HSVToRGB(h, s, minBrightness + (maxBrightness - minBrightness) * tri));
    }

  private:
    MaterialPtr material_;
    float t_ = 0;
};

// The callers here pass white, as the colours are stored per vertex in the meshes.
MaterialPtr Skin(const Color& c, float gloss) {
    auto m = Material::Create(c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Written by each BuildShowcaseWorld call and read by AddCreature; it keeps its value between
// builds.
bool g_groundEffects = false;

// The root carries the Animator and is what callers place or orbit, while the child carries the
// renderer. The child's name matters, because the cell's glow is attached by looking up "Skin".
// `skeleton` may be null, as it is for the cell and the capsule.
Object* AddCreature(const std::string& name, MeshPtr mesh, std::shared_ptr<const Skeleton> skeleton,
                    MaterialPtr material, const CreatureMotion& motion, bool run) {
    Object* root = Object::Create(name);
    Object* skin = Object::Create("Skin", root);
    auto* r = skin->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = std::move(mesh);
    r->skeleton = std::move(skeleton);
    r->SetSharedMaterial(std::move(material));
    auto* a = root->AddComponent<Animator>(BuildCreatureAnimator(motion));
    a->SetBool("IsRun", run);
    if (g_groundEffects) {
        // A soft shadow on the floor under each creature, as in the game.
        auto* shadow = root->AddComponent<GroundDecal>();
        shadow->radius = 0.8f;
        shadow->groundY = 0;
    }
    return root;
}

}  // namespace

void BuildShowcaseWorld(int swimmers, bool groundEffects) {
    g_groundEffects = groundEffects;
    Engine& engine = Engine::Get();
    RenderSettings& rs = engine.render().settings;
    rs.ambientLight = Color(0.30f, 0.40f, 0.52f);
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogColor = Color(0.10f, 0.28f, 0.42f);
    // The camera stands about 11.9 units from the point it looks at, so the middle of the scene
    // stays just short of the fog.
    rs.fogStartDistance = 12;
    rs.fogEndDistance = 48;
    rs.backdrop = groundEffects;
    rs.skyColor = Color(0.28f, 0.56f, 0.68f);
    rs.groundColor = Color(0.03f, 0.12f, 0.22f);
    rs.rimColor = Color(0.2f, 0.35f, 0.42f);

    Object* camObj = Object::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->SetPosition(Vec3(0, 5.5f, -11));
    // Needs the position set above, since the viewing direction is worked out from it.
    camObj->LookAt(Vec3(0, 1.0f, 0));
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 45;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 200;
    // Matching the fog colour lets fully fogged geometry fade into the background without an edge.
    cam->backgroundColor = rs.fogColor;

    Object* sun = Object::Create("Directional Light");
    sun->SetRotation(QuatLookRotation(Vec3(0.45f, -1.0f, 0.55f)));
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.95f, 0.85f);
    light->intensity = 1.05f;

    Object* floor = Object::Create("Floor");
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->mesh = MakeFloor(80, 48);
    fr->SetSharedMaterial(Skin(Color::white(), 0.05f));

    // The swimming fish.
    CreatureMotion fishMotion;
    fishMotion.swimAngle = 22;
    FishModel fish = MakeFish(2.4f, Color(0.95f, 0.45f, 0.12f), Color(1.0f, 0.92f, 0.8f));
    Object* f = AddCreature("Fish", fish.mesh, fish.skeleton, Skin(Color::white(), 0.6f), fishMotion, true);
    auto* orbit = f->AddComponent<ShowcaseOrbit>();
    // Wide enough to circle the cell and the capsule, which stand about 2.9 and 3.0 units from the
    // centre; the extra swimmers start further out at 5.5.
    orbit->radius = 3.6f;
    orbit->speed = 0.45f;

    // The glowing cell, pulsing.
    CreatureMotion cellMotion;
    cellMotion.cell = true;
    cellMotion.pulseAmount = 0.08f;
    Object* cell = AddCreature("Cell", MakeCell(0.9f, Color(0.35f, 0.85f, 0.6f)), nullptr,
                               Skin(Color::white(), 0.8f), cellMotion, false);
    cell->SetPosition(Vec3(-2.6f, 1.1f, 1.2f));
    cell->FindChild("Skin")->AddComponent<ShowcaseGlow>();

    // An idling capsule creature.
    auto capsuleMesh = MakeCapsule(0.45f, 1.2f, 24, 8, Color(0.45f, 0.5f, 0.95f));
    Object* capsule =
        AddCreature("Capsule", capsuleMesh, nullptr, Skin(Color::white(), 0.4f), CreatureMotion{}, false);
    capsule->SetPosition(Vec3(2.6f, 0.8f, 1.5f));
    capsule->SetRotation(QuatAngleAxis(-35, Vec3(0, 1, 0)));

    // A glossy pearl, still.
    Object* pearl = Object::Create("Pearl");
    pearl->SetPosition(Vec3(0, 0.55f, 0.5f));
    auto* pr = pearl->AddComponent<MeshRenderer>();
    pr->mesh = MakeSphere(0.5f, 40, 28, Color(0.95f, 0.93f, 0.98f));
    pr->SetSharedMaterial(Skin(Color::white(), 0.95f));

    // Extra swimmers share one fish model per colour.
    const Color palette[][2] = {{Color(0.2f, 0.6f, 0.95f), Color(0.9f, 0.95f, 1.0f)},
                                {Color(0.95f, 0.8f, 0.2f), Color(1.0f, 0.97f, 0.85f)},
                                {Color(0.85f, 0.25f, 0.4f), Color(1.0f, 0.85f, 0.88f)},
                                {Color(0.3f, 0.75f, 0.35f), Color(0.92f, 1.0f, 0.9f)}};
    std::vector<FishModel> models;
    // Each model is built once and swimmers copy only its pointers. Fewer bones and the low detail
    // keep large crowds cheap.
    for (auto& p : palette) models.push_back(MakeFish(0.9f, p[0], p[1], 5, 1));
    auto sharedSkin = Skin(Color::white(), 0.5f);
    for (int i = 0; i < swimmers; ++i) {
        const FishModel& model = models[i % models.size()];
        CreatureMotion m;
        m.swimPeriod = 0.6f + 0.05f * (i % 7);
        Object* s = AddCreature("Swimmer", model.mesh, model.skeleton, sharedSkin, m, true);
        auto* o = s->AddComponent<ShowcaseOrbit>();
        // Nine lanes from 5.5 to 12.7. With the alternating directions, five speed steps and six
        // heights below, a combination repeats only after 90 swimmers.
        o->radius = 5.5f + 0.9f * static_cast<float>(i % 9);
        o->speed = (i % 2 ? 0.35f : -0.3f) * (1 + 0.1f * (i % 5));
        // Successive swimmers start 7 / swimmers of a turn apart, so with 100 of them each is 25.2
        // degrees on from the previous one.
        o->phase = 2 * kPi * static_cast<float>(i) / static_cast<float>(std::max(1, swimmers)) * 7.0f;
        o->height = 1.0f + 0.45f * static_cast<float>(i % 6);
    }
}

void RegisterShowcaseScene(pe::Engine& engine) {
    // The lambda captures nothing and runs when the scene is built, using the defaults: no extra
    // swimmers and no ground effects.
    engine.RegisterScene("Showcase", [] {
        BuildShowcaseWorld();
        BuildShowcaseInterface();
    });
}

}  // namespace pe::content
