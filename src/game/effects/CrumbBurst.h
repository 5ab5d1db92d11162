// CrumbBurst: the pieces under an effect fly apart when it is shown: outwards
// from its centre, up, then down under a pull, shrinking away within `life`
// seconds. On a bite's effect it also makes the player creature gulp.
#pragma once
#include <vector>

#include "engine/core/engine.h"

namespace pe {

class CrumbBurst : public Behaviour<CrumbBurst> {
    PE_COMPONENT(CrumbBurst)
  public:
    /// Seconds until the pieces are gone.
    float life = 0.75f;
    /// How far the pieces fly out, as a multiple of where they rest.
    float spread = 2.2f;
    /// Upward speed at the start and the pull down (world units per second, per second squared).
    float rise = 2.0f;
    float fall = 5.0f;
    /// Makes the player creature gulp (BiteSquash) each time the effect is shown.
    bool squashesPlayer = true;

    void OnEnable() override;
    void Update() override;

  private:
    void Place(float t);
    std::vector<Vec3> restPositions_;
    std::vector<Vec3> restScales_;
    float time_ = 0;
};

}  // namespace pe
