#include "engine/render/render_world.h"

namespace pe {
RenderWorld::RenderWorld() = default;
RenderWorld::~RenderWorld() = default;
void RenderWorld::BeginFrame() {}
}  // namespace pe
