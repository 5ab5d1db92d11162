#include "engine/ui/ui_system.h"

namespace pe {
UISystem::UISystem() = default;
UISystem::~UISystem() = default;
void UISystem::DispatchPointer(const Input&) {}
}  // namespace pe
