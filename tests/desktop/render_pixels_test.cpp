// Pixels from the desktop renderer in a hidden window (skipped without a display;
// CI runs the tests under xvfb-run).
#include <gtest/gtest.h>

#include "desktop/gl_frame.h"
#include "desktop/gl_shader.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/ground_decal.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

using namespace pe;
using pe::desktop::kBackdropRows;
using pe::desktop::OffscreenView;

namespace {

class RenderPixelsTest : public ::testing::Test {
  protected:
    // One hidden window for the suite: making a context is the slow part.
    static void SetUpTestSuite() { shared = OffscreenView::Create(64, 64, &why).release(); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        if (!shared) GTEST_SKIP() << "no display: " << why;
        view = shared;
        Object* camObj = Object::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->SetPosition(Vec3(0, 0, -5));
        camera = camObj->AddComponent<Camera>();
        camera->fieldOfView = 40;
        camera->backgroundColor = Color(0, 0, 0);
        engine.render().settings.ambientLight = Color(0.1f, 0.1f, 0.1f);
    }
    MeshRenderer* Add(const std::string& name, MeshPtr mesh, MaterialPtr material, const Vec3& at) {
        Object* o = Object::Create(name);
        o->SetPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    static float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
    /// A linear fog from `start` to `end` into a gradient backdrop: blue at the
    /// horizon, dark blue above, brown below.
    RenderSettings& FogIntoTheBackdrop(float start, float end) {
        RenderSettings& s = engine.render().settings;
        s.fog = true;
        s.fogStartDistance = start;
        s.fogEndDistance = end;
        s.backdrop = true;
        s.fogColor = Color(0.2f, 0.5f, 0.8f);
        s.skyColor = Color(0.0f, 0.1f, 0.3f);
        s.groundColor = Color(0.3f, 0.2f, 0.1f);
        return s;
    }

    static inline OffscreenView* shared = nullptr;
    static inline std::string why;
    Engine engine;
    OffscreenView* view = nullptr;
    Camera* camera = nullptr;
};

MaterialPtr Transparent(const Color& c) {
    auto m = Material::Create(c, "Unlit");
    m->SetFloat("_SrcBlend", static_cast<float>(BlendMode::SrcAlpha));
    m->SetFloat("_DstBlend", static_cast<float>(BlendMode::OneMinusSrcAlpha));
    m->SetFloat("_ZWrite", 0);
    m->SetRenderQueue(RenderQueue::Transparent);
    return m;
}

void ExpectColor(const Color& got, const Color& want, float tol = 0.03f) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
}

}  // namespace

TEST_F(RenderPixelsTest, LitSphereIsBrighterOnItsLitSide) {
    Object* sun = Object::Create("Sun");
    sun->SetRotation(QuatLookRotation(Vec3(1, 0, 0.3f)));  // travels towards +x: lights the left (-x) side
    sun->AddComponent<Light>()->color = Color::white();
    Add("Ball", MakeSphere(1.0f, 32, 24), Material::Create(Color(0.8f, 0.8f, 0.8f)), Vec3(0));
    view->Render(engine);

    const Color left = view->Pixel(22, 32), right = view->Pixel(42, 32), corner = view->Pixel(1, 1);
    EXPECT_GT(Luma(left), Luma(right) + 0.25f);
    EXPECT_GT(Luma(right), 0.02f);  // the ambient side is dim, not black
    ExpectColor(corner, Color(0, 0, 0));
    // Screen left is world -x: the sphere's left rim is lit the most along the row.
    EXPECT_GT(Luma(view->Pixel(24, 32)), Luma(view->Pixel(32, 32)));
}

TEST_F(RenderPixelsTest, TransparentMeshesBlendBackToFrontOverOpaqueOnes) {
    Add("Wall", MakeQuad(4), Material::Create(Color(1, 0, 0), "Unlit"), Vec3(0, 0, 2));
    // Registered nearest first: drawing in that order would put green on top.
    Add("Near", MakeQuad(1), Transparent(Color(0, 0, 1, 0.5f)), Vec3(0, 0, 1));
    Add("Far", MakeQuad(1), Transparent(Color(0, 1, 0, 0.5f)), Vec3(0, 0, 1.5f));
    view->Render(engine);
    ExpectColor(view->Pixel(32, 32), Color(0.25f, 0.25f, 0.5f));
    ExpectColor(view->Pixel(12, 32), Color(1, 0, 0));  // only the wall there
}

TEST_F(RenderPixelsTest, EmissionFogAndOneFrameDraws) {
    auto glow = Material::Create(Color(0, 0, 0), "Unlit");
    glow->SetColor("_EmissionColor", Color(0, 0.5f, 0));
    auto* r = Add("Glow", MakeQuad(4), glow, Vec3(0, 0, 2));
    view->Render(engine);
    ExpectColor(view->Pixel(32, 32), Color(0, 0, 0));  // emission is off until its keyword is on
    glow->EnableKeyword("_EMISSION");
    view->Render(engine);
    ExpectColor(view->Pixel(32, 32), Color(0, 0.5f, 0));

    engine.render().settings.fog = true;
    engine.render().settings.fogColor = Color(1, 1, 1);
    engine.render().settings.fogStartDistance = 0;
    engine.render().settings.fogEndDistance = 14;  // the quad is 7 away: half fog
    view->Render(engine);
    ExpectColor(view->Pixel(32, 32), Color(0.5f, 0.75f, 0.5f));
    engine.render().settings.fog = false;

    r->SetEnabled(false);
    engine.render().DrawMesh(MakeQuad(4), glm::translate(Mat4(1), Vec3(0, 0, 2)),
                             Material::Create(Color(1, 1, 0), "Unlit"));
    view->Render(engine);
    ExpectColor(view->Pixel(32, 32), Color(1, 1, 0));
    engine.Frame(0.02);  // a new frame drops it
    view->Render(engine);
    ExpectColor(view->Pixel(32, 32), Color(0, 0, 0));
}

namespace {

/// A capsule along y bent by a chain of four bones, with vertices blending one,
/// two or four of them (each blend count draws with its own program).
SkinnedMeshRenderer* AddBentCapsule(int influences, const Vec3& at) {
    auto mesh = MakeCapsule(0.35f, 1.8f, 24, 8, Color(0.9f, 0.6f, 0.3f));
    auto skeleton = std::make_shared<Skeleton>();
    for (int i = 0; i < 4; ++i)
        skeleton->bones.push_back({"b" + std::to_string(i), i - 1, Vec3(0, -0.6f + 0.4f * i, 0)});
    for (const Vec3& p : mesh->positions) {
        const float t = std::clamp((p.y + 0.6f) / 0.4f, 0.0f, 2.999f);
        const auto i = static_cast<uint8_t>(t);
        const float f = t - i;
        if (influences == 1) {
            mesh->boneIndices.push_back({i, 0, 0, 0});
            mesh->boneWeights.emplace_back(1, 0, 0, 0);
        } else if (influences == 2) {
            mesh->boneIndices.push_back({i, static_cast<uint8_t>(i + 1), 0, 0});
            mesh->boneWeights.emplace_back(1 - f, f, 0, 0);  // a sum of one is not required: 2 * (..) below
            mesh->boneWeights.back() *= 2.0f;
        } else {
            mesh->boneIndices.push_back({i, static_cast<uint8_t>(i + 1), 3, 0});
            mesh->boneWeights.emplace_back(0.8f * (1 - f), 0.8f * f, 0.1f, 0.1f);
        }
    }
    Object* o = Object::Create("Bent");
    o->SetPosition(at);
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = mesh;
    r->skeleton = skeleton;
    r->SetSharedMaterial(Material::Create(Color::white()));
    Pose& pose = r->pose();
    pose.rotations[1] = QuatAngleAxis(35, Vec3(0, 0, 1));
    pose.rotations[2] = QuatAngleAxis(30, Vec3(1, 0, 1));
    pose.offsets[3] = Vec3(0.05f, 0, 0);
    pose.rootOffset = Vec3(0.1f, -0.1f, 0);
    pose.rootScale = Vec3(1.25f, 0.9f, 1.1f);
    return r;
}

}  // namespace

TEST_F(RenderPixelsTest, SkinningInTheVertexStageMatchesTheCpuSkinning) {
    Object* sun = Object::Create("Sun");
    sun->SetRotation(QuatLookRotation(Vec3(0.6f, -0.5f, 0.6f)));
    sun->AddComponent<Light>()->color = Color::white();
    engine.render().settings.fog = true;
    engine.render().settings.fogStartDistance = 2;
    engine.render().settings.fogEndDistance = 12;
    auto& scene = view->pipeline().scene();
    for (int influences : {1, 2, 4}) {
        SCOPED_TRACE("bones per vertex " + std::to_string(influences));
        SkinnedMeshRenderer* r = AddBentCapsule(influences, Vec3(0));
        scene.SetGpuSkinning(true);
        view->Render(engine);
        EXPECT_EQ(scene.stats().gpuSkinned, 1);
        const std::vector<uint8_t> gpu = view->pixels();
        scene.SetGpuSkinning(false);
        view->Render(engine);
        EXPECT_EQ(scene.stats().gpuSkinned, 0);
        const std::vector<uint8_t> cpu = view->pixels();
        r->SetPose(Pose{});  // the bind pose, to show the bend matters
        view->Render(engine);
        const std::vector<uint8_t> straight = view->pixels();
        ASSERT_EQ(gpu.size(), cpu.size());
        int differ = 0, bent = 0;
        for (size_t i = 0; i < gpu.size(); i += 4) {
            int d = 0, b = 0;
            for (int c = 0; c < 3; ++c) {
                d = std::max(d, std::abs(gpu[i + c] - cpu[i + c]));
                b = std::max(b, std::abs(straight[i + c] - cpu[i + c]));
            }
            differ += d > 12;
            bent += b > 12;
        }
        EXPECT_LE(differ, 8) << "pixels that differ between the two skinnings";
        EXPECT_GT(bent, 200) << "pixels the bend moves";
        r->SetEnabled(false);
    }
    scene.SetGpuSkinning(true);
    engine.render().settings.fog = false;
}

TEST_F(RenderPixelsTest, SkinnedRenderersWithoutBonesOrWithTooManyDrawOnTheCpuPath) {
    auto& scene = view->pipeline().scene();
    // No skeleton: the pose's root offset and scale move the whole mesh.
    Object* o = Object::Create("Blob");
    auto* blob = o->AddComponent<SkinnedMeshRenderer>();
    blob->sharedMesh = MakeSphere(0.5f, 16, 12);
    blob->SetSharedMaterial(Material::Create(Color(0, 1, 0), "Unlit"));
    blob->pose().rootOffset = Vec3(-1.2f, 0, 0);
    blob->pose().rootScale = Vec3(1.5f);
    view->Render(engine);
    EXPECT_EQ(scene.stats().drawCalls, 1);
    EXPECT_EQ(scene.stats().gpuSkinned, 0);
    ExpectColor(view->Pixel(19, 32), Color(0, 1, 0));  // moved left (screen left is world -x)
    ExpectColor(view->Pixel(45, 32), Color(0, 0, 0));

    // More bones than the vertex stage holds: deformed on the CPU.
    auto skeleton = std::make_shared<Skeleton>();
    for (int i = 0; i <= pe::desktop::kMaxGpuBones; ++i)
        skeleton->bones.push_back({"b" + std::to_string(i), i - 1, Vec3(0)});
    blob->skeleton = skeleton;
    view->Render(engine);
    EXPECT_EQ(scene.stats().drawCalls, 1);
    EXPECT_EQ(scene.stats().gpuSkinned, 0);
    ExpectColor(view->Pixel(19, 32), Color(0, 1, 0));
}

namespace {

/// Grey floor seen from above, with a creature (a ball) standing over its middle.
struct ShadowScene {
    GroundDecal* shadow;
    Object* creature;
};

ShadowScene AddFloorAndCreature(Camera* camera) {
    camera->gameObject()->SetPosition(Vec3(0, 12, 0));
    camera->gameObject()->SetRotation(QuatLookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));
    Object* floor = Object::Create("Floor");
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->mesh = MakePlane(20);
    fr->SetSharedMaterial(Material::Create(Color(0.7f, 0.7f, 0.7f), "Unlit"));
    Object* creature = Object::Create("Creature");
    creature->SetPosition(Vec3(0, 2, 0));
    auto* body = creature->AddComponent<MeshRenderer>();
    body->mesh = MakeSphere(0.5f, 16, 12);
    body->SetSharedMaterial(Material::Create(Color(0, 1, 0), "Unlit"));
    auto* shadow = creature->AddComponent<GroundDecal>();
    shadow->radius = 2.0f;
    shadow->groundY = 0;
    return {shadow, creature};
}

}  // namespace

TEST_F(RenderPixelsTest, BlobShadowDarkensTheFloorUnderACreature) {
    Object* sun = Object::Create("Sun");
    sun->SetRotation(QuatLookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));
    sun->AddComponent<Light>();
    const ShadowScene s = AddFloorAndCreature(camera);
    view->Render(engine);
    EXPECT_EQ(view->pipeline().scene().stats().decals, 1);
    const Color far = view->Pixel(3, 3);
    ExpectColor(far, Color(0.7f, 0.7f, 0.7f));
    ExpectColor(view->Pixel(32, 32), Color(0, 1, 0));  // the creature is drawn over its shadow
    // Beside the ball, inside the shadow: darker, and darker towards the middle.
    const float inner = Luma(view->Pixel(32, 38)), outer = Luma(view->Pixel(32, 42));
    EXPECT_LT(inner, Luma(far) - 0.15f);
    EXPECT_LT(inner, outer);
    EXPECT_LT(outer, Luma(far));

    // Grown to twice the size, the shadow reaches further; switched off, it is gone.
    s.creature->SetLocalScale(Vec3(2));
    view->Render(engine);
    EXPECT_LT(Luma(view->Pixel(32, 46)), Luma(far) - 0.05f);
    s.shadow->SetEnabled(false);
    view->Render(engine);
    EXPECT_EQ(view->pipeline().scene().stats().decals, 0);
    ExpectColor(view->Pixel(32, 46), far);
}

TEST_F(RenderPixelsTest, AShadowSlidesAwayFromASlantedLight) {
    Object* sun = Object::Create("Sun");
    sun->SetRotation(QuatLookRotation(Vec3(1, -1, 0)));  // travels towards +x (screen left from above)
    sun->AddComponent<Light>();
    AddFloorAndCreature(camera);
    view->Render(engine);
    // Seen from above with +z up the screen, world +x is on the screen's right.
    const float downLight = Luma(view->Pixel(44, 32)), upLight = Luma(view->Pixel(20, 32));
    EXPECT_LT(downLight, upLight - 0.1f);
    ExpectColor(view->Pixel(20, 32), Color(0.7f, 0.7f, 0.7f));
}

TEST_F(RenderPixelsTest, FogDrawsFarThingsTowardsTheBackdropWithoutASeam) {
    RenderSettings& s = FogIntoTheBackdrop(2, 40);
    auto red = Material::Create(Color(1, 0, 0), "Unlit");
    // The camera looks along +z at the horizon: left half a near quad, right half a far one.
    Add("Near", MakeQuad(3), red, Vec3(-1.6f, 0, 5));
    Add("Far", MakeQuad(30), red, Vec3(16, 0, 30));
    view->Render(engine);
    auto distanceToFog = [&](const Color& c) {
        return std::fabs(c.r - s.fogColor.r) + std::fabs(c.g - s.fogColor.g) + std::fabs(c.b - s.fogColor.b);
    };
    const Color near = view->Pixel(20, 32), far = view->Pixel(52, 32);
    EXPECT_GT(near.r, far.r + 0.2f);
    EXPECT_LT(distanceToFog(far), distanceToFog(near) - 0.3f);
    // The backdrop: the horizon colour straight ahead, towards the sky above and the ground below.
    ExpectColor(view->Pixel(1, 32), s.fogColor, 0.04f);
    const Color top = view->Pixel(16, 62), bottom = view->Pixel(16, 1);
    EXPECT_LT(top.b, s.fogColor.b - 0.1f);
    EXPECT_GT(bottom.r, top.r + 0.05f);

    // Past the fog's end a thing takes the backdrop's own colour: no band where the world ends.
    Add("Beyond", MakeQuad(80), red, Vec3(0, 0, 60));
    view->Render(engine);
    for (const auto& [x, y] : {std::pair{16, 62}, std::pair{16, 1}, std::pair{1, 32}})
        ExpectColor(view->Pixel(x, y), x == 1 ? s.fogColor : y > 32 ? top : bottom, 0.02f);
    engine.render().settings = RenderSettings{};
}

TEST_F(RenderPixelsTest, GroundDetailIsLaidInWorldSpace) {
    camera->gameObject()->SetPosition(Vec3(0, 10, 0));
    camera->gameObject()->SetRotation(QuatLookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));
    // A plain white tile texture, and a detail of black and white halves one unit wide.
    auto white = Texture::Create(4, 4, "white");
    std::fill(white->MutablePixels().begin(), white->MutablePixels().end(), 255);
    white->Apply();
    auto stripes = Texture::Create(8, 8, "stripes");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int k = 0; k < 4; ++k)
                stripes->MutablePixels()[(y * 8 + x) * 4 + k] = k == 3 || x < 4 ? 255 : 0;
    stripes->Apply();
    auto ground = Material::Create(Color(0.5f, 0.5f, 0.5f), "Unlit");
    ground->mainTexture = white;
    Add("Ground", MakePlane(20), ground, Vec3(0));
    view->Render(engine);
    const Color plain = view->Pixel(32, 32);
    ExpectColor(plain, Color(0.5f, 0.5f, 0.5f));

    ground->detailTexture = stripes;
    ground->SetFloat("_MacroScale", 1000);
    ground->SetFloat("_DetailScale", 2);  // two world units a repeat: one white, one black
    ground->SetFloat("_DetailStrength", 0.5f);
    view->Render(engine);
    // Across the screen the detail alternates every world unit (about 8 pixels here).
    float lo = 1, hi = 0;
    for (int x = 4; x < 60; ++x) {
        lo = std::min(lo, Luma(view->Pixel(x, 32)));
        hi = std::max(hi, Luma(view->Pixel(x, 32)));
    }
    EXPECT_GT(hi, Luma(plain) + 0.15f);
    EXPECT_LT(lo, Luma(plain) - 0.15f);
}

// The grain may come in the main texture's own alpha, laid as its colour is: it
// darkens and lightens the ground as a detail texture would, and the ground
// stays opaque (a screenshot of it keeps its alpha at one).
TEST_F(RenderPixelsTest, GroundDetailInTheTexturesAlphaShadesItAndLeavesItOpaque) {
    camera->gameObject()->SetPosition(Vec3(0, 10, 0));
    camera->gameObject()->SetRotation(QuatLookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));
    // White, its alpha in stripes four texels wide: sixteen across the plane.
    auto tile = Texture::Create(128, 4, "striped alpha");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 128; ++x)
            for (int k = 0; k < 4; ++k)
                tile->MutablePixels()[(y * 128 + x) * 4 + k] = k < 3 || (x / 4) % 2 == 0 ? 255 : 0;
    tile->Apply();
    auto ground = Material::Create(Color(0.5f, 0.5f, 0.5f), "Unlit");
    ground->mainTexture = tile;
    ground->EnableKeyword("_DETAIL_IN_ALPHA");
    ground->SetFloat("_MacroScale", 1000);
    ground->SetFloat("_DetailStrength", 0.5f);
    Add("Ground", MakePlane(20), ground, Vec3(0));
    view->Render(engine);
    EXPECT_EQ(view->pipeline().scene().stats().detailInAlpha, 1);
    float lo = 1, hi = 0;
    for (int x = 4; x < 60; ++x) {
        const Color c = view->Pixel(x, 32);
        lo = std::min(lo, Luma(c));
        hi = std::max(hi, Luma(c));
        EXPECT_NEAR(c.a, 1.0f, 0.01f) << "pixel " << x;
    }
    EXPECT_GT(hi, 0.5f + 0.15f);
    EXPECT_LT(lo, 0.5f - 0.15f);
}

TEST_F(RenderPixelsTest, ALargeMeshDrawnInChunksCoversWhatItCoversWhole) {
    // The same floor twice: one quad (drawn whole) and a fine grid (cut into chunks,
    // those out of view left out), moved, turned and scaled so that the chunks'
    // bounds must follow the renderer's transform. Wherever the camera looks, the two
    // cover the same pixels.
    camera->gameObject()->SetPosition(Vec3(0, 2, 0));
    auto green = Material::Create(Color(0.2f, 0.8f, 0.3f), "Unlit");
    MeshRenderer* floor = Add("Floor", MakePlane(40, 1), green, Vec3(3, -1, 4));
    floor->gameObject()->SetRotation(QuatFromEuler(Vec3(0, 30, 0)));
    floor->gameObject()->SetLocalScale(Vec3(1.5f));
    const MeshPtr whole = floor->mesh, chunked = MakePlane(40, 64);
    for (float yaw : {0.0f, 90.0f, 200.0f, 300.0f}) {
        SCOPED_TRACE(yaw);
        camera->gameObject()->SetRotation(QuatFromEuler(Vec3(20, yaw, 0)));
        floor->mesh = whole;
        view->Render(engine);
        const std::vector<uint8_t> expected = view->pixels();
        floor->mesh = chunked;
        view->Render(engine);
        EXPECT_GT(view->pipeline().scene().stats().chunksCulled, 0);
        int differ = 0, covered = 0;
        for (int y = 0; y < view->height(); ++y)
            for (int x = 0; x < view->width(); ++x) {
                const Color c = view->Pixel(x, y);
                const size_t i = (static_cast<size_t>(y) * view->width() + x) * 4;
                differ +=
                    std::abs(static_cast<int>(expected[i + 1]) - static_cast<int>(c.g * 255 + 0.5f)) > 24;
                covered += c.g > 0.5f;
            }
        EXPECT_GT(covered, view->width() * view->height() / 4);
        EXPECT_LE(differ, view->width());  // at most a row of edge pixels tessellated differently
    }
}

TEST_F(RenderPixelsTest, FogPerVertexOnAFineMeshLooksLikeFogPerPixel) {
    // A floor running into the fog: as two large triangles (fogged per pixel) and as
    // a fine grid (fogged per vertex, its triangles small for their distance).
    FogIntoTheBackdrop(4, 40);
    camera->gameObject()->SetPosition(Vec3(0, 2, 0));
    camera->gameObject()->SetRotation(QuatFromEuler(Vec3(8, 0, 0)));
    MeshRenderer* floor =
        Add("Floor", MakePlane(60, 1), Material::Create(Color(0.9f, 0.3f, 0.1f), "Unlit"), Vec3(0, 0, 24));
    view->Render(engine);
    EXPECT_EQ(view->pipeline().scene().stats().vertexFog, 0);
    const std::vector<uint8_t> perPixel = view->pixels();
    // Near the bottom the floor's own colour shows, up towards the horizon the fog's.
    EXPECT_GT(view->Pixel(32, 2).r, view->Pixel(32, 40).r + 0.3f);

    floor->mesh = MakePlane(60, 80);
    view->Render(engine);
    EXPECT_EQ(view->pipeline().scene().stats().vertexFog, 1);
    int differ = 0;
    for (size_t i = 0; i < perPixel.size(); ++i)
        differ += i % 4 != 3 && std::abs(static_cast<int>(perPixel[i]) - view->pixels()[i]) > 6;
    EXPECT_LE(differ, view->width());  // at most a row along the far edge
    engine.render().settings = RenderSettings{};
}

TEST_F(RenderPixelsTest, TheGroundLitPerVertexLooksLitPerPixel) {
    // A fine floor under a slanted light, seen from above: once with a plain
    // textured material (lit per pixel), once as the ground (a detail texture
    // that changes nothing: lit per vertex). The light and the highlight agree.
    camera->gameObject()->SetPosition(Vec3(0, 10, -4));
    camera->gameObject()->SetRotation(QuatLookRotation(Vec3(0, -1, 0.4f), Vec3(0, 0, 1)));
    Object* sun = Object::Create("Sun");
    sun->SetRotation(QuatLookRotation(Vec3(0.3f, -1, 0.5f)));
    sun->AddComponent<Light>()->color = Color::white();
    auto solid = [](uint8_t v, const char* name) {
        auto t = Texture::Create(4, 4, name);
        std::fill(t->MutablePixels().begin(), t->MutablePixels().end(), v);
        for (size_t i = 3; i < t->MutablePixels().size(); i += 4) t->MutablePixels()[i] = 255;
        t->Apply();
        return t;
    };
    auto plain = Material::Create(Color(0.6f, 0.5f, 0.4f));
    plain->SetFloat("_Glossiness", 0.5f);
    plain->mainTexture = solid(255, "white");
    MeshRenderer* floor = Add("Floor", MakePlane(30, 96), plain, Vec3(0));
    view->Render(engine);
    const std::vector<uint8_t> perPixel = view->pixels();
    // The highlight shows: the floor is not lit evenly.
    int lo = 255, hi = 0;
    for (size_t i = 0; i < perPixel.size(); i += 4) {
        lo = std::min<int>(lo, perPixel[i]);
        hi = std::max<int>(hi, perPixel[i]);
    }
    EXPECT_GT(hi - lo, 10);

    auto ground = Material::Create(Color(0.6f, 0.5f, 0.4f));
    ground->SetFloat("_Glossiness", 0.5f);
    ground->mainTexture = plain->mainTexture;
    ground->detailTexture = solid(128, "grey");
    ground->SetFloat("_MacroScale", 40);
    ground->SetFloat("_DetailScale", 2);
    ground->SetFloat("_DetailStrength", 0.5f);
    floor->SetSharedMaterial(ground);
    view->Render(engine);
    int differ = 0;
    for (size_t i = 0; i < perPixel.size(); ++i)
        differ += i % 4 != 3 && std::abs(static_cast<int>(perPixel[i]) - view->pixels()[i]) > 8;
    EXPECT_LE(differ, view->width());
}

TEST_F(RenderPixelsTest, ADecalPastTheFogsEndIsNotDrawn) {
    AddFloorAndCreature(camera);  // the shadow 12 units below the camera
    RenderSettings& s = engine.render().settings;
    s.fog = true;
    s.fogStartDistance = 2;
    for (const auto& [end, drawn] : {std::pair{40.0f, 1}, std::pair{8.0f, 0}}) {
        s.fogEndDistance = end;
        view->Render(engine);
        EXPECT_EQ(view->pipeline().scene().stats().decals, drawn) << "fog ending at " << end;
    }
    engine.render().settings = RenderSettings{};
}

namespace {

/// A camera at `eye` looking along `look`, as the renderer sees it (square view).
Mat4 ViewProj(Camera* camera, const Vec3& eye, const Vec3& look) {
    camera->gameObject()->SetPosition(eye);
    camera->gameObject()->SetRotation(QuatLookRotation(look));
    return camera->projectionMatrix(1.0f) * camera->viewMatrix();
}

}  // namespace

TEST_F(RenderPixelsTest, TheBackdropIsLeftOutOnlyWhereTheFloorSurelyCoversIt) {
    const RenderSettings::Floor floor{
        .center = Vec2(100, 50), .halfExtent = 80, .lowest = -0.5f, .highest = 0.5f};
    const Vec3 eye(100, 10, 50), down(0, -1, 0.01f), ahead(0, -0.25f, 1), up(0, 0.2f, 1);
    const float far = 1e9f;
    struct Case {
        const char* what;
        Vec3 eye, look;
        RenderSettings::Floor floor;
        float reach;
        int least, most;  // rows hidden
    };
    RenderSettings::Floor none = floor;
    none.halfExtent = 0;
    const Case cases[] = {
        {"looking down on it", eye, down, floor, far, kBackdropRows, kBackdropRows},
        {"the horizon in view", eye, ahead, floor, far, 1, kBackdropRows - 4},
        {"looking above the horizon", eye, up, floor, far, 0, 0},
        {"no floor declared", eye, down, none, far, 0, 0},
        {"the eye among the floor's bumps", Vec3(100, 0.2f, 50), down, floor, far, 0, 0},
        {"the eye past the floor's edge", Vec3(190, 10, 50), down, floor, far, 0, 0},
        {"the floor drawn only nearer than its distance", eye, down, floor, 9.0f, 0, 0},
    };
    for (const Case& c : cases) {
        const Mat4 viewProj = ViewProj(camera, c.eye, c.look);
        const int rows =
            pe::desktop::BackdropRowsUnderFloor(viewProj, camera->viewPosition(), c.floor, c.reach);
        EXPECT_GE(rows, c.least) << c.what;
        EXPECT_LE(rows, c.most) << c.what;
    }
    // Nearer floor is more of the screen: a shorter reach hides fewer rows.
    const Mat4 viewProj = ViewProj(camera, eye, ahead);
    const int all = pe::desktop::BackdropRowsUnderFloor(viewProj, camera->viewPosition(), floor, far);
    const int nearOnly = pe::desktop::BackdropRowsUnderFloor(viewProj, camera->viewPosition(), floor, 30);
    EXPECT_LT(nearOnly, all);
    EXPECT_GT(nearOnly, 0);
}

TEST_F(RenderPixelsTest, AFloorThatHidesTheBackdropLeavesTheImageAsItWas) {
    RenderSettings& s = FogIntoTheBackdrop(5, 60);
    camera->gameObject()->SetPosition(Vec3(0, 6, 0));
    camera->gameObject()->SetRotation(QuatLookRotation(Vec3(0, -0.3f, 1)));
    Object* floor = Object::Create("Floor");
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->mesh = MakePlane(400, 40);
    auto floorMaterial = Material::Create(Color(0.7f, 0.6f, 0.5f), "Unlit");
    floorMaterial->SetRenderQueue(RenderQueue::Ground);
    fr->SetSharedMaterial(floorMaterial);
    // A frame of red first: whatever a frame leaves undrawn would still show it.
    auto* wall = Add("Wall", MakeQuad(40), Material::Create(Color(1, 0, 0), "Unlit"), Vec3(0, 6, 2));
    auto pixels = [&] {
        wall->gameObject()->SetActive(true);
        view->Render(engine, nullptr, false);
        wall->gameObject()->SetActive(false);
        view->Render(engine);
        std::vector<Color> out;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) out.push_back(view->Pixel(x, y));
        return out;
    };
    const auto plain = pixels();
    EXPECT_EQ(view->pipeline().scene().stats().backdropRows, kBackdropRows);

    s.floor = {.center = Vec2(0, 0), .halfExtent = 200, .lowest = -0.01f, .highest = 0.01f};
    const auto withFloor = pixels();
    const int rows = view->pipeline().scene().stats().backdropRows;
    EXPECT_GT(rows, 0);  // the sky above the horizon
    EXPECT_LT(rows, kBackdropRows);
    for (size_t i = 0; i < plain.size(); ++i) {
        ExpectColor(withFloor[i], plain[i], 0.01f);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "first difference at pixel " << i % 64 << ", " << i / 64;
            break;
        }
    }
    // Without the floor drawn (switched off), the backdrop is drawn in full again.
    floor->SetActive(false);
    view->Render(engine);
    EXPECT_EQ(view->pipeline().scene().stats().backdropRows, kBackdropRows);
    engine.render().settings = RenderSettings{};
}

TEST_F(RenderPixelsTest, FarPartsOfAMeshComeFromItsCoarserCutEachDrawnOnce) {
    std::string whyNot;
    auto big = OffscreenView::Create(256, 256, &whyNot);
    if (!big) GTEST_SKIP() << "no display: " << whyNot;
    camera->fieldOfView = 60;
    camera->gameObject()->SetPosition(Vec3(0, 25, -25));
    camera->gameObject()->SetRotation(QuatLookRotation(Vec3(0, -0.35f, 1)));
    // Twelve balls far apart in one mesh; the coarser cut is blue to tell it apart.
    std::vector<Vec3> at;
    for (float z : {10.0f, 40.0f, 70.0f, 100.0f})
        for (float x : {-12.0f, 0.0f, 12.0f}) at.emplace_back(x, 0, z);
    auto balls = [&](int segments, int rings, const Color& colour, size_t count) {
        auto out = std::make_shared<Mesh>();
        for (size_t i = 0; i < count; ++i) {
            MeshPtr ball = MakeSphere(1.2f, segments, rings, colour);
            const auto base = static_cast<uint32_t>(out->positions.size());
            for (const Vec3& p : ball->positions) out->positions.push_back(p + at[i]);
            out->normals.insert(out->normals.end(), ball->normals.begin(), ball->normals.end());
            out->colors.insert(out->colors.end(), ball->colors.begin(), ball->colors.end());
            for (uint32_t k : ball->indices) out->indices.push_back(base + k);
        }
        return out;
    };
    auto* r = Add("Scenery", balls(16, 12, Color(1, 0, 0), at.size()),
                  Material::Create(Color::white(), "Unlit"), Vec3(0));
    r->farMesh = balls(6, 4, Color(0, 0, 1), at.size());
    r->farBeyond = 60;
    const Mat4 viewProj = camera->projectionMatrix(1.0f) * camera->viewMatrix();
    // What each ball's middle shows: 'n' near cut, 'f' far cut, '-' neither.
    auto seen = [&] {
        big->Render(engine);
        std::string out;
        for (const Vec3& p : at) {
            const Vec4 clip = viewProj * Vec4(p, 1);
            const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 256);
            const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * 256);
            const Color c = big->Pixel(x, y);
            if (x < 0 || y < 0 || x >= 256 || y >= 256)
                out += 'o';
            else
                out += c.r > 0.5f && c.b < 0.2f ? 'n' : c.b > 0.5f && c.r < 0.2f ? 'f' : '-';
        }
        return out;
    };
    // Every ball in view is drawn once, near ones in full and far ones coarser.
    const std::string both = seen();
    EXPECT_EQ(both.substr(0, 3), "nnn") << both;
    EXPECT_EQ(both.substr(9, 3), "fff") << both;
    EXPECT_EQ(both.find('-'), std::string::npos) << both;
    EXPECT_GT(big->pipeline().scene().stats().farChunks, 0);
    // A coarser cut whose parts are not the mesh's own is not used.
    r->farMesh = balls(6, 4, Color(0, 0, 1), at.size() - 1);
    EXPECT_EQ(seen(), std::string(at.size(), 'n'));
    EXPECT_EQ(big->pipeline().scene().stats().farChunks, 0);
}
