// The game scene "game": camera, light, the two maps, the interface objects
// the game looks up by name, the managers, and every template.
#pragma once

namespace pe {
class Engine;
}

namespace pe::content {

/// Registers the builder of the scene "game".
void RegisterGameScene(pe::Engine& engine);
/// Builds the game scene into the scene being built (the registered builder).
void BuildGameScene();

}  // namespace pe::content
