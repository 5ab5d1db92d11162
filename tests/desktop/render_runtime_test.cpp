// The windowed runtime: screenshot options, a short run that writes a screenshot
// and hands frames to the caller (skipped without a display).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "desktop/gl_frame.h"
#include "desktop/runtime.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

using namespace pe;

TEST(RuntimeTest, ParsesScreenshotSpecs) {
    struct Case {
        std::string def;
        bool ok;
        std::string file;
        double seconds;
    };
    const Case cases[] = {
        {"shot.png@2.5", true, "shot.png", 2.5},
        {"dir/a@b.png@0", true, "dir/a@b.png", 0},
        {"shot.png", false, "", 0},
        {"@3", false, "", 0},
        {"shot.png@", false, "", 0},
        {"shot.png@soon", false, "", 0},
        {"shot.png@-1", false, "", 0},
    };
    for (const auto& c : cases) {
        std::pair<std::string, double> out;
        EXPECT_EQ(desktop::ParseScreenshotSpec(c.def, out), c.ok) << c.def;
        if (c.ok) {
            EXPECT_EQ(out.first, c.file);
            EXPECT_DOUBLE_EQ(out.second, c.seconds);
        }
    }
}

TEST(RuntimeTest, RunsFramesWritesScreenshotsAndStopsWhenAsked) {
    {
        std::string why;
        if (!desktop::OffscreenView::Create(8, 8, &why)) GTEST_SKIP() << "no display: " << why;
    }
    Engine engine;
    ScopedLogCapture log;
    Object* camObj = Object::Create("Main Camera");
    camObj->AddComponent<Camera>()->backgroundColor = Color(1, 0, 0);
    const auto file =
        std::filesystem::temp_directory_path() / ("pe_shot_" + std::to_string(::getpid())) / "first.png";
    desktop::WindowOptions o;
    o.width = 160;
    o.height = 90;
    o.vsync = false;
    o.screenshots = {{file.string(), 0.0}};
    int frames = 0;
    const int rc = desktop::RunWindowed(engine, o, [&](Engine& e) {
        EXPECT_GT(e.screenWidth(), 0);
        return ++frames <= 3;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(engine.frameCount(), 3);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(log.Contains("screenshot written: " + file.string()));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, engine.screenWidth());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_GT(px[0], 240);  // the camera's red background
    EXPECT_LT(px[1], 15);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(file.parent_path());
}

// --seconds in a window is time, whatever the frame rate; a screenshot due
// after the end is an error naming it, and the run reports failure.
TEST(RuntimeTest, RunsForItsSecondsOfTimeAndFailsForAScreenshotNeverWritten) {
    {
        std::string why;
        if (!desktop::OffscreenView::Create(8, 8, &why)) GTEST_SKIP() << "no display: " << why;
    }
    Engine engine;
    ScopedLogCapture log;
    Object::Create("Main Camera")->AddComponent<Camera>();
    const auto dir = std::filesystem::temp_directory_path() / ("pe_late_" + std::to_string(::getpid()));
    desktop::WindowOptions o;
    o.width = 64;
    o.height = 48;
    o.fpsCap = 0;  // as fast as it draws: many frames shorter than 1/60 s
    o.runSeconds = 0.4;
    o.screenshots = {{(dir / "early.png").string(), 0.1}, {(dir / "late.png").string(), 3.0}};
    const int rc = desktop::RunWindowed(engine, o, {});
    EXPECT_EQ(rc, 1);
    EXPECT_GE(engine.realTime(), 0.4 - 1e-6);
    EXPECT_LT(engine.realTime(), 1.5);
    EXPECT_TRUE(std::filesystem::exists(dir / "early.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "late.png"));
    EXPECT_TRUE(log.Contains("screenshot not written: " + (dir / "late.png").string()));
    std::filesystem::remove_all(dir);
}

// The Android build draws through OpenGL ES 3.0: the window's frame pipeline
// runs in an ES context (Mesa provides one under Xvfb) and its frame reaches the
// screen and the screenshot, resolved through a buffer of its own.
TEST(RuntimeTest, RendersPixelsThroughAnOpenGlEsContext) {
    {
        std::string why;
        if (!desktop::OffscreenView::Create(8, 8, &why)) GTEST_SKIP() << "no display: " << why;
    }
    Engine engine;
    ScopedLogCapture log;
    Object* camObj = Object::Create("Main Camera");
    camObj->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1);
    const auto file =
        std::filesystem::temp_directory_path() / ("pe_es_" + std::to_string(::getpid()) + ".png");
    desktop::WindowOptions o;
    o.width = 96;
    o.height = 64;
    o.gles = true;
    o.fpsCap = 0;
    o.runFrames = 3;
    o.screenshots = {{file.string(), 0.0}};
    const int rc = desktop::RunWindowed(engine, o, {});
    if (rc != 0 && log.Contains("OpenGL ES 3.0 context cannot be made")) GTEST_SKIP() << "no OpenGL ES here";
    ASSERT_EQ(rc, 0);
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_LT(px[0], 15);  // the camera's blue background, through the ES context
    EXPECT_GT(px[2], 240);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}
