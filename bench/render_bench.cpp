// Rendered frames of the showcase with many animated meshes at 1280 x 720 in a
// hidden window (Xvfb + Mesa here). Skipped when no display can be opened.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "content/showcase/showcase_scene.h"
#include "cpu_clock.h"
#include "desktop/gl_frame.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

struct ShowcaseFixture {
    pe::Engine engine;
    std::unique_ptr<pe::desktop::OffscreenView> view;
    std::string why;
    ShowcaseFixture(int swimmers, int samples, bool groundEffects = false) {
        pe::Log::SetStderr(false);
        view = pe::desktop::OffscreenView::Create(1280, 720, &why, samples);
        engine.SetScreenSize(1280, 720);
        engine.RegisterScene(
            "Bench", [swimmers, groundEffects] { pe::content::BuildShowcaseWorld(swimmers, groundEffects); });
        engine.LoadSceneNow("Bench");
        engine.RunFrames(2);
    }
};

/// Frames with the skinned meshes deformed in the vertex stage (`gpuSkinning`) or on
/// the CPU. With PE_BENCH_SCREENSHOTS=<directory> the last frame is saved there as a PNG.
void RunShowcaseFrames(benchmark::State& state, bool gpuSkinning, const char* tag,
                       bool groundEffects = false) {
    ShowcaseFixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), groundEffects);
    if (!f.view) {
        state.SkipWithError(("no display: " + f.why).c_str());
        return;
    }
    f.view->pipeline().scene().SetGpuSkinning(gpuSkinning);
    const double cpuStart = bench::ProcessCpuSeconds();
    for (auto _ : state) {
        f.engine.Frame(1.0 / 60);
        f.view->Render(f.engine, nullptr, false);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The work of a frame on every thread, in ms: steadier than the time on a busy machine.
    state.counters["cpuAll"] =
        (bench::ProcessCpuSeconds() - cpuStart) * 1000 / static_cast<double>(state.iterations());
    state.counters["draws"] = f.view->pipeline().scene().stats().drawCalls;
    if (const char* dir = std::getenv("PE_BENCH_SCREENSHOTS"))
        f.view->pipeline().SavePng(std::string(dir) + "/showcase_" + tag + "_" +
                                   std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)) +
                                   "x.png");
}

/// A whole frame: the engine's frame (animation) and the rendered image.
void BM_ShowcaseFrame(benchmark::State& state) {
    RunShowcaseFrames(state, true, "gpu");
}
BENCHMARK(BM_ShowcaseFrame)
    ->Args({200, 4})
    ->Args({200, 2})
    ->Args({200, 0})
    ->Args({0, 4})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The whole frame with the game's blob shadows under every creature and its gradient backdrop.
void BM_ShowcaseFrameGroundEffects(benchmark::State& state) {
    RunShowcaseFrames(state, true, "ground", true);
}
BENCHMARK(BM_ShowcaseFrameGroundEffects)
    ->Args({200, 4})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The same with the skinning on the CPU (meshes uploaded again every frame).
void BM_ShowcaseFrameCpuSkinning(benchmark::State& state) {
    RunShowcaseFrames(state, false, "cpu");
}
BENCHMARK(BM_ShowcaseFrameCpuSkinning)->Args({200, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

/// The engine's frame alone (animators), without drawing.
void BM_ShowcaseAnimationOnly(benchmark::State& state) {
    ShowcaseFixture f(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) f.engine.Frame(1.0 / 60);
}
BENCHMARK(BM_ShowcaseAnimationOnly)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
