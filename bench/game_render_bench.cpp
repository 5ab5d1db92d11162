// Rendered frames of the real game scene at the densest level, 1280 x 720 with
// 4x MSAA in a hidden window (Xvfb + Mesa here), with the interface, the GUI
// labels and the desktop host's advert layer drawn over it as a player sees it.
// Skipped when no display can be opened.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "cpu_clock.h"
#include "desktop/gl_frame.h"
#include "desktop/ui_renderer.h"
#include "engine/core/log.h"
#include "game_fixture.h"
#include "host/desktop_host.h"

namespace {

/// With PE_BENCH_SCREENSHOTS=<directory> the last frame is saved there as a PNG.
void BM_GameSceneFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const int samples = static_cast<int>(state.range(2));
    pe::Log::SetStderr(false);
    std::string why;
    auto view = pe::desktop::OffscreenView::Create(width, height, &why, samples);
    if (!view) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    bench::GameSceneFixture f(1, std::make_unique<host::DesktopHost>(), width, height,
                              [](pe::Engine& e) { pe::desktop::InstallInterfaceBackend(e); });
    std::unique_ptr<pe::OverlayPass> overlay = f.engine->CreateOverlayPass();
    if (!f.hasPlayer) {
        state.SkipWithError("the game scene made no player creature");
        return;
    }
    // The first frames upload (and make) the pictures and meshes: not measured.
    for (int i = 0; i < 3; ++i) {
        f.engine->Frame(1.0 / 60);
        view->Render(*f.engine, overlay.get(), false);
    }
    glFinish();
    const double cpuStart = bench::ProcessCpuSeconds();
    for (auto _ : state) {
        f.engine->Frame(1.0 / 60);
        view->Render(*f.engine, overlay.get(), false);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The work of a frame on every thread, in ms: steadier than the time on a busy machine.
    state.counters["cpuAll"] =
        (bench::ProcessCpuSeconds() - cpuStart) * 1000 / static_cast<double>(state.iterations());
    state.counters["draws"] = view->pipeline().scene().stats().drawCalls;
    state.counters["live"] = f.live();
    state.counters["chunksCulled"] = view->pipeline().scene().stats().chunksCulled;
    state.counters["far"] = view->pipeline().scene().stats().far;
    state.counters["backdropRows"] = view->pipeline().scene().stats().backdropRows;
    if (const char* dir = std::getenv("PE_BENCH_SCREENSHOTS"))
        view->pipeline().SavePng(std::string(dir) + "/game_" + std::to_string(width) + "x" +
                                 std::to_string(height) + "_" + std::to_string(samples) + "x.png");
    overlay.reset();
}
BENCHMARK(BM_GameSceneFrame)
    ->Args({1280, 720, 4})
    ->Args({720, 1280, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
