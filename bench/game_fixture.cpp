/*
 * Prepares a game scene with a full enemy population for the benchmarks. The constructor resets
 * the shared singletons, finds the level with DensestLevel, stores it in DataSave before the scene
 * loads, and swaps in the result of ScaledQuotas when the factor is not 1. It then plays game time
 * so the refill can catch up.
 */
#include "game_fixture.h"

#include "content/scenes/game_scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/PlayerPool.h"

namespace bench {

int DensestLevel(const pe::JsonValue& catalogue, int& total) {
    int best = 0;
    // Starting below zero lets level 0 win even when its sum is 0; an empty catalogue gives level
    // 0 and a total of -1.
    total = -1;
    for (int l = 0; l < catalogue.Count(); ++l) {
        int sum = 0;
        auto arr = catalogue[l]["enemyDataArr"];
        for (int i = 0; i < arr.Count(); ++i) sum += arr[i].GetInt("enemyDensity");
        // A tie keeps the earlier level: sums of 12, 30 and 30 choose level 1.
        if (sum > total) {
            total = sum;
            best = l;
        }
    }
    return best;
}

pe::JsonValue ScaledQuotas(const pe::JsonValue& catalogue, int factor) {
    // The edit is made on a copy, so the caller's catalogue keeps its quotas.
    auto raw = catalogue.raw();
    for (auto& record : raw)
        for (auto& e : record["enemyDataArr"]) e["enemyDensity"] = e["enemyDensity"].get<int>() * factor;
    return pe::JsonValue::FromRaw(raw);
}

GameSceneFixture::GameSceneFixture(int factor, std::unique_ptr<pe::HostBridge> host, int width, int height,
                                   std::function<void(pe::Engine&)> backends) {
    pe::Log::SetStderr(false);
    pe::DataSave::ResetInstance();
    pe::GameUtil::ResetInstance();
    engine = std::make_unique<pe::Engine>(
        pe::EngineSettings{.seed = 7, .screenWidth = width, .screenHeight = height});
    pe::Engine& e = *engine;
    e.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    // As a headless run: GUI labels are recorded only when a renderer draws them.
    e.SetGuiWithoutRenderer(false);
    if (host) e.SetHost(std::move(host));
    if (backends) backends(e);
    pe::content::RegisterGameScene(e);
    auto text = e.resources().LoadText("Json/Test");
    level = DensestLevel(pe::JsonValue::Parse(*text), quota);
    quota *= factor;
    pe::DataSave::getInstance().SetCurrentLevel(level);
    e.LoadSceneNow("game");
    if (factor != 1)
        pe::GameUtil::GetInstance().speiesData = ScaledQuotas(pe::GameUtil::GetInstance().speiesData, factor);
    // The scene's own spawner makes the creature the enemies gather around.
    hasPlayer = pe::PlayerPool::instance && pe::PlayerPool::instance->currentPlayer;
    // The run below lasts 4 s plus 0.05 s per enemy: a quota of 200 plays 14 s of game time.
    if (!hasPlayer) return;
    // Let the refill reach the quotas before measuring.
    e.RunSeconds(4.0 + 0.05 * quota);
}

int GameSceneFixture::live() const {
    return static_cast<int>(pe::EnemyPool::instance->enemyList.size());
}

}  // namespace bench
