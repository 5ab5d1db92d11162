#include "engine/util/random.h"

namespace pe {
Random::Random(uint64_t) {}
}  // namespace pe
