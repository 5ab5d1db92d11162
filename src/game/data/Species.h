// Species: the index type of both creature template tables (the player table
// by level 0 to 18, the enemy table by enemy species number 0 to 22).
#pragma once

namespace pe {

enum class Species : int {
    type_1 = 0,
    type_2,
    type_3,
    type_4,
    type_5,
    type_6,
    type_7,
    type_8,
    type_9,
    type_10,
    type_11,
    type_12,
    type_13,
    type_14,
    type_15,
    type_16,
    type_17,
    type_18,
    type_19,
    type_20,
    type_21,
    type_22,
    type_23,
    type_24,
};

}  // namespace pe
