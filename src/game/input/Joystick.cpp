/*
 * Turns touch events into a knob offset and, on each physics tick, that offset into movement. The
 * pointer handlers pass screen positions to PointerDownAt and DragTo, and EndDrag recentres
 * everything. FixedUpdate reads only the knob's local position, so a centred knob sends a zero
 * vector. PointerDownAt must come before DragTo, which measures from pointDownPos.
 */
#include "game/input/Joystick.h"

#include <algorithm>

#include "engine/ui/events.h"
#include "game/data/GameUtil.h"
#include "game/player/AnimationScript_Player.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"

namespace pe {

Joystick::Joystick() = default;
Joystick::Joystick(const Joystick&) = default;

void Joystick::Awake() {
    instance = this;
}

void Joystick::Start() {
    const Vec3 home = rockerBg->position();
    moveBackPos = Vec2(home.x, home.y);
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    PointerDownAt(eventData.position);
}
void Joystick::OnBeginDrag(PointerEventData&) {}
void Joystick::OnDrag(PointerEventData& eventData) {
    DragTo(eventData.position);
}
void Joystick::OnEndDrag(PointerEventData&) {
    EndDrag();
}

void Joystick::PointerDownAt(const Vec2& p) {
    rockerBg->SetPosition(Vec3(p.x, p.y, 0));
    pointDownPos = p;
}

void Joystick::DragTo(const Vec2& p) {
    AnimationScript_Player::instance->ChangeAnimationState(AnimationState::Run);
    const Vec2 d = p - pointDownPos;
    const float raw = glm::length(d);
    // A drag of almost no length gets a zero direction instead of a division by zero.
    const Vec2 dir = raw > 1e-5f ? d / raw : Vec2(0);
    // With maxRadius 100, a drag of (300, 400) has length 500 and direction (0.6, 0.8), so the
    // knob sits (60, 80) from the touch-down point.
    const float len = std::clamp(raw, 0.0f, maxRadius);
    rocker->SetPosition(Vec3(pointDownPos.x + len * dir.x, pointDownPos.y + len * dir.y, 0));
}

void Joystick::EndDrag() {
    AnimationScript_Player::instance->ChangeAnimationState(AnimationState::Idle);
    rockerBg->SetPosition(Vec3(moveBackPos.x, moveBackPos.y, 0));
    rocker->SetLocalPosition(Vec3(0));
}

void Joystick::FixedUpdate() {
    if (!UIManager::InPlay()) return;
    // The controller is fetched again from the pool's current player once the held one is gone.
    if (!controller || controller->IsBeingDestroyed())
        controller = PlayerPool::instance->currentPlayer->GetComponent<PlayerController>();
    const Vec3 k = rocker->localPosition();
    // A knob at (60, 80) gives Move(-80, 0, 60).
    controller->Move(Vec3(-k.y, 0, k.x));
}

}  // namespace pe
