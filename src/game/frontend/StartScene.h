// StartScene: the start scene's component: its button opens the game scene.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class StartScene : public Behaviour<StartScene> {
    PE_COMPONENT(StartScene)
  public:
    /// Stores "game" as the scene to open and opens it.
    void StartGame();
};

}  // namespace pe
