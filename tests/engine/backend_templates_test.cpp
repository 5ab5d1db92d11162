// The backend templates stay complete implementations of their interfaces, and
// every backend is installed on an engine and goes with it.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/backends/font_metrics_template.h"
#include "engine/backends/frame_renderer_template.h"
#include "engine/backends/host_template.h"
#include "engine/backends/image_decoder_template.h"
#include "engine/backends/mixer_template.h"
#include "engine/backends/overlay_pass_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/texture.h"

using namespace pe;
using namespace pe::backend_template;

namespace {

TEST(BackendTemplates, InstallOnTheEngineAndRunAFrame) {
    Engine engine;
    engine.SetHost(std::make_unique<TemplateHost>());
    engine.SetMixer(std::make_unique<TemplateMixer>());
    engine.SetImageDecoder(TemplateImageDecoder());
    engine.SetFontMetrics(std::make_shared<TemplateFontMetrics>());
    TemplateOverlayPass* overlay = nullptr;
    // The factory fills in overlay only when it is called. It has to be installed before the
    // renderer, because the pass is expected to exist as soon as the renderer is set, before the
    // first frame.
    engine.SetOverlayPass([&overlay] {
        auto pass = std::make_unique<TemplateOverlayPass>();
        overlay = pass.get();
        return pass;
    });
    TemplateFrameRenderer renderer(engine);
    engine.SetFrameRenderer(&renderer);
    ASSERT_NE(overlay, nullptr);

    engine.RunFrames(2);
    EXPECT_EQ(engine.audio().mixer().name(), "template");
    EXPECT_EQ(engine.host().CallActivityInt("getADMode"), 0);
    // The installed metrics measure (half an em a letter), not the approximation (0.6 em for capitals).
    EXPECT_FLOAT_EQ(fonts::Measure("AB", 10, false).x, 10.0f);
    ScopedLogCapture log;
    // No picture comes back either way; the absent message is what shows that the template was
    // asked and that a decoder was installed.
    EXPECT_EQ(Texture::Decode({1, 2, 3}, "bytes"), nullptr);
    EXPECT_FALSE(log.Contains("no picture decoder"));
    // The renderer is declared after the engine and so is destroyed first. Clearing the pointer
    // keeps the engine from holding a dead renderer.
    engine.SetFrameRenderer(nullptr);
}

TEST(BackendTemplates, BackendsGoWithTheirEngine) {
    {
        // The inner scope destroys this engine before the second one is made. The decoder and the
        // metrics are reached through calls that name no engine, so they would outlive it if its
        // end did not remove them.
        Engine first;
        first.SetImageDecoder(TemplateImageDecoder());
        first.SetFontMetrics(std::make_shared<TemplateFontMetrics>());
        EXPECT_TRUE(Texture::HasDecoder());
    }
    Engine second;
    EXPECT_FALSE(Texture::HasDecoder());
    // Two capitals at 0.6 em and size 10 give 12; the template's metrics would still give 10.
    EXPECT_FLOAT_EQ(fonts::Measure("AB", 10, false).x, 12.0f);  // the approximation again
    EXPECT_EQ(second.CreateOverlayPass(), nullptr);
    ScopedLogCapture log;
    EXPECT_EQ(Texture::Decode({1, 2, 3}, "bytes"), nullptr);
    EXPECT_TRUE(log.Contains("no picture decoder"));
}

}  // namespace
