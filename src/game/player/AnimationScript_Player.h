// AnimationScript_Player: turns the player creature's four animation states
// into its animator's parameters: "IsRun" (boolean) for idle and run, the
// triggers "IsAttack" and "IsHit" for the one-shot states. A request for the
// state already applied is ignored.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class Animator;

/// Animation states of the player creature.
enum class AnimationState : int { Idle = 0, Run = 1, Attack = 2, Hit = 3 };

class AnimationScript_Player : public Behaviour<AnimationScript_Player> {
    PE_COMPONENT(AnimationScript_Player)
  public:
    /// The most recently created player animation component (the newest creature).
    inline static Ref<AnimationScript_Player> instance;

    /// The animator on the same object, fetched when the component is created.
    Ref<Animator> animator;
    /// The last state applied (not what the animator is playing).
    AnimationState currentState = AnimationState::Idle;
    /// Hash of "IsRun".
    int runHash;
    /// Hash of "IsAttack".
    int attackHash;
    /// Hash of "IsHit".
    int hitHash;

    /// A script with the parameter hashes filled in.
    AnimationScript_Player();
    /// A copy for a template copy (the animator is found again).
    AnimationScript_Player(const AnimationScript_Player&);
    void Awake() override;

    /// Applies a state; the state already applied and values outside 0..3 are ignored.
    void ChangeAnimationState(AnimationState state);
};

}  // namespace pe
