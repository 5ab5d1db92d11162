// The glow flicker (Glinting) and the after-image trail (AfterImageEffects)
// on a bare skinned model.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "game/effects/AfterImageEffects.h"
#include "game/effects/Glinting.h"
#include "game/player/PlayerController.h"

namespace pe {
namespace {

// Runs the glow and the after-image trail on a small sphere model by setting their fields by hand
// and then stepping the engine. The outcome is read from the material, the trail's list and the
// frame's draws, and the captured log shows which branch was taken or which message was given. The
// tests advance time in chosen steps, so the expected numbers follow from the seconds run. The
// checks of the limits and of the blend table need no frames and call the code directly.
class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderr(false); }
    Object* Model() {
        Object* o = Object::Create("model");
        auto* r = o->AddComponent<SkinnedMeshRenderer>();
        r->sharedMesh = MakeSphere(1, 8, 6);
        r->SetSharedMaterial(Material::Create(Color(0.2f, 0.6f, 0.3f)));
        return o;
    }
    // The pulse shows in the V part of the emission colour, so hue and saturation are dropped.
    float Brightness(const Glinting* g) {
        float h, s, v;
        Color::RGBToHSV(g->_material->GetColor("_EmissionColor"), h, s, v);
        return v;
    }
    Engine engine;
    ScopedLogCapture log;
};

TEST_F(EffectsTest, GlowRisesAndFallsBetweenItsLimitsAtItsRate) {
    auto* g = Model()->AddComponent<Glinting>();
    // Both flags are set before the first frame, which starts the pulse and switches the keyword
    // on. The loop below counts its time from after that frame.
    g->_autoStart = true;
    g->isPlayFlicker = true;
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(g->_material->IsKeywordEnabled("_EMISSION"));
    // One pulse: up to about 0.141 in 0.4 s and back down in the next 0.4 s.
    float peak = 0, peakAt = 0, lowAfterPeak = 1;
    for (int f = 1; f <= 54; ++f) {  // 0.9 s
        engine.Frame(1.0 / 60);
        const float v = Brightness(g);
        if (v > peak) peak = v, peakAt = f / 60.0f;
        // Low values on the way up must not count, so the minimum is followed only once the peak
        // has passed 0.13. It starts at 1, so a glow that never gets that bright fails the check
        // below.
        if (peak > 0.13f && v < lowAfterPeak) lowAfterPeak = v;
    }
    EXPECT_NEAR(peak, 0.141f, 0.01f);
    EXPECT_NEAR(peakAt, 0.4f, 0.05f);
    EXPECT_LT(lowAfterPeak, 0.01f);
    // No player: indexLight reads 0, the white colour is used and logged each frame.
    EXPECT_TRUE(log.Contains("三锁"));

    g->isPlayFlicker = false;
    // The pulse does not stop at the moment the flag changes, so it gets 0.1 s to notice before
    // the brightness is sampled.
    engine.RunSeconds(0.1);
    const float frozen = Brightness(g);
    engine.RunSeconds(0.2);
    EXPECT_EQ(Brightness(g), frozen) << "the pulse ends once the flag is found false";
    EXPECT_TRUE(g->_material->IsKeywordEnabled("_EMISSION")) << "the keyword stays until StopGlinting";
    g->StopGlinting();
    EXPECT_FALSE(g->_material->IsKeywordEnabled("_EMISSION"));
}

TEST_F(EffectsTest, GlowTakesTheRedHueWhenThePlayerAsksForIt) {
    auto* pc = Object::Create("player")->AddComponent<PlayerController>();
    // Value 1 selects color_Red; with 0, as in the test without a player, the white colour is
    // used.
    pc->indexLight = 1;
    auto* g = Model()->AddComponent<Glinting>();
    g->color_Red = Color(1, 0, 0, 1);
    g->_autoStart = true;
    g->isPlayFlicker = true;
    // 0.2 s is about halfway up the 0.4 s rise, so red is well above the 0.01 limit. A pure red
    // has no green or blue at any brightness.
    engine.RunSeconds(0.2);
    const Color c = g->_material->GetColor("_EmissionColor");
    EXPECT_GT(c.r, 0.01f);
    EXPECT_FLOAT_EQ(c.g, 0);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FALSE(log.Contains("三锁"));
}

TEST_F(EffectsTest, EditorChecksResetOutOfRangeValuesWithTheirMessages) {
    struct Case {
        float minB, maxB, rate;
        float wantMin, wantMax, wantRate;
        const char* message;
    };
    // Each row breaks one rule. In the third, two equal limits already count as wrong, since the
    // minimum must be strictly lower, and both are reset. In the last, 0.1 lies below the lowest
    // rate of 0.2.
    const Case cases[] = {
        {-0.1f, 0.5f, 2.5f, 0, 0.5f, 2.5f, "最低亮度超出取值范围[0, 1]，已重置为0。"},
        {0.2f, 1.5f, 2.5f, 0.2f, 1, 2.5f, "最高亮度超出取值范围[0, 1]，已重置为1。"},
        {0.5f, 0.5f, 2.5f, 0, 1, 2.5f,
         "最低亮度[MinBrightness]必须低于最高亮度[MaxBrightness]，已分别重置为0/1！"},
        {0, 0.141f, 0.1f, 0, 0.141f, 1, "闪烁频率超出取值范围[0.2, 30.0]，已重置为1.0。"},
    };
    for (const Case& c : cases) {
        auto* g = Model()->AddComponent<Glinting>();
        g->minBrightness = c.minB;
        g->maxBrightness = c.maxB;
        g->rate = c.rate;
        // Clearing the log here makes the error count below cover this row alone.
        log.sink().Clear();
        g->OnValidate();
        EXPECT_FLOAT_EQ(g->minBrightness, c.wantMin) << c.message;
        EXPECT_FLOAT_EQ(g->maxBrightness, c.wantMax) << c.message;
        EXPECT_FLOAT_EQ(g->rate, c.wantRate) << c.message;
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_EQ(log.sink().ErrorCount(), 1) << c.message;
        // The span has to be worked out after the resets: the second row gives 1 - 0.2 = 0.8, not
        // 1.3.
        EXPECT_FLOAT_EQ(g->_deltaBrightness, g->maxBrightness - g->minBrightness);
    }
}

TEST_F(EffectsTest, AfterImagesAreTakenEveryIntervalAndFadeOutOverTheirLifetime) {
    Object* o = Model();
    auto* trail = o->AddComponent<AfterImageEffects>();
    trail->_OpenAfterImage = true;
    // The counts fit one copy every 0.2 s: none at 0.15 s, one at 0.25 s and four at 0.85 s.
    engine.RunSeconds(0.15);
    EXPECT_TRUE(trail->_AfterImageList.empty());
    engine.RunSeconds(0.1);
    ASSERT_EQ(trail->_AfterImageList.size(), 1u);
    // Copied as a number because the entry itself leaves the list later. The reference below is
    // valid only while that entry is there, so it is not used after the first copy expires.
    const float firstTaken = trail->_AfterImageList.front()._StartTime;
    const AfterImage& first = trail->_AfterImageList.front();
    EXPECT_EQ(first._Material->GetInt("_SrcBlend"), static_cast<int>(BlendMode::SrcAlpha));
    EXPECT_EQ(first._Material->GetInt("_ZWrite"), 0);
    EXPECT_TRUE(first._Material->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(first._Material->rawRenderQueue(), RenderQueue::Transparent);
    EXPECT_EQ(engine.render().frameDraws().size(), 1u);

    engine.RunSeconds(0.6);
    EXPECT_EQ(trail->_AfterImageList.size(), 4u);
    // New copies go to the back, so the front one is the oldest and the faintest.
    EXPECT_LT(trail->_AfterImageList.front()._Alpha, 0.2f);
    EXPECT_GT(trail->_AfterImageList.back()._Alpha, trail->_AfterImageList.front()._Alpha);
    // The oldest expires 1 s after it was taken; the others are drawn that frame as ever.
    engine.RunSeconds(1.0 - (Time::realtimeSinceStartup() - firstTaken) + 0.02);
    // A later start time at the front shows that the oldest copy has gone and the next one has
    // moved up.
    EXPECT_GT(trail->_AfterImageList.front()._StartTime, firstTaken);
    EXPECT_EQ(engine.render().frameDraws().size(), trail->_AfterImageList.size());

    // Switched off: nothing added or drawn; the copies wait in the list.
    trail->_OpenAfterImage = false;
    const size_t kept = trail->_AfterImageList.size();
    // This takes the clock to about 1.7 s, past the 1 s lifetime of the copy taken at about 0.4 s.
    // An unchanged size therefore shows that expiry stops too.
    engine.RunSeconds(0.5);
    EXPECT_EQ(trail->_AfterImageList.size(), kept);
    EXPECT_TRUE(engine.render().frameDraws().empty());
}

TEST_F(EffectsTest, RenderingModesSetTheBlendStateOfTheirRow) {
    struct Row {
        RenderingMode mode;
        int src, dst, zWrite;
        bool test, blend, premultiply;
        int queue;
    };
    for (const Row& r : {Row{RenderingMode::Opaque, 1, 0, 1, false, false, false, -1},
                         Row{RenderingMode::Cutout, 1, 0, 1, true, false, false, 2450},
                         Row{RenderingMode::Fade, 5, 10, 0, false, true, false, 3000},
                         Row{RenderingMode::Transparent, 1, 10, 0, false, false, true, 3000}}) {
        Material m;
        // Switched on beforehand so that the rows expecting false prove the mode turns it off; on
        // a new material it would be off anyway.
        m.EnableKeyword("_ALPHATEST_ON");
        AfterImageEffects::SetMaterialRenderingMode(m, r.mode);
        EXPECT_EQ(m.GetInt("_SrcBlend"), r.src);
        EXPECT_EQ(m.GetInt("_DstBlend"), r.dst);
        EXPECT_EQ(m.GetInt("_ZWrite"), r.zWrite);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), r.test);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), r.blend);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), r.premultiply);
        EXPECT_EQ(m.rawRenderQueue(), r.queue);
    }
    Material m;
    m.SetInt("_SrcBlend", 7);
    // This mode matches none of the four rows and must change nothing: the blend factor set above
    // stays, the queue is still the shader's and no keyword appears. The factor 7 and the mode 7
    // are unrelated.
    AfterImageEffects::SetMaterialRenderingMode(m, static_cast<RenderingMode>(7));
    EXPECT_EQ(m.GetInt("_SrcBlend"), 7);
    EXPECT_EQ(m.rawRenderQueue(), RenderQueue::FromShader);
    EXPECT_TRUE(m.keywords().empty());
}

TEST_F(EffectsTest, AModelWithoutASkinnedRendererSwitchesTheTrailOff) {
    auto* trail = Object::Create("bare")->AddComponent<AfterImageEffects>();
    // The trail is asked for on an object without the renderer it copies from, and the component
    // clears its own flag within one frame.
    trail->_OpenAfterImage = true;
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(trail->_OpenAfterImage);
}

}  // namespace
}  // namespace pe
