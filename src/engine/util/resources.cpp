#include "engine/util/resources.h"

namespace pe {
Resources::Resources() = default;
Resources::~Resources() = default;
}  // namespace pe
