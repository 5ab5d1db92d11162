// Per-frame cost of the headless game scene at the level with the largest
// enemy population, and at ten times that population.
#include <benchmark/benchmark.h>

#include "content/scenes/game_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/enemies/EnemyPool.h"

#include "game/player/PlayerPool.h"

using namespace pe;

namespace {

/// The level whose enemy quotas add up to the most.
int DensestLevel(const pe::JsonValue& catalogue, int& total) {
    int best = 0;
    total = -1;
    for (int l = 0; l < catalogue.Count(); ++l) {
        int sum = 0;
        auto arr = catalogue[l]["enemyDataArr"];
        for (int i = 0; i < arr.Count(); ++i) sum += arr[i].GetInt("enemyDensity");
        if (sum > total) {
            total = sum;
            best = l;
        }
    }
    return best;
}

/// The catalogue with every quota multiplied.
pe::JsonValue Scaled(const pe::JsonValue& catalogue, int factor) {
    auto raw = catalogue.raw();
    for (auto& record : raw)
        for (auto& e : record["enemyDataArr"]) e["enemyDensity"] = e["enemyDensity"].get<int>() * factor;
    return pe::JsonValue::FromRaw(raw);
}

void GameFrame(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    pe::Log::SetStderr(false);
    DataSave::ResetInstance();
    GameUtil::ResetInstance();
    pe::Engine engine(pe::EngineSettings{.seed = 7});
    engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    pe::content::RegisterGameScene(engine);
    // The densest level, read from the catalogue itself.
    auto text = engine.resources().LoadText("Json/Test");
    int total = 0;
    const int level = DensestLevel(pe::JsonValue::Parse(*text), total);
    DataSave::getInstance().SetCurrentLevel(level);
    engine.LoadSceneNow("game");
    if (factor != 1) GameUtil::GetInstance().speiesData = Scaled(GameUtil::GetInstance().speiesData, factor);
    // The scene's own spawner makes the creature the enemies gather around.
    if (!pe::PlayerPool::instance || !pe::PlayerPool::instance->currentPlayer) {
        state.SkipWithError("the game scene made no player creature");
        return;
    }
    // Let the refill reach the quotas before measuring.
    engine.RunSeconds(4.0 + 0.05 * total * factor);
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.counters["level"] = level;
    state.counters["quota"] = total * factor;
    state.counters["live"] = static_cast<double>(pe::EnemyPool::instance->enemyList.size());
}

/// Building the game scene (templates, maps, interface) and its first frame.
void BuildScene(benchmark::State& state) {
    pe::Log::SetStderr(false);
    DataSave::ResetInstance();
    GameUtil::ResetInstance();
    pe::Engine engine(pe::EngineSettings{.seed = 7});
    engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    pe::content::RegisterGameScene(engine);
    for (auto _ : state) engine.LoadSceneNow("game");
}

}  // namespace

BENCHMARK(BuildScene)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GameFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
