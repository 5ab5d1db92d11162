/*
 * Watches the current player creature and turns what happens to it into an offset of the camera's
 * view. Update compares the creature and its health with the previous frame, starts the shake or
 * step-back timers, advances them and then writes the sum of both moves to the camera. A timer of
 * -1 is idle, and both moves can run together.
 */
#include "game/effects/CameraJuice.h"

#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/effects/BiteSquash.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"

namespace pe {

void CameraJuice::Shake() {
    shakeTime_ = 0;
}

void CameraJuice::StepBack() {
    stepTime_ = 0;
}

void CameraJuice::Update() {
    PlayerPool* pool = PlayerPool::instance.TryGet();
    Object* player = pool ? pool->currentPlayer.TryGet() : nullptr;
    if (player != watched_.TryGet()) {
        // A new creature: an evolved one when the interface is in its level-up.
        watched_ = player;
        // Health of different creatures must not be compared: -1 makes the next reading only a
        // starting value, so swapping to a creature with less health does not shake the view.
        lastHealth_ = -1;
        const UIManager* ui = UIManager::_instance.TryGet();
        if (player && ui && ui->isUpLevel) {
            StepBack();
            if (Object* burst = evolveBurst.TryGet()) {
                // Switching the effect off first makes it start over even if it is still showing,
                // and it is moved while hidden so that it appears at the new creature.
                burst->SetActive(false);
                burst->SetPosition(player->position());
                burst->SetActive(true);
            }
        }
    }
    if (const PlayerController* pc = player ? player->GetComponent<PlayerController>() : nullptr) {
        if (lastHealth_ >= 0 && pc->playerHP < lastHealth_) {
            Shake();
            if (auto* squash = player->GetComponent<BiteSquash>()) squash->HitStop(hitStop);
        }
        lastHealth_ = pc->playerHP;
    }
    const float dt = Time::deltaTime();
    // Time is added only to a running timer, and one that passes its length goes idle before
    // Offset runs, so the fractions there stay within 0 to 1.
    if (shakeTime_ >= 0 && (shakeTime_ += dt) > shakeLength) shakeTime_ = -1;
    if (stepTime_ >= 0 && (stepTime_ += dt) > stepBackLength) stepTime_ = -1;
    // The offset is assigned, not accumulated, so the view returns to rest by itself once both
    // timers are idle.
    if (Camera* camera = GetComponent<Camera>()) camera->viewOffset = Offset(*camera);
}

Vec3 CameraJuice::Offset(const Camera& camera) const {
    Vec3 offset(0);
    const Object* cam = camera.gameObject();
    if (shakeTime_ >= 0) {
        // Two unrelated wobbles across the view, dying away.
        const float u = shakeTime_ / shakeLength, fade = (1 - u) * (1 - u);
        // The factor of two pi makes the multipliers below cycles per second: 23 sideways and 17
        // up and down.
        const float t = shakeTime_ * 2 * std::numbers::pi_v<float>;
        offset += cam->right() * (shakeAmount * fade * std::sin(t * 23.0f)) +
                  cam->up() * (shakeAmount * 0.7f * fade * std::sin(t * 17.0f + 1.3f));
    }
    if (stepTime_ >= 0) {
        // Out quickly while the creature grows, then slowly back in.
        const float u = stepTime_ / stepBackLength;
        // The move rises on a quarter sine to 1 at u = 0.3, then falls on half a cosine: 0.5 at u
        // = 0.65 and 0 at u = 1. Both parts give 1 where they meet, so the view does not jump.
        const float k = u < 0.3f ? std::sin(u / 0.3f * std::numbers::pi_v<float> * 0.5f)
                                 : 0.5f + 0.5f * std::cos((u - 0.3f) / 0.7f * std::numbers::pi_v<float>);
        const PlayerPool* pool = PlayerPool::instance.TryGet();
        const Object* player = pool ? pool->currentPlayer.TryGet() : nullptr;
        // Scaling by distance keeps the step in proportion to the view: 10 units away with
        // stepBack 0.3 it peaks at 3 units. Without a player 10 is used.
        const float distance = player ? glm::length(cam->position() - player->position()) : 10.0f;
        offset -= cam->forward() * (stepBack * distance * k);
    }
    return offset;
}

}  // namespace pe
