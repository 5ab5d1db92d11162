#include "engine/ui/gui.h"

namespace pe {
GuiSystem::GuiSystem() = default;
GuiSystem::~GuiSystem() = default;
void GuiSystem::BeginPass() {}
void GuiSystem::EndPass() {}
}  // namespace pe
