// EnemyTypeData: one enemy kind of the current level and its quota, built by
// the enemy population manager from the level's enemy entries.
#pragma once
#include <cstdint>

#include "game/data/Species.h"

namespace pe {

struct EnemyTypeData {
    EnemyTypeData(Species es, int32_t mn) : enemySpecie(es), maxNum(mn) {}
    Species enemySpecie;  ///< Enemy species (from "enemyIndex").
    int32_t maxNum;       ///< Live copies kept (from "enemyDensity").
};

}  // namespace pe
