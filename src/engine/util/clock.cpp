#include "engine/util/clock.h"

namespace pe {
DeviceClock::DeviceClock() = default;
}  // namespace pe
