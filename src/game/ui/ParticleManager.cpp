#include "game/ui/ParticleManager.h"

#include "game/enemies/EnemyLinks.h"

namespace pe {

namespace L = enemy_links;  // the instance pool is reached through the same wiring

void ParticleManager::Awake() {
    instance = this;
}

void ParticleManager::Start() {
    if (particleParent->childCount() == 0) L::WarmPool(levelUpParticle.Get(), 1, particleParent.Get(), false);
}

void ParticleManager::ShowParticle(const Vec3& pos, int type) {
    if (type != 1) return;
    Object* effect =
        L::CreateObject(levelUpParticle.Get(), particleParent.Get(), pos, QuatFromEuler(Vec3(0)));
    StartCoroutine(ReleaseParticle(effect));
}

Coroutine ParticleManager::ReleaseParticle(Ref<Object> particle) {
    co_await WaitForSeconds(1.0f);
    L::ReleaseObject(particle.Get());
}

void ParticleManager::RealeaseAllParticle() {
    Object* parent = particleParent.Get();
    for (int i = 0; i < parent->childCount(); ++i) {
        Object* child = parent->GetChild(i);
        if (child->activeSelf()) L::ReleaseObject(child);
    }
}

}  // namespace pe
