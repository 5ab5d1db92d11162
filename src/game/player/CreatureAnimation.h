// The four animation states every creature shares (0 idle, 1 run, 2 attack,
// 3 hit) and how each drives the creature's animator.
#pragma once
#include "engine/anim/animator.h"
#include "engine/core/ref.h"

namespace pe {

/// Sets the animator's parameters for a state; false (and nothing touched) for
/// a value outside 0..3.
inline bool ApplyCreatureState(const Ref<Animator>& animator, int state, int runHash, int attackHash,
                               int hitHash) {
    switch (state) {
        case 0:
            animator->SetBool(runHash, false);
            return true;
        case 1:
            animator->SetBool(runHash, true);
            return true;
        case 2:
            animator->SetTrigger(attackHash);
            return true;
        case 3:
            animator->SetTrigger(hitHash);
            return true;
        default:
            return false;
    }
}

}  // namespace pe
