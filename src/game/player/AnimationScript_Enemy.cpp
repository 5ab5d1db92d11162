#include "game/player/AnimationScript_Enemy.h"

#include "engine/anim/animator.h"

namespace pe {

AnimationScript_Enemy::AnimationScript_Enemy()
    : runHash(Animator::StringToHash("IsEnemyRun")),
      attackHash(Animator::StringToHash("IsAttack")),
      hitHash(Animator::StringToHash("IsHit")) {}

AnimationScript_Enemy::AnimationScript_Enemy(const AnimationScript_Enemy&) = default;

void AnimationScript_Enemy::Awake() {
    instance = this;
    animator = GetComponent<Animator>();
    ChangeAnimationState(AnimationEnemyState::Run);
}

void AnimationScript_Enemy::ChangeAnimationState(AnimationEnemyState state) {
    if (state == currentState) return;
    switch (state) {
        case AnimationEnemyState::Idle:
            animator->SetBool(runHash, false);
            break;
        case AnimationEnemyState::Run:
            animator->SetBool(runHash, true);
            break;
        case AnimationEnemyState::Attack:
            animator->SetTrigger(attackHash);
            break;
        case AnimationEnemyState::Hit:
            animator->SetTrigger(hitHash);
            break;
        default:
            return;
    }
    currentState = state;
}

}  // namespace pe
