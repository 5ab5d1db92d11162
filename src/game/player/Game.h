// Game: shows the map of the saved level (map 1 for levels 0 to 8, map 2 from 9).
#pragma once
#include "engine/core/engine.h"

namespace pe {

class Game : public Behaviour<Game> {
    PE_COMPONENT(Game)
  public:
    /// Set when the component is created.
    inline static Ref<Game> instance;

    /// The two maps (scene objects).
    Ref<Object> map_1;
    Ref<Object> map_2;

    void Awake() override;
    void Start() override;

    /// Shows the map of the saved level and hides the other.
    void ShowMap();
    /// Switches from map 1 to map 2; nothing when map 1 is already hidden.
    void ChangeMap();
};

}  // namespace pe
