#include "game/input/Rocker.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/data/GameUtil.h"
#include "game/player/AnimationScript_Player.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"

namespace pe {

namespace {

// The first active PlayerController of the active scene, or nullptr.
PlayerController* FindFirstPlayerController() {
    for (const auto& root : Engine::Get().activeScene().roots())
        if (auto* pc = root->GetComponentInChildren<PlayerController>()) return pc;
    return nullptr;
}

}  // namespace

Rocker::Rocker() = default;
Rocker::Rocker(const Rocker&) = default;

void Rocker::Start() {
    rockerBg = rocker->gameObject()->parent();
    if (RectTransform* rt = rockerBg->rectTransform()) {
        homeAnchored_ = true;
        homeAnchoredPosition_ = rt->anchoredPosition();
    }
    PlayerController* found = FindFirstPlayerController();
    controller = found;
    isCanMoveRocker = true;
    Log::Info(std::string("得到玩家") + (found ? found->name() + " (PlayerController)" : std::string()));
}

void Rocker::FixedUpdate() {
    // While play is held (before the start, in death, while evolving) nothing
    // is steered; presses and releases are still followed, so that a release
    // brings the pad home and a finger put down meanwhile steers once play goes on.
    const bool open = UIManager::InPlay();
    const Vec2 pointer = Input::mousePosition();
    const Vec3 p(pointer.x, pointer.y, 0);
    Object* knob = rocker->gameObject();

    if (Input::GetMouseButtonDown(0)) {
        // The zone is authored for a 1920 x 1080 interface: it scales with the
        // pad's interface, so that it covers the same corner on any screen.
        const float scale = std::max(1e-3f, rockerBg->lossyScale().x);
        if (p.x >= kZoneWidth * scale || p.y >= kZoneHeight * scale) {
            isCanMoveRocker = false;
            return;
        }
        isCanMoveRocker = true;
        Log::Info("点击屏幕位置" + VectorText(p));
        beginPos = p;
        rockerBg->SetActive(true);
        rockerBg->SetPosition(beginPos);
    } else if (Input::GetMouseButton(0)) {
        if (!open || !isCanMoveRocker) return;
        const Vec3 d = p - beginPos;
        const float len = glm::length(d);
        const Vec3 dir = len > 1e-5f ? d / len : Vec3(0);
        const float dist = std::clamp(len, 0.0f, canMoveMaxDistance);
        knob->SetLocalPosition(dir * dist);
        if (!controller || controller->IsBeingDestroyed())
            controller = PlayerPool::instance->currentPlayer->GetComponent<PlayerController>();
        controller->Move(ScreenToWorldDirection(dir));
        AnimationScript_Player::instance->ChangeAnimationState(AnimationState::Run);
    } else if (Input::GetMouseButtonUp(0) && isCanMoveRocker) {
        Release();
    } else {
        SteerByStick(open);
    }
}

void Rocker::SteerByStick(bool open) {
    // Keys and a gamepad's stick push the knob as a finger would from the
    // pad's home: the same knob, the same steering, the same release.
    const Vec2 stick = Input::steering();
    if (stick == Vec2(0)) {
        if (stickSteering_) {
            stickSteering_ = false;
            Release();
        }
        return;
    }
    if (!open) return;
    stickSteering_ = true;
    const Vec3 push(stick.x, stick.y, 0);
    rocker->gameObject()->SetLocalPosition(push * canMoveMaxDistance);
    if (!controller || controller->IsBeingDestroyed())
        controller = PlayerPool::instance->currentPlayer->GetComponent<PlayerController>();
    controller->Move(ScreenToWorldDirection(push));
    AnimationScript_Player::instance->ChangeAnimationState(AnimationState::Run);
}

void Rocker::Release() {
    if (AnimationScript_Player::instance)
        AnimationScript_Player::instance->ChangeAnimationState(AnimationState::Idle);
    beginPos = Vec3(0);
    rocker->gameObject()->SetLocalPosition(Vec3(0));
    if (homeAnchored_)
        rockerBg->rectTransform()->SetAnchoredPosition(homeAnchoredPosition_);
    else
        rockerBg->SetLocalPosition(kHomeLocal);
}

}  // namespace pe
