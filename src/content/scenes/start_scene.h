// The start scene "StartScene": the title over the sea, and the button that
// opens the game through the StartScene component.
#pragma once

namespace pe {
class Engine;
}

namespace pe::content {

/// Registers the builder of the scene "StartScene".
void RegisterStartScene(pe::Engine& engine);
/// Builds the start scene into the scene being built (the registered builder).
void BuildStartScene();

}  // namespace pe::content
