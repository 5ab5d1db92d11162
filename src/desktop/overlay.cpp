/*
 * Keeps the factory of the 2D pass in a function-local static; an empty one makes creation give
 * nullptr.
 */
#include "desktop/overlay.h"

namespace pe::desktop {

namespace {
OverlayFactory& Factory() {
    static OverlayFactory factory;
    return factory;
}
}  // namespace

void RegisterOverlayPass(OverlayFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<OverlayPass> CreateOverlayPass() {
    return Factory() ? Factory()() : nullptr;
}

}  // namespace pe::desktop
