/*
 * Turns an object by storing its start and end rotations in Begin and blending between them each
 * frame until the duration has passed.
 */
#include "game/enemies/HeadingTween.h"

#include "engine/core/time.h"

namespace pe {

void HeadingTween::Begin(const Quat& target, float seconds) {
    from_ = gameObject()->rotation();
    to_ = target;
    // A quaternion and its negative stand for the same rotation, so only the path changes.
    if (glm::dot(from_, to_) < 0) to_ = -to_;  // the short way round
    duration_ = seconds;
    elapsed_ = 0;
    running_ = true;
    // Finishing here keeps a zero duration out of the division in Update.
    if (seconds <= 0) {
        gameObject()->SetRotation(to_);
        running_ = false;
    }
}

void HeadingTween::Update() {
    if (!running_) return;
    elapsed_ += Time::deltaTime();
    const float t = std::min(1.0f, elapsed_ / duration_);
    // At half the time, t = 0.5, the turn is already at 0.75.
    const float eased = 1 - (1 - t) * (1 - t);  // quadratic ease-out
    gameObject()->SetRotation(glm::normalize(glm::slerp(from_, to_, eased)));
    if (t >= 1) running_ = false;
}

}  // namespace pe
