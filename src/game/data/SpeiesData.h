// SpeiesData: one species record of the catalogue, as a typed record (used by
// the alternative file loader; the game reads the tree directly).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "game/data/EnemyData.h"

namespace pe {

struct SpeiesData {
    int32_t level = 0;                    ///< Level number of the record.
    std::string levelName;                ///< Name of the level.
    int32_t sceneIndex = 0;               ///< Map number (1 cells, 2 sea).
    std::string sceneName;                ///< Scene the level plays in.
    int32_t playerIndex = 0;              ///< Player template index.
    std::string playerName;               ///< Species name shown in dialogs.
    int32_t upgradeExp = 0;               ///< Experience at which the player evolves.
    std::vector<EnemyData> enemyDataArr;  ///< Enemy species of the level.
};
PE_JSON_RECORD(SpeiesData, level, levelName, sceneIndex, sceneName, playerIndex, playerName, upgradeExp,
               enemyDataArr)

}  // namespace pe
