/*
 * Places the pad under the touch, then lets the shared joystick's OnDrag set the knob and the run
 * animation, so Joystick::instance must be set before the first touch.
 */
#include "game/input/PointDownJoystick.h"

#include "engine/ui/events.h"
#include "game/input/Joystick.h"

namespace pe {

void PointDownJoystick::OnPointerDown(PointerEventData& eventData) {
    rockerBg->SetPosition(Vec3(eventData.position.x, eventData.position.y, 0));
    Joystick::instance->OnDrag(eventData);
}

void PointDownJoystick::PointerDownAt(const Vec2& screen) {
    PointerEventData e;
    e.position = screen;
    OnPointerDown(e);
}

}  // namespace pe
