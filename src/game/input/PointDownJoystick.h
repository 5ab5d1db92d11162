// PointDownJoystick: a touch area that moves the joystick pad under the finger
// and forwards the touch to Joystick::instance as a drag.
#pragma once
#include "engine/core/engine.h"
#include "engine/ui/events.h"

namespace pe {

class PointDownJoystick : public Behaviour<PointDownJoystick>, public IPointerDownHandler {
    PE_COMPONENT(PointDownJoystick)
  public:
    /// The pad background moved under the finger.
    Ref<Object> rockerBg;

    void OnPointerDown(PointerEventData& eventData) override;
    /// The same, by screen position (pixels, origin bottom-left).
    void PointerDownAt(const Vec2& screen);
};

}  // namespace pe
