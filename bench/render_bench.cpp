// Rendered frames of the showcase with many animated meshes at 1280 x 720 in a
// hidden window (Xvfb + Mesa here). Skipped when no display can be opened.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "content/showcase/showcase_scene.h"
#include "desktop/gl_frame.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

struct ShowcaseFixture {
    pe::Engine engine;
    std::unique_ptr<pe::desktop::OffscreenView> view;
    std::string why;
    ShowcaseFixture(int swimmers, int samples) {
        pe::Log::SetStderr(false);
        view = pe::desktop::OffscreenView::Create(1280, 720, &why, samples);
        engine.SetScreenSize(1280, 720);
        engine.RegisterScene("Bench", [swimmers] { pe::content::BuildShowcaseWorld(swimmers); });
        engine.LoadSceneNow("Bench");
        engine.RunFrames(2);
    }
};

/// A whole frame: the engine's frame (animation, skinning on demand) and the rendered image.
void BM_ShowcaseFrame(benchmark::State& state) {
    ShowcaseFixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!f.view) {
        state.SkipWithError(("no display: " + f.why).c_str());
        return;
    }
    for (auto _ : state) {
        f.engine.Frame(1.0 / 60);
        f.view->Render(f.engine, nullptr, false);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = f.view->pipeline().scene().stats().drawCalls;
}
BENCHMARK(BM_ShowcaseFrame)->Args({200, 4})->Args({200, 2})->Args({200, 0})->Args({0, 4})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

/// The engine's frame alone (animators), without drawing.
void BM_ShowcaseAnimationOnly(benchmark::State& state) {
    ShowcaseFixture f(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) f.engine.Frame(1.0 / 60);
}
BENCHMARK(BM_ShowcaseAnimationOnly)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
