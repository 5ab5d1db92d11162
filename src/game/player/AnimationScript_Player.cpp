/*
 * Passes state requests through a duplicate check to the shared creature helper, and routes the
 * attack clip's event back to the PlayerController on the same object.
 */
#include "game/player/AnimationScript_Player.h"

#include "engine/anim/animator.h"
#include "game/player/CreatureAnimation.h"
#include "game/player/PlayerController.h"

namespace pe {

AnimationScript_Player::AnimationScript_Player()
    : runHash(Animator::StringToHash("IsRun")),
      attackHash(Animator::StringToHash("IsAttack")),
      hitHash(Animator::StringToHash("IsHit")) {}

AnimationScript_Player::AnimationScript_Player(const AnimationScript_Player&) = default;

void AnimationScript_Player::Awake() {
    instance = this;
    animator = GetComponent<Animator>();
    currentState = AnimationState::Idle;
    ChangeAnimationState(AnimationState::Idle);
    // The attack clip's strike finishes the kill the invincible creature began.
    if (Animator* a = animator.TryGet()) {
        Ref<Object> self = gameObject();
        // The callback holds a handle instead of this, so an event that arrives after the object
        // is gone does nothing.
        a->AddEventListener("KillAttackEnemy", [self] {
            if (Object* o = self.TryGet())
                if (auto* pc = o->GetComponent<PlayerController>()) pc->KillAttackEnemy();
        });
    }
}

void AnimationScript_Player::ChangeAnimationState(AnimationState state) {
    // Attack requested twice in a row sets its trigger once; another state must be applied in
    // between to fire it again.
    if (state == currentState) return;
    if (ApplyCreatureState(animator, static_cast<int>(state), runHash, attackHash, hitHash))
        currentState = state;
}

}  // namespace pe
