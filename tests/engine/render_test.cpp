// The headless render model: projection, materials, renderers, skinning, one-frame draws.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

using namespace pe;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

Camera* MakeCamera(const Vec3& at, const Vec3& lookAt, float fov = 60) {
    Object* o = Object::Create("Main Camera");
    o->SetTag("MainCamera");
    o->SetPosition(at);
    o->LookAt(lookAt);
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = fov;
    return cam;
}

}  // namespace

TEST(CameraTest, ProjectsWithTheOriginAtTheBottomLeft) {
    Engine engine;
    engine.SetScreenSize(1280, 720);
    Camera* cam = MakeCamera(Vec3(0, 0, -10), Vec3(0, 0, 0), 60);

    ExpectNear(cam->WorldToScreenPoint(Vec3(0, 0, 0)), Vec3(640, 360, 10));
    // Up is towards larger y, right towards larger x.
    const Vec3 upRight = cam->WorldToScreenPoint(Vec3(1, 1, 0));
    EXPECT_GT(upRight.x, 640);
    EXPECT_GT(upRight.y, 360);
    // A point on the upper edge of the vertical field of view lands on the top row.
    const float edge = 10 * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, edge, 0)).y, 720, 0.05f);
    // Behind the camera: negative distance.
    EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 0, -20)).z, 0);
    // Screen to world inverts the projection.
    const Vec3 p(3, -2, 7);
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-2f);
}

TEST(CameraTest, APointTheCameraLooksAtIsAtTheCentreFromAnyPlacement) {
    Engine engine;
    engine.SetScreenSize(800, 600);
    const Vec3 target(5, 76, -3);
    // The game's follow camera: above and beside the creature, looking down at it.
    Camera* cam = MakeCamera(target + Vec3(8.66f, 5, 0), target, 31);
    const Vec3 s = cam->WorldToScreenPoint(target);
    EXPECT_NEAR(s.x, 400, 1e-2f);
    EXPECT_NEAR(s.y, 300, 1e-2f);
    EXPECT_NEAR(s.z, glm::length(Vec3(8.66f, 5, 0)), 1e-3f);
    // Higher in the world is higher on the screen.
    EXPECT_GT(cam->WorldToScreenPoint(target + Vec3(0, 1, 0)).y, 300);
}

TEST(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Object* other = Object::Create("Other");
    auto* plain = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera(Vec3(0), Vec3(0, 0, 1));
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    Destroy(other);
    engine.Frame(0.02);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(ColorTest, HsvRoundTrip) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    const Case cases[] = {
        {Color(1, 0, 0), 0.0f, 1, 1},
        {Color(0, 1, 0), 1 / 3.0f, 1, 1},
        {Color(0, 0, 1), 2 / 3.0f, 1, 1},
        {Color(1, 0, 1), 5 / 6.0f, 1, 1},
        {Color(0.5f, 0.5f, 0.5f), 0, 0, 0.5f},
        {Color(0.2f, 0.4f, 0.1f), 0.27778f, 0.75f, 0.4f},
        {Color(0, 0, 0), 0, 0, 0},
    };
    for (const auto& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-4f);
        EXPECT_NEAR(s, c.s, 1e-4f);
        EXPECT_NEAR(v, c.v, 1e-4f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-4f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-4f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-4f);
    }
    // The glow's brightness drive: same hue, new value.
    const Color dim = Color::HSVToRGB(5 / 6.0f, 1, 0.141f);
    EXPECT_NEAR(dim.r, 0.141f, 1e-4f);
    EXPECT_NEAR(dim.g, 0, 1e-4f);
    EXPECT_NEAR(dim.b, 0.141f, 1e-4f);
    // Hue wraps; values above 1 stay unless clamped.
    EXPECT_NEAR(Color::HSVToRGB(1.0f, 1, 1).r, 1, 1e-5f);
    EXPECT_NEAR(Color::HSVToRGB(0, 0, 2).g, 2, 1e-5f);
    EXPECT_NEAR(Color::HSVToRGB(0, 0, 2, false).g, 1, 1e-5f);
}

TEST(MaterialTest, PropertiesKeywordsAndQueues) {
    Material m;
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_EQ(m.GetColor("_Color"), Color::white());
    m.SetColor("_EmissionColor", Color(0.3f, 0, 0.3f));
    EXPECT_EQ(m.effectiveEmission(), Color::black());  // switched off until the keyword is on
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.effectiveEmission(), Color(0.3f, 0, 0.3f));
    m.DisableKeyword("_EMISSION");
    EXPECT_EQ(m.effectiveEmission(), Color::black());

    EXPECT_EQ(m.renderQueue(), RenderQueue::Geometry);
    EXPECT_FALSE(m.isTransparent());
    m.SetRenderQueue(2450);
    EXPECT_FALSE(m.isTransparent());
    m.SetRenderQueue(3000);
    EXPECT_TRUE(m.isTransparent());
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), RenderQueue::Geometry);

    m.SetInt("_SrcBlend", 5);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
    EXPECT_FLOAT_EQ(m.GetFloat("_ZWrite"), 1);

    // A copy is independent.
    auto copy = Material::CopyOf(m);
    copy->SetColor(Color::red());
    EXPECT_EQ(m.color(), Color::white());

    // A texture-only shader has no colour.
    Material tex("Unlit/Texture");
    EXPECT_FALSE(tex.HasProperty("_Color"));
    EXPECT_TRUE(tex.HasProperty("_MainTex"));
}

TEST(RendererTest, OwnMaterialIsMadeOnFirstUseAndNotShared) {
    Engine engine;
    auto shared = Material::Create(Color::green());
    Object* tmpl = Object::CreateTemplate("Blob");
    auto* r = tmpl->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);

    Object* a = Instantiate(tmpl);
    Object* b = Instantiate(tmpl);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    EXPECT_EQ(ra->sharedMaterial(), shared);
    ra->material()->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::green());
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::green());
    EXPECT_EQ(ra->material(), ra->sharedMaterial());  // the same own copy from then on

    // A copy of a renderer with its own material makes its own again.
    Object* c = Instantiate(a);
    auto* rc = c->GetComponent<MeshRenderer>();
    rc->material()->SetColor(Color::blue());
    EXPECT_EQ(ra->material()->color(), Color::red());

    // Live enabled renderers are registered; deactivated ones are not.
    auto& list = engine.render().renderers();
    EXPECT_EQ(std::count(list.begin(), list.end(), rb), 1);
    b->SetActive(false);
    EXPECT_EQ(std::count(list.begin(), list.end(), rb), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), r), 0);  // templates never draw
}

namespace {

// Two bones along +z: bone 0 at the origin, bone 1 at z = 1. Vertices at z = 0, 1, 2
// follow bone 0, half and half, and bone 1.
struct TwoBoneFixture {
    std::shared_ptr<Skeleton> skeleton = std::make_shared<Skeleton>();
    MeshPtr mesh = std::make_shared<Mesh>();
    TwoBoneFixture() {
        skeleton->bones = {{"head", -1, Vec3(0, 0, 0)}, {"tail", 0, Vec3(0, 0, 1)}};
        mesh->positions = {Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, 2)};
        mesh->normals = {Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(1, 0, 0)};
        mesh->colors = {Vec4(1), Vec4(1), Vec4(1, 0, 0, 1)};
        mesh->indices = {0, 1, 2};
        mesh->boneIndices = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
        mesh->boneWeights = {Vec4(1, 0, 0, 0), Vec4(0.5f, 0.5f, 0, 0), Vec4(1, 0, 0, 0)};
    }
};

}  // namespace

TEST(SkinningTest, PoseMovesVerticesAndBakeFreezesIt) {
    Engine engine;
    TwoBoneFixture f;
    Object* o = Object::Create("Fish");
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = f.mesh;
    r->skeleton = f.skeleton;

    // Bind pose: unchanged.
    ExpectNear(r->deformedMesh().positions[2], Vec3(0, 0, 2));

    // The tail turns 90 degrees about y at its head: the tip swings to +x.
    r->pose().rotations[1] = QuatAngleAxis(90, Vec3(0, 1, 0));
    const Mesh& d = r->deformedMesh();
    ExpectNear(d.positions[0], Vec3(0, 0, 0));
    ExpectNear(d.positions[1], Vec3(0, 0, 1));  // at the joint
    ExpectNear(d.positions[2], Vec3(1, 0, 1));
    ExpectNear(d.normals[2], Vec3(0, 0, -1));
    ExpectNear(d.normals[0], Vec3(1, 0, 0));

    // A turn of the head bone carries the tail with it.
    r->pose().rotations[0] = QuatAngleAxis(90, Vec3(0, 1, 0));
    r->pose().rotations[1] = Quat(1, 0, 0, 0);
    ExpectNear(r->deformedMesh().positions[2], Vec3(2, 0, 0));

    // Root offset and scale apply to the whole model.
    r->pose().rotations[0] = Quat(1, 0, 0, 0);
    r->pose().rootOffset = Vec3(0, 1, 0);
    r->pose().rootScale = Vec3(1, 1, 0.5f);
    ExpectNear(r->deformedMesh().positions[2], Vec3(0, 1, 1));

    Mesh baked;
    const uint64_t before = baked.version;
    r->BakeMesh(baked);
    EXPECT_GT(baked.version, before);
    ASSERT_EQ(baked.positions.size(), 3u);
    ExpectNear(baked.positions[2], Vec3(0, 1, 1));
    EXPECT_TRUE(baked.boneWeights.empty());
    EXPECT_EQ(baked.indices, f.mesh->indices);
    EXPECT_EQ(baked.colors[2], Vec4(1, 0, 0, 1));
    // Later poses leave the baked mesh alone.
    r->pose().rootOffset = Vec3(0);
    ExpectNear(r->deformedMesh().positions[2], Vec3(0, 0, 1));
    ExpectNear(baked.positions[2], Vec3(0, 1, 1));

    // Editing the bind mesh re-skins even without a pose change.
    f.mesh->positions[2] = Vec3(0, 0, 4);
    ++f.mesh->version;
    ExpectNear(r->deformedMesh().positions[2], Vec3(0, 0, 2));  // scaled by 0.5 along z
}

TEST(SkinningTest, CopiesDeformTheirOwnMesh) {
    Engine engine;
    TwoBoneFixture f;
    Object* tmpl = Object::CreateTemplate("Fish");
    auto* t = tmpl->AddComponent<SkinnedMeshRenderer>();
    t->sharedMesh = f.mesh;
    t->skeleton = f.skeleton;
    auto* a = Instantiate(tmpl)->GetComponent<SkinnedMeshRenderer>();
    auto* b = Instantiate(tmpl)->GetComponent<SkinnedMeshRenderer>();
    a->pose().rootOffset = Vec3(0, 5, 0);
    ExpectNear(a->deformedMesh().positions[0], Vec3(0, 5, 0));
    ExpectNear(b->deformedMesh().positions[0], Vec3(0, 0, 0));
    EXPECT_NE(&a->deformedMesh(), &b->deformedMesh());
}

namespace {

class DrawEveryFrame : public Behaviour<DrawEveryFrame> {
    PE_COMPONENT(DrawEveryFrame)
  public:
    bool draw = true;
    MeshPtr mesh = std::make_shared<Mesh>();
    MaterialPtr material = Material::Create(Color::white());
    void Update() override {
        if (draw) Engine::Get().render().DrawMesh(mesh, glm::translate(Mat4(1), Vec3(1, 2, 3)), material, 4);
    }
};

class CountingRenderer : public FrameRenderer {
  public:
    std::vector<size_t> seen;
    void RenderFrame() override { seen.push_back(Engine::Get().render().frameDraws().size()); }
};

}  // namespace

TEST(RenderWorldTest, OneFrameDrawsReachTheRendererOfTheirFrameOnly) {
    Engine engine;
    CountingRenderer counter;
    engine.SetFrameRenderer(&counter);
    auto* d = Object::Create("Trail")->AddComponent<DrawEveryFrame>();
    engine.RunFrames(3);
    EXPECT_EQ(counter.seen, (std::vector<size_t>{1, 1, 1}));  // no pile-up
    const MeshDraw& draw = engine.render().frameDraws().at(0);
    EXPECT_EQ(draw.layer, 4);
    EXPECT_EQ(Vec3(draw.matrix[3]), Vec3(1, 2, 3));
    d->draw = false;
    engine.RunFrames(1);
    EXPECT_EQ(counter.seen.back(), 0u);
    // Missing meshes or materials are not recorded.
    engine.render().DrawMesh(nullptr, Mat4(1), d->material);
    engine.render().DrawMesh(d->mesh, Mat4(1), nullptr);
    EXPECT_TRUE(engine.render().frameDraws().empty());
    engine.SetFrameRenderer(nullptr);
}
