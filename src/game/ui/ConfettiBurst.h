// ConfettiBurst: the pieces under an interface element burst out from its
// centre when it is shown, flutter and fall, and fade out within `life`
// seconds (real time: a paused game does not freeze the celebration). Each
// piece's flight comes from its index, so the burst looks the same every time
// and takes nothing from the game's random numbers.
#pragma once
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/color.h"

namespace pe {

class ConfettiBurst : public Behaviour<ConfettiBurst> {
    PE_COMPONENT(ConfettiBurst)
  public:
    /// Seconds until the pieces are gone.
    float life = 2.6f;
    /// Launch speed (reference pixels per second) and pull down (per second squared).
    float speed = 2100;
    float gravity = 900;

    void OnEnable() override;
    void Update() override;

  private:
    void Place(float t);
    std::vector<Color> colors_;
    float time_ = 0;
};

}  // namespace pe
