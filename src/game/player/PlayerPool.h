// PlayerPool: makes the one player creature of the saved level at the spawn
// point, grows it into view, points the following camera at it and eases the
// camera's field of view to suit the species' size. Every rebuild of a run
// destroys the creature (ClearPlayer) and asks for a new one (CreatePlayer).
#pragma once
#include <array>

#include "engine/core/engine.h"

namespace pe {

class PlayerPool : public Behaviour<PlayerPool> {
    PE_COMPONENT(PlayerPool)
  public:
    /// The spawner of the current scene; set when the component is created.
    inline static Ref<PlayerPool> instance;
    /// The spawner of the current scene; raises the missing-reference error, saying so, when there is none.
    static PlayerPool& Get();
    /// The current player creature; raises the missing-reference error, naming what is missing (the
    /// spawner or its creature), when there is none.
    static Object& CurrentPlayer();

    /// The current player creature (a copy of a player template).
    Ref<Object> currentPlayer;
    /// Spawn point of the next creature (the level-up check moves it to the creature).
    Vec3 beginPos{295.0f, 75.1977f, 275.0f};
    /// Not read by any operation.
    Vec3 beginPos_1{70.4f, 105.1977f, 51.2f};
    /// The field of view being animated (degrees); copied to the camera while it differs from targetFOV.
    float defaultFOVValue = 31;
    /// Field of view of the current level (degrees).
    float targetFOV = 0;
    /// The field-of-view steps (degrees).
    std::array<float, 5> fovValueArr{35, 43, 51, 61, 65};
    /// Not read by any operation.
    float FOVSpeed = 100;

    void Awake() override;
    /// Activation (scene start) makes the creature of the saved level.
    void OnEnable() override;
    void Start() override;
    void Update() override;

    /// Spawns and grows in the creature of the saved level; clears the death state.
    void CreatePlayer();
    /// Destroys the current creature outright.
    void ClearPlayer();
    /// A copy of the template from the instance pool, under this spawner.
    Object* GetPlayer(Object* tmpl, const Vec3& position, const Quat& rotation);
    /// The uniform scale the creature of the saved level grows to.
    float GetPlayerSpeciesScale();
    /// Starts the 3 s field-of-view tween towards the saved level's step.
    void ChangeCameraFOV();
    /// Shows the creature's "shengji" level-up effect, if it has one.
    void PlayShengJiTeXiao();
    /// Gives a copy back to the instance pool.
    void ReleasePlayer(Object* copy);

    /// Index into fovValueArr for a level.
    static int FovIndexForLevel(int level);
};

}  // namespace pe
