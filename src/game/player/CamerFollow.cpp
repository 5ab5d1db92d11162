/*
 * Places the main camera on a sphere around the followed creature, either at once or by easing,
 * and then turns it towards the creature.
 */
#include "game/player/CamerFollow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace pe {

void CamerFollow::Awake() {
    instance = this;
}

void CamerFollow::Start() {
    // Converts in place, so it must run only once: 30 degrees becomes about 0.524 radians.
    roll = roll * std::numbers::pi_v<float> * 2 / 360;
}

// With distance 10, roll 30 degrees and rot 0 the offset is about (8.66, 5, 0).
Vec3 CamerFollow::OffsetGoal(const Vec3& p, float dist, float rollRad, float rotRad) {
    return p + Vec3(dist * std::cos(rollRad) * std::cos(rotRad), dist * std::sin(rollRad),
                    dist * std::cos(rollRad) * std::sin(rotRad));
}

void CamerFollow::FixedUpdate() {
    Object* target = playerTarget.TryGet();
    Camera* cam = Camera::main();
    if (!target || !cam) return;
    Object* camObj = cam->gameObject();
    const Vec3 p = target->position();
    Vec3 goal = OffsetGoal(p, distance, roll, rot);
    if (!isRealTime) {
        const Vec3 c = camObj->position();
        // A 0.02 s tick at speed 2 covers 4% of the gap; the clamp stops a long tick from
        // overshooting the goal.
        const float t = std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
        goal = c + (goal - c) * t;
    }
    camObj->SetPosition(goal);
    camObj->LookAt(p);
}

}  // namespace pe
