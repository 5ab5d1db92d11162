// The showcase scene builds and animates headless without errors.
#include <gtest/gtest.h>

#include "content/showcase/showcase_scene.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

using namespace pe;

// Loads the showcase scene without a window, lets it run for 30 frames and checks for a camera, a
// light, an animated fish and a glowing cell. The log capture starts before the scene is
// registered, so errors from registering, building and the first frames all count.
TEST(ShowcaseSceneTest, BuildsACameraALightAndAnimatedCreatures) {
    Engine engine;
    ScopedLogCapture log;
    content::RegisterShowcaseScene(engine);
    ASSERT_TRUE(engine.HasScene("Showcase"));
    engine.LoadSceneNow("Showcase");
    engine.RunFrames(30);
    EXPECT_EQ(log.sink().ErrorCount(), 0);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FALSE(engine.render().lights().empty());

    Object* fish = Find("Fish");
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->GetComponent<Animator>()->currentStateName(), "Run");
    auto* skin = fish->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    // Copied by value, so the frames that follow cannot change it. A swimming fish must then have
    // its last vertex somewhere else.
    const Vec3 tailBefore = skin->deformedMesh().positions.back();
    engine.RunFrames(10);
    EXPECT_NE(skin->deformedMesh().positions.back(), tailBefore);  // it swims

    auto* cell = Find("Cell")->GetComponentInChildren<SkinnedMeshRenderer>();
    EXPECT_TRUE(cell->material()->IsKeywordEnabled("_EMISSION"));
    EXPECT_GT(cell->material()->GetColor("_EmissionColor").g, 0);
}
