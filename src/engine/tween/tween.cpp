/*
 * Default construction and destruction for TweenSystem, with an Advance that does nothing.
 */
#include "engine/tween/tween.h"

namespace pe {
TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;
void TweenSystem::Advance(float, float) {}
}  // namespace pe
