// Joystick: the event-driven touch pad. Pointer events on its element place
// the pad (touch down) and the knob (drag); every physics tick the knob's
// offset from the pad centre steers the creature with (-dy, 0, dx).
#pragma once
#include "engine/core/engine.h"
#include "engine/ui/events.h"

namespace pe {

class PlayerController;
class Joystick : public Behaviour<Joystick>,
                 public IPointerDownHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    PE_COMPONENT(Joystick)
  public:
    /// The most recently created joystick (PointDownJoystick forwards to it).
    inline static Ref<Joystick> instance;

    /// Greatest distance of the knob from the touch-down point (pixels).
    float maxRadius = 100;
    /// The pad's home position (world x, y), from the first frame.
    Vec2 moveBackPos{0};
    /// Screen position of the last touch down on the pad.
    Vec2 pointDownPos{0};
    /// The pad background.
    Ref<Object> rockerBg;
    /// The knob, a child of the pad.
    Ref<Object> rocker;
    /// The creature that receives directions; fetched when missing.
    Ref<PlayerController> controller;

    Joystick();
    Joystick(const Joystick&);
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Interface pointer events on the pad.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    // The same, by screen position (pixels, origin bottom-left).
    void PointerDownAt(const Vec2& screen);
    void DragTo(const Vec2& screen);
    void EndDrag();
};

}  // namespace pe
