// Root: a wrapper around a list of species records.
#pragma once
#include <vector>

#include "engine/json/json.h"
#include "game/data/SpeiesData.h"

namespace pe {

struct Root {
    std::vector<SpeiesData> speiesData;  ///< The records, level by level.
};
PE_JSON_RECORD(Root, speiesData)

}  // namespace pe
