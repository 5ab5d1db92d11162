// Creation, activation, first frame and steering of the player creature.
#include "game/player/PlayerController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/data/CreatureTable.h"
#include "game/data/DataSave.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyPool.h"
#include "game/pools/InstancePool.h"
#include "game/ui/UIManager.h"

namespace pe {

PlayerController::PlayerController() = default;
PlayerController::PlayerController(const PlayerController&) = default;

void PlayerController::Awake() {
    instance = this;
}

// Activation: a fresh creature (or one activated again) starts at full health
// with the skin of the current boost and the label of the saved level.
void PlayerController::OnEnable() {
    playerHP = 3;
    flickerTimes = 6;
    // The boost flag is not reset here, so a creature activated again during invincibility keeps
    // the invincible skin.
    ApplySkinMaterial(isInvincible ? 1 : 0);
    playerName = CreatureTable::LevelLabel(DataSave::getInstance().GetCurrentLevel());
    UIManager::_instance->UpdateSpeiesBtnInfo();
}

// The index is not range-checked against the two materials; callers pass 0 or 1. The skin must be
// the first child and carry a skinned renderer, otherwise this throws.
void PlayerController::ApplySkinMaterial(int index) {
    Object* o = gameObject();
    if (o->childCount() == 0) throw MissingReferenceError("the creature has no skin child");
    auto* skin = o->GetChild(0)->GetComponent<SkinnedMeshRenderer>();
    if (!skin) throw MissingReferenceError("the creature's skin has no skinned renderer");
    skin->SetMaterial(twoMaters[static_cast<size_t>(index)]);
}

void PlayerController::Start() {
    Object* o = gameObject();
    camera = Camera::main();
    rigi = GetComponent<Rigidbody>();
    expParent = Find("ExpParent");
    bubbleParent = Find("BubbleParent");
    if (o->childCount() > 0) skinMeshObj = o->GetChild(0);

    auto* box = GetComponent<BoxCollider>();
    if (!box) throw MissingReferenceError("the creature has no box collider");
    // A bounds height of 2 at vertical scale 1.5 gives 3; OnGUI adds this to the creature's y to
    // place the label above it.
    playerHeight = box->bounds().size().y * o->localScale().y;

    // Pools are warmed only while their container is empty, so a later creature does not fill them
    // again.
    if (expParent->childCount() == 0) InstancePool::WarmPool(expTemplate, 10, expParent, false);
    // Bubbles and death effects share this container, so one check covers both pools.
    if (bubbleParent->childCount() == 0) {
        InstancePool::WarmPool(bubbleTemplate, 10, bubbleParent, false);
        InstancePool::WarmPool(enemyDieParticle, 5, bubbleParent, false);
    }

    playerBeginPosY = o->position().y;
    Log::Info("玩家开始位置的Y值" + FloatText(playerBeginPosY));
    Log::Info("玩家移动的方向" + VectorText(rigi->velocity()));

    isCanShowHP = true;
    Invoke("SetHPHide", 1.0f, [this] { SetHPHide(); });
    // Both flags start false, so until this point trigger contacts eat nothing and Move refuses to
    // steer.
    isCanEatEnemy = true;
    isCanMove = true;
}

void PlayerController::Update() {
    // The eat chain: eats less than 2 s apart climb it, a longer pause restarts it.
    if (eatInterVal > 0 && isCanCountTime) {
        eatInterVal -= Time::deltaTime();
        if (eatInterVal <= 0) {
            isCanCountTime = false;
            // Refilling the window here lets the next eat start from the first sound with a full 2
            // s.
            eatInterVal = 2;
            eatIndex = 0;
        }
    }
}

void PlayerController::Move(const Vec3& direction) {
    // The test uses squared length, so directions shorter than about 0.00001 count as no input and
    // never reach normalize, which cannot handle a zero vector. Clearing isMoving also stops
    // OnTriggerEnter from eating.
    if (glm::dot(direction, direction) < 1e-10f || !isCanMove) {
        isMoving = false;
        return;
    }
    isMoving = true;
    // Only the direction counts: a half-pushed joystick glides as fast as a full one.
    const Vec3 n = glm::normalize(direction);
    const float dt = Time::deltaTime();
    Object* o = gameObject();
    o->SetPosition(o->position() + n * dt * moveSpeed);
    // x comes first so that the angle is measured from +z: (1, 0, 0) gives 90 and (0, 0, -1) gives
    // 180.
    angleOfLine = std::atan2(n.x, n.z) * 180.0f / std::numbers::pi_v<float>;
    const Quat heading = QuatAngleAxis(angleOfLine, Vec3(0, 1, 0));
    // At dt 0.02 and turnSpeed 15 the creature closes 0.3 of the remaining turn; the cap keeps a
    // long tick from turning past the heading.
    o->SetRotation(glm::slerp(o->rotation(), heading, std::min(1.0f, dt * turnSpeed)));
    EnemyPool::instance->JudgeIsOutRange();
}

void PlayerController::ResetRun() {
    isCanMove = true;
}

Coroutine PlayerController::RecoverSpeed(Ref<Object> enemy) {
    co_await WaitForFixedUpdate();
    if (auto* ec = enemy->GetComponent<EnemyController>()) ec->moveSpeed /= 2;
}

}  // namespace pe
