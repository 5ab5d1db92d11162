// EnemyData: one enemy entry of a species record, as a typed record.
#pragma once
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace pe {

struct EnemyData {
    int32_t enemyIndex = 0;    ///< Enemy species number (position in the enemy template table).
    std::string enemyName;     ///< Name of the enemy species.
    int32_t enemyDensity = 0;  ///< Live copies kept around the player (the quota).
    int32_t enmeyExp = 0;      ///< Nominal experience of the enemy.
    bool isHarmful = false;    ///< Whether the enemy can hurt the player at this level.
};
PE_JSON_RECORD(EnemyData, enemyIndex, enemyName, enemyDensity, enmeyExp, isHarmful)

}  // namespace pe
