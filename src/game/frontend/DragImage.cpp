/*
 * Listens to the EventTrigger on its own object and moves the element from the two positions
 * recorded when the drag began. Each step is computed from that start, not from the previous step,
 * so ignored steps leave no lasting offset between pointer and element.
 */
#include "game/frontend/DragImage.h"

#include "engine/core/errors.h"
#include "engine/ui/events.h"

namespace pe {

void DragImage::Start() {
    EventTrigger* trigger = GetComponent<EventTrigger>();
    if (!trigger) throw MissingReferenceError("DragImage needs an EventTrigger on \"" + name() + "\"");
    Ref<DragImage> self(this);
    trigger->AddListener(EventTriggerType::BeginDrag,
                         [self](PointerEventData& e) { self->OnBeginDragMove(e); });
    trigger->AddListener(EventTriggerType::Drag, [self](PointerEventData& e) { self->OnDragMove(e); });
}

void DragImage::OnBeginDragMove(const PointerEventData& e) {
    initObjPos = gameObject()->localPosition();
    initMousePos = Vec3(e.position, 0);
}

void DragImage::OnDragMove(const PointerEventData& e) {
    // The pointer's offset in screen pixels moves the local x as it is.
    const float x = initObjPos.x + (e.position.x - initMousePos.x);
    // From a start x of 500, a pointer offset of 60 gives 560, which is past 544.5454, so the
    // element stays where the last accepted step put it.
    if (limtVal_Left < x && x < limtVal_Right)
        gameObject()->SetLocalPosition(Vec3(x, initObjPos.y, initObjPos.z));
}

}  // namespace pe
