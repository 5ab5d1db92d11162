// LevelUpParticle: carries an effect around an anchor (`cube`) about the
// anchor's up direction at rotateSpeed degrees per second until limitRotate
// degrees have been turned, then hides the anchor.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class LevelUpParticle : public Behaviour<LevelUpParticle> {
    PE_COMPONENT(LevelUpParticle)
  public:
    /// Degrees per second of the turn.
    float rotateSpeed = 20;
    /// Degrees after which the turn stops.
    float limitRotate = 450;
    /// The anchor: the turn goes round its position about its up direction.
    Ref<Object> cube;
    /// Degrees turned since the effect was last activated.
    float rotateValue = 0;

    void OnEnable() override;
    void Update() override;

    /// Turns `o` about the axis through `pivot` along `axis` by `degrees` (placement and facing).
    static void RotateAround(Object* o, const Vec3& pivot, const Vec3& axis, float degrees);
};

}  // namespace pe
