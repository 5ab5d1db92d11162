// BiteSquash: the creature's body gulps at each bite (a stretch towards the
// food, then a squash as it swallows) and can be held still for a moment (the
// hit-stop when it is hurt). Only the skin child's scale and the animator's
// speed change: the creature's own placement and scale, which the game tweens,
// are left alone.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class BiteSquash : public Behaviour<BiteSquash> {
    PE_COMPONENT(BiteSquash)
  public:
    /// Seconds of one gulp.
    float length = 0.32f;
    /// Largest stretch or squash, as a fraction of the body's size.
    float amount = 0.22f;

    void Start() override;
    void Update() override;
    /// Starts a gulp (again from its start when one is under way).
    void Bite();
    /// Holds the creature's animation still for `seconds` (game time).
    void HitStop(float seconds);
    /// True while a gulp is under way.
    bool isGulping() const { return time_ >= 0; }

  private:
    Ref<Object> skin_;
    Vec3 restScale_{1};
    float time_ = -1;
    float hold_ = 0;
    float heldSpeed_ = 1;
};

}  // namespace pe
