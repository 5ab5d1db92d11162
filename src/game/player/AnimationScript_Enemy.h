// AnimationScript_Enemy: the enemy creatures' counterpart of the player's
// animation component; its run parameter is "IsEnemyRun". A new enemy starts
// running when it is created and keeps running while its copy is reused.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class Animator;

/// Animation states of an enemy creature.
enum class AnimationEnemyState : int { Idle = 0, Run = 1, Attack = 2, Hit = 3 };

class AnimationScript_Enemy : public Behaviour<AnimationScript_Enemy> {
    PE_COMPONENT(AnimationScript_Enemy)
  public:
    /// The most recently created enemy animation component (read by no one).
    inline static Ref<AnimationScript_Enemy> instance;

    /// The animator on the same object, fetched when the component is created.
    Ref<Animator> animator;
    /// The last state applied.
    AnimationEnemyState currentState = AnimationEnemyState::Idle;
    /// Hash of "IsEnemyRun".
    int runHash;
    /// Hash of "IsAttack".
    int attackHash;
    /// Hash of "IsHit".
    int hitHash;

    /// A script with the parameter hashes filled in.
    AnimationScript_Enemy();
    /// A copy for a template copy (the animator is found again).
    AnimationScript_Enemy(const AnimationScript_Enemy&);
    void Awake() override;

    /// Applies a state; the state already applied and values outside 0..3 are ignored.
    void ChangeAnimationState(AnimationEnemyState state);
};

}  // namespace pe
