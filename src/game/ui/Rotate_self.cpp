/*
 * Sets the rotation outright from a running angle, so any other turn given to the object is
 * overwritten each frame.
 */
#include "game/ui/Rotate_self.h"

#include "engine/core/time.h"

namespace pe {

void Rotate_self::Update() {
    const float a = num + Time::deltaTime() * kSpeed;
    num = a > 360 ? 0 : a;
    gameObject()->SetRotation(QuatAngleAxis(num, Vec3(0, 1, 0)));
}

}  // namespace pe
