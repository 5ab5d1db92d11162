// StartScene: the plain title scene: one button that opens the game scene.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class StartScene : public Behaviour<StartScene> {
    PE_COMPONENT(StartScene)
  public:
    /// Stores "game" as the scene to open and opens it.
    void StartGame();
};

/// Registers the builder of the scene "StartScene".
void RegisterStartScene(Engine& engine);
/// Builds the start scene into the scene being built.
void BuildStartScene();

}  // namespace pe
