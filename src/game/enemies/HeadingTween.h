// HeadingTween: turns its object to a world rotation over a duration the
// short way, easing out. Added to an enemy the first time it turns.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class HeadingTween : public Behaviour<HeadingTween> {
    PE_COMPONENT(HeadingTween)
  public:
    /// Starts a new turn from the current rotation (replacing a running one).
    void Begin(const Quat& target, float seconds);
    bool running() const { return running_; }
    void Update() override;
    void OnDisable() override { running_ = false; }

  private:
    Quat from_{1, 0, 0, 0}, to_{1, 0, 0, 0};
    float duration_ = 0.5f, elapsed_ = 0;
    bool running_ = false;
};

}  // namespace pe
