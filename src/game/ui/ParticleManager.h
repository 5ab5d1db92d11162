// ParticleManager: hands out a pooled level-up effect at a position and takes
// it back after one second. The evolution's own particles live on the
// creature templates; this manager serves effects placed in the scene.
#pragma once
#include "engine/core/coroutine.h"
#include "engine/core/engine.h"

namespace pe {

class ParticleManager : public Behaviour<ParticleManager> {
    PE_COMPONENT(ParticleManager)
  public:
    /// The live instance; set when the component is created.
    inline static Ref<ParticleManager> instance;

    /// Template of the level-up effect.
    Ref<Object> levelUpParticle;
    /// The object under which the effects live.
    Ref<Object> particleParent;

    void Awake() override;
    void Start() override;

    /// Shows the effect of kind `type` at the world position; 1 is the level-up effect, the only kind.
    void ShowParticle(const Vec3& pos, int type);
    /// Gives an effect back after one second.
    Coroutine ReleaseParticle(Ref<Object> particle);
    /// Gives back every active effect under particleParent.
    void RealeaseAllParticle();
};

}  // namespace pe
