// The engine's random generator (seedable).
#pragma once
#include <cstdint>

namespace pe {

class Random {
public:
    explicit Random(uint64_t seed = 0);
};

}  // namespace pe
