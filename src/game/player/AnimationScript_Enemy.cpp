/*
 * Drives an enemy's animator through hashed parameters and skips a state that is already applied.
 * The constructor computes the hashes, and Awake fetches the animator before requesting Run,
 * because ChangeAnimationState passes it to ApplyCreatureState.
 */
#include "game/player/AnimationScript_Enemy.h"

#include "engine/anim/animator.h"
#include "game/player/CreatureAnimation.h"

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
    // The state is recorded only on a true result; after a false one, the same request is tried
    // again next time.
    if (ApplyCreatureState(animator, static_cast<int>(state), runHash, attackHash, hitHash))
        currentState = state;
}

}  // namespace pe
