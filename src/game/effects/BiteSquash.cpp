/*
 * Stretches and squashes the skin child over one gulp and freezes the animator for short holds.
 * Bite and HitStop only set timers, which Update runs down independently, so a gulp goes on while
 * the animation is held. A negative time_ means no gulp is under way.
 */
#include "game/effects/BiteSquash.h"

#include <cmath>
#include <numbers>

#include "engine/anim/animator.h"
#include "engine/core/time.h"

namespace pe {

void BiteSquash::Start() {
    if (Object* skin = gameObject()->FindChild("Skin")) {
        skin_ = skin;
        // The gulp scales from this stored value rather than the current scale, so repeated or
        // interrupted gulps do not add up.
        restScale_ = skin->localScale();
    }
}

void BiteSquash::Bite() {
    time_ = 0;
}

void BiteSquash::HitStop(float seconds) {
    Animator* animator = GetComponent<Animator>();
    if (!animator || seconds <= 0) return;
    // The speed is saved only when no hold is running; during one the animator is already at 0,
    // and saving that would leave it frozen. A second call replaces the time left instead of
    // adding to it.
    if (hold_ <= 0) heldSpeed_ = animator->speed;
    animator->speed = 0;
    hold_ = seconds;
}

void BiteSquash::Update() {
    const float dt = Time::deltaTime();
    if (hold_ > 0) {
        hold_ -= dt;
        if (hold_ <= 0)
            if (Animator* animator = GetComponent<Animator>()) animator->speed = heldSpeed_;
    }
    if (time_ < 0) return;
    Object* skin = skin_.TryGet();
    if (!skin) {
        time_ = -1;
        return;
    }
    time_ += dt;
    // The lower limit keeps a length of 0 from dividing by zero.
    const float u = time_ / std::max(length, 0.01f);
    if (u >= 1) {
        skin->SetLocalScale(restScale_);
        time_ = -1;
        return;
    }
    // Forward stretch in the first half, a wide squash in the second, dying away.
    const float k = amount * std::sin(u * 2 * std::numbers::pi_v<float>) * (1 - u);
    // With amount 0.22, a quarter of the way through k is 0.165, giving 1.165 along z and 0.9175
    // across; at three quarters k is -0.055, giving 0.945 and 1.0275.
    skin->SetLocalScale(restScale_ * Vec3(1 - 0.5f * k, 1 - 0.5f * k, 1 + k));
}

}  // namespace pe
