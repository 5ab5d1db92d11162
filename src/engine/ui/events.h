// Pointer events of the interface. A component receives an event by deriving
// from its handler interface; the UI system sends each event to the first
// object, from the element hit upwards through its parents, that has a
// component handling it (every such component on that object gets it).
#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_types.h"

namespace pe {

/// What an interface pointer event carries.
struct PointerEventData {
    Vec2 position{0};       ///< Screen pixels, origin bottom-left.
    Vec2 delta{0};          ///< Movement since the last frame.
    Vec2 pressPosition{0};  ///< Where the press went down.
    /// True once the press has become a drag.
    bool dragging = false;
    Ref<Object> pointerPress;  ///< Object that received the press (or the click).
    Ref<Object> pointerDrag;   ///< Object receiving drag events.
    Ref<Object> pointerEnter;  ///< Element under the pointer.
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    /// The pointer came over the element.
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    /// The pointer left the element.
    virtual void OnPointerExit(PointerEventData&) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    /// A press went down on the element.
    virtual void OnPointerDown(PointerEventData&) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    /// The press that went down on the element went up.
    virtual void OnPointerUp(PointerEventData&) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    /// A press went down and up on the element.
    virtual void OnPointerClick(PointerEventData&) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    /// A press on the element started to move.
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    /// The dragging pointer moved.
    virtual void OnDrag(PointerEventData&) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    /// The drag ended (the press went up).
    virtual void OnEndDrag(PointerEventData&) = 0;
};

/// The events an event trigger can listen to.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

/// Callbacks per pointer event, set up by scene code. Note that it takes every
/// pointer event for its object (parents see none of them).
class EventTrigger : public Behaviour<EventTrigger>,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    PE_COMPONENT(EventTrigger)
  public:
    using Callback = std::function<void(PointerEventData&)>;
    struct Entry {
        EventTriggerType eventID;
        std::vector<Callback> callback;
    };
    std::vector<Entry> triggers;

    /// Adds a callback to the entry of this event (making the entry when missing).
    void AddListener(EventTriggerType type, Callback cb);

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }

  private:
    void Run(EventTriggerType type, PointerEventData& e);
};

}  // namespace pe
