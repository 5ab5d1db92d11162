// DragImage: drags its interface element sideways with the pointer, within
// strict limits on its local x. A drag step that would reach or pass a limit
// is ignored; the next step inside the limits moves the element again.
#pragma once
#include "engine/core/engine.h"

namespace pe {

struct PointerEventData;

class DragImage : public Behaviour<DragImage> {
    PE_COMPONENT(DragImage)
  public:
    /// The element's local position when the drag began.
    Vec3 initObjPos{0};
    /// The pointer's screen position (pixels) when the drag began.
    Vec3 initMousePos{0};
    /// The local x must stay above this (editor).
    float limtVal_Left = -256.5454f;
    /// The local x must stay below this (editor).
    float limtVal_Right = 544.5454f;

    void Start() override;
    void OnBeginDragMove(const PointerEventData& e);
    void OnDragMove(const PointerEventData& e);
};

}  // namespace pe
