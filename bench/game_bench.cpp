// Per-frame cost of the headless game scene at the level with the largest
// enemy population, and at ten times that population; the cost of building
// the game scene.
//
// A frame's cost drifts as the scene plays on: left alone for minutes, more and
// more enemies end up pressed against the walls and against each other, and a
// frame at the densest level costs a fifth more after ten minutes than in the
// first. Both populations are therefore timed over the same span of game time,
// the first minute after the population is complete (a level takes one to
// three minutes of play), rather than over however many frames fill the benchmark's
// time, which would time the smaller population over ten times as long a span.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "content/scenes/game_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game_fixture.h"

namespace {

constexpr int kTimedFrames = 60 * 60;  // one minute of game time at 60 frames a second

void GameFrame(benchmark::State& state) {
    bench::GameSceneFixture f(static_cast<int>(state.range(0)));
    if (!f.hasPlayer) {
        state.SkipWithError("the game scene made no player creature");
        return;
    }
    for (auto _ : state) f.engine->Frame(1.0 / 60);
    state.counters["level"] = f.level;
    state.counters["quota"] = f.quota;
    state.counters["live"] = f.live();
}

/// Building the game scene (templates, maps, interface) and its first frame. The
/// first build in a process is reported apart ("first_ms"): it pays for whatever
/// is made once and kept.
void BuildScene(benchmark::State& state) {
    pe::Log::SetStderr(false);
    pe::DataSave::ResetInstance();
    pe::GameUtil::ResetInstance();
    pe::Engine engine(pe::EngineSettings{.seed = 7});
    engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    pe::content::RegisterGameScene(engine);
    static double firstMs = -1, firstCpuMs = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        engine.LoadSceneNow("game");
        engine.Frame(1.0 / 60);
        if (firstMs < 0) {
            firstMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            firstCpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        }
    }
    // Process CPU (all threads) and wall time of the first build in this process.
    state.counters["first_ms"] = firstMs;
    state.counters["first_cpu_ms"] = firstCpuMs;
}

}  // namespace

BENCHMARK(BuildScene)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GameFrame)->Arg(1)->Arg(10)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);
