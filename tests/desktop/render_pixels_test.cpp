// Pixels from the desktop renderer in a hidden window (skipped without a display;
// CI runs the tests under xvfb-run).
#include <gtest/gtest.h>

#include "desktop/gl_frame.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

using namespace pe;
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
    engine.render().DrawMesh(MakeQuad(4), glm::translate(Mat4(1), Vec3(0, 0, 2)), Material::Create(Color(1, 1, 0), "Unlit"));
    view->Render(engine);
    ExpectColor(view->Pixel(32, 32), Color(1, 1, 0));
    engine.Frame(0.02);  // a new frame drops it
    view->Render(engine);
    ExpectColor(view->Pixel(32, 32), Color(0, 0, 0));
}
