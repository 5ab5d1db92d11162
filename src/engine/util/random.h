// The engine's random generator: a seedable xoshiro128** stream, the same on
// every platform for a given seed. Seed 0 draws a seed from the clock and the
// system's entropy; `seed()` tells which one was used, so a run can be replayed.
#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace pe {

class Random {
  public:
    explicit Random(uint64_t seed = 0);

    /// Starts the stream again from a seed (0: a fresh one).
    void Reseed(uint64_t seed);
    /// The seed the stream started from.
    uint64_t seed() const { return seed_; }

    /// An integer in [min, max); min when max <= min.
    int Range(int min, int max);
    /// A float in [min, max], both ends included (the ends may be given either way round).
    float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    float value();
    /// A point uniformly inside the unit circle (length at most 1).
    Vec2 InsideUnitCircle();
    /// 32 random bits.
    uint32_t NextU32();

  private:
    uint64_t seed_ = 0;
    uint32_t s_[4] = {};
};

}  // namespace pe
