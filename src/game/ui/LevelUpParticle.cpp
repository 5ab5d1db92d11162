/*
 * Each frame turns the effect one step around the anchor's current position and up direction, and
 * adds the step to a total that ends the motion.
 */
#include "game/ui/LevelUpParticle.h"

#include "engine/core/time.h"

namespace pe {

void LevelUpParticle::OnEnable() {
    rotateValue = 0;
}

void LevelUpParticle::RotateAround(Object* o, const Vec3& pivot, const Vec3& axis, float degrees) {
    // One rotation moves the offset from the pivot and turns the object, so it keeps the same side
    // towards the axis.
    const Quat q = QuatAngleAxis(degrees, glm::normalize(axis));
    o->SetPosition(pivot + q * (o->position() - pivot));
    o->SetRotation(glm::normalize(q * o->rotation()));
}

void LevelUpParticle::Update() {
    // At the default values the turn lasts 450 / 20 = 22.5 seconds.
    if (rotateValue >= limitRotate) return;
    const float step = Time::deltaTime() * rotateSpeed;
    Object* anchor = cube.Get();
    RotateAround(gameObject(), anchor->position(), anchor->up(), step);
    rotateValue += step;
    // Nothing shows the anchor again; a later activation only restarts the count.
    if (rotateValue >= limitRotate) anchor->SetActive(false);
}

}  // namespace pe
