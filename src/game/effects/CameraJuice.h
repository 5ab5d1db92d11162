// CameraJuice: presentation moves of the main camera that the game's rules
// never see. When the player creature loses health the view shakes briefly and
// the creature's animation holds still for a moment (hit-stop); when an evolved
// creature grows in, the view steps back while it grows and a burst of light
// (`evolveBurst`, a scene effect with a CrumbBurst) goes off where it stands.
// Only the camera's view offset moves: the camera follower steers as before.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class Camera;

class CameraJuice : public Behaviour<CameraJuice> {
    PE_COMPONENT(CameraJuice)
  public:
    /// Seconds and size (world units) of the shake when hurt.
    float shakeLength = 0.32f;
    float shakeAmount = 0.16f;
    /// Seconds the hurt creature's animation holds still.
    float hitStop = 0.07f;
    /// How far the view steps back while an evolved creature grows in (a fraction
    /// of its distance to the creature) and how long the move takes (seconds).
    float stepBack = 0.3f;
    float stepBackLength = 1.6f;
    /// Shown at the creature when an evolved one appears (inactive until then).
    Ref<Object> evolveBurst;

    void Update() override;
    /// Starts a shake (again from its start).
    void Shake();
    /// Starts the step back of an evolution.
    void StepBack();

  private:
    Vec3 Offset(const Camera& camera) const;
    Ref<Object> watched_;
    int lastHealth_ = -1;
    float shakeTime_ = -1;
    float stepTime_ = -1;
};

}  // namespace pe
