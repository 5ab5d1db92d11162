// The game scene at the level with the largest enemy population (read from the
// catalogue itself), optionally with every quota multiplied, filled up to its
// quotas before measuring. Shared by the headless and the rendered benchmarks.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/host/bridge.h"
#include "engine/json/json.h"

namespace bench {

/// The level whose enemy quotas add up to the most, with that sum.
int DensestLevel(const pe::JsonValue& catalogue, int& total);

/// The catalogue with every quota multiplied by `factor`.
pe::JsonValue ScaledQuotas(const pe::JsonValue& catalogue, int factor);

struct GameSceneFixture {
    std::unique_ptr<pe::Engine> engine;
    int level = 0;
    int quota = 0;
    /// False when the scene made no player creature (nothing was run then).
    bool hasPlayer = false;
    /// Builds the game scene at the densest level with `factor` times its quotas
    /// and runs it until the population is complete; `host` (may be null) is installed first,
    /// then `backends` (may be empty) installs whatever else the run draws or plays with.
    explicit GameSceneFixture(int factor, std::unique_ptr<pe::HostBridge> host = nullptr, int width = 1280,
                              int height = 720, std::function<void(pe::Engine&)> backends = {});
    /// Live enemies now.
    int live() const;
};

}  // namespace bench
