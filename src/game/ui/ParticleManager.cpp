/*
 * Effects come from the shared instance pool and sit under one parent; a coroutine started with
 * each one returns it.
 */
#include "game/ui/ParticleManager.h"

#include "game/pools/InstancePool.h"

namespace pe {

void ParticleManager::Awake() {
    instance = this;
}

void ParticleManager::Start() {
    // Warms the pool only when the parent has no children yet.
    if (particleParent->childCount() == 0)
        InstancePool::WarmPool(levelUpParticle.Get(), 1, particleParent.Get(), false);
}

void ParticleManager::ShowParticle(const Vec3& pos, int type) {
    if (type != 1) return;
    Object* effect =
        InstancePool::CreateObject(levelUpParticle.Get(), particleParent.Get(), pos, QuatFromEuler(Vec3(0)));
    StartCoroutine(ReleaseParticle(effect));
}

Coroutine ParticleManager::ReleaseParticle(Ref<Object> particle) {
    co_await WaitForSeconds(1.0f);
    InstancePool::ReleaseObject(particle.Get());
}

void ParticleManager::RealeaseAllParticle() {
    Object* parent = particleParent.Get();
    for (int i = 0; i < parent->childCount(); ++i) {
        // Walking by index relies on ReleaseObject leaving the child under this parent; otherwise
        // the next child would be skipped.
        Object* child = parent->GetChild(i);
        if (child->activeSelf()) InstancePool::ReleaseObject(child);
    }
}

}  // namespace pe
