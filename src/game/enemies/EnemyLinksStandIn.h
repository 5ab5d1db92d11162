// Stand-ins for the player spawner and the interface controller, used while
// those components are not part of the build (and by tests that want a
// player without the whole spawner).
#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/texture.h"

namespace pe::enemy_links {

struct StandIn {
    /// The player creature when there is no spawner.
    Ref<Object> player;
    /// Interface play state when there is no interface controller.
    bool suspended = false;
    /// Label background when there is no interface controller.
    std::shared_ptr<Texture> levelBackground;
};

/// The stand-in state (one per process).
StandIn& standIn();

}  // namespace pe::enemy_links
