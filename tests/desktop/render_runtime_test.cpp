// The windowed runtime: screenshot options, a short run that writes a screenshot
// and hands frames to the caller (skipped without a display).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "desktop/gl_frame.h"
#include "desktop/runtime.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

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

namespace {

// A PNG's pixels as RGBA rows from the top (empty when it cannot be read); its size in `w`, `h`.
std::vector<uint8_t> ReadPng(const std::filesystem::path& file, int* w = nullptr, int* h = nullptr) {
    std::vector<uint8_t> out;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.insert(out.end(), row, row + rgba->w * 4);
    }
    if (w) *w = rgba->w;
    if (h) *h = rgba->h;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return out;
}

// One frame of the window's pipeline in an OpenGL ES 3.0 context, as RGBA
// rows from the top; empty (and `skip` set) where no ES context can be made.
std::vector<uint8_t> EsFrame(Engine& engine, int w, int h, bool& skip) {
    ScopedLogCapture log;
    const auto file =
        std::filesystem::temp_directory_path() / ("pe_es_" + std::to_string(::getpid()) + ".png");
    desktop::WindowOptions o;
    o.width = w;
    o.height = h;
    o.gles = true;
    o.fpsCap = 0;
    o.runFrames = 3;
    o.screenshots = {{file.string(), 0.0}};
    const int rc = desktop::RunWindowed(engine, o, {});
    skip = rc != 0 && log.Contains("OpenGL ES 3.0 context cannot be made");
    if (rc != 0) return {};
    std::vector<uint8_t> out = ReadPng(file);
    std::filesystem::remove(file);
    return out;
}

}  // namespace

// The Android build draws through OpenGL ES 3.0: the window's frame pipeline
// runs in an ES context (Mesa provides one under Xvfb) and its frame reaches the
// screen and the screenshot, resolved through a buffer of its own.
TEST(RuntimeTest, RendersPixelsThroughAnOpenGlEsContext) {
    {
        std::string why;
        if (!desktop::OffscreenView::Create(8, 8, &why)) GTEST_SKIP() << "no display: " << why;
    }
    Engine engine;
    Object* camObj = Object::Create("Main Camera");
    camObj->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1);
    bool skip = false;
    const std::vector<uint8_t> px = EsFrame(engine, 96, 64, skip);
    if (skip) GTEST_SKIP() << "no OpenGL ES here";
    ASSERT_EQ(px.size(), 96u * 64 * 4);
    EXPECT_LT(px[0], 15);  // the camera's blue background, through the ES context
    EXPECT_GT(px[2], 240);
}

// The game's lit shader through the ES context: a sphere lit from the left is
// bright on its left, dim (but not black: the ambient light) on its right, and
// keeps its own colour; so the vertex and fragment stages, the normals and the
// light all ran, not only a clear.
TEST(RuntimeTest, ShadesALitMeshThroughAnOpenGlEsContext) {
    {
        std::string why;
        if (!desktop::OffscreenView::Create(8, 8, &why)) GTEST_SKIP() << "no display: " << why;
    }
    Engine engine;
    engine.render().settings.ambientLight = Color(0.12f, 0.12f, 0.12f);
    Object* camObj = Object::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->SetPosition(Vec3(0, 0, -5));
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 40;
    cam->backgroundColor = Color(0, 0, 0);
    Object* sun = Object::Create("Sun");
    sun->SetRotation(QuatLookRotation(Vec3(1, 0, 0.3f)));  // travels towards +x: lights the left (-x) side
    sun->AddComponent<Light>()->color = Color::white();
    Object* ball = Object::Create("Ball");
    auto* r = ball->AddComponent<MeshRenderer>();
    r->mesh = MakeSphere(1.0f, 32, 24);
    r->SetSharedMaterial(Material::Create(Color(0.9f, 0.3f, 0.2f)));  // a creature's warm red
    constexpr int kW = 96, kH = 96;
    bool skip = false;
    const std::vector<uint8_t> px = EsFrame(engine, kW, kH, skip);
    if (skip) GTEST_SKIP() << "no OpenGL ES here";
    ASSERT_EQ(px.size(), static_cast<size_t>(kW * kH * 4));
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    };
    auto luma = [](const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    // The sphere spans about 36 pixels each side of the middle.
    const Color left = at(kW / 2 - 16, kH / 2), right = at(kW / 2 + 16, kH / 2), middle = at(kW / 2, kH / 2);
    EXPECT_GT(luma(left), luma(right) + 0.2f);
    EXPECT_GT(luma(right), 0.01f);  // the ambient side is dim, not black
    for (const Color& c : {left, middle}) {
        EXPECT_GT(c.r, c.g + 0.1f);  // the material's red, shaded
        EXPECT_GT(c.r, c.b + 0.1f);
    }
    EXPECT_LT(luma(at(2, 2)), 0.02f);  // the background round it
}

// The real game scene drawn through the ES context is the frame the desktop's
// OpenGL 3.3 core context draws: the same shaders, materials, interface and
// text reach the screen on the Android build's API (the executable, each in a
// window of its own, from the same scenario in simulated time).
TEST(RuntimeTest, TheGameSceneLooksTheSameThroughOpenGlEsAsThroughCore) {
    {
        std::string why;
        if (!desktop::OffscreenView::Create(8, 8, &why)) GTEST_SKIP() << "no display: " << why;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("pe_es_game_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream scn(dir / "frame.scn");
        scn << "save currentLev 4\nsave getExpValue 0\nscene game\nwait 1\nscreenshot "
            << (dir / "frame.png").string() << "\n";
    }
    std::map<std::string, std::vector<uint8_t>> frames;
    int w = 0, h = 0;
    for (const std::string gl : {"core", "es"}) {
        const auto save = dir / ("save_" + gl);
        const std::string cmd =
            std::string(PRIMORDIAL_BINARY) + " --gl " + gl +
            " --seed 7 --host scripted --ad-mode 0 --flavour overseas --window 320x180 --save-dir " +
            save.string() + " --scenario " + (dir / "frame.scn").string() + " > " +
            (dir / ("log_" + gl)).string() + " 2>&1";
        const int rc = std::system(cmd.c_str());
        std::ifstream logFile(dir / ("log_" + gl));
        const std::string log((std::istreambuf_iterator<char>(logFile)), {});
        if (rc != 0 && gl == "es" && log.find("OpenGL ES 3.0 context cannot be made") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES here";
        ASSERT_EQ(rc, 0) << gl << ": " << log;
        frames[gl] = ReadPng(dir / "frame.png", &w, &h);
        ASSERT_FALSE(frames[gl].empty()) << gl;
        std::filesystem::remove(dir / "frame.png");
    }
    std::filesystem::remove_all(dir);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 180);
    const auto& core = frames["core"];
    const auto& es = frames["es"];
    ASSERT_EQ(core.size(), es.size());
    double diff = 0, sum = 0, sumSq = 0;
    for (size_t i = 0; i < es.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) {
            diff += std::abs(es[i + c] - core[i + c]);
            sum += es[i + c];
            sumSq += static_cast<double>(es[i + c]) * es[i + c];
        }
    const double n = es.size() / 4 * 3.0;
    EXPECT_LT(diff / n, 2.0) << "mean difference per channel, of 255";
    // A whole scene, not a cleared screen: the floor, the creatures and the interface vary.
    const double mean = sum / n;
    EXPECT_GT(std::sqrt(sumSq / n - mean * mean), 20.0);
}
