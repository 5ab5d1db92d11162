// Screen-space canvases and pointer dispatch to interface elements.
//
// Hit testing: canvases from the highest sortingOrder down (later-registered
// first on ties); within a canvas the hierarchy in reverse drawing order (later
// siblings and children above earlier ones). An element is hit when it is
// active, its graphic is enabled with raycastTarget set, and the pointer lies
// inside its rectangle. The topmost hit element receives the events, passed
// up its parents to the first object with a handler (see events.h).
//
// Per frame, from the latched input: enter/exit as the element under the
// pointer changes; down (press target); begin drag once the pointer has moved
// dragThreshold pixels from the press point, then a drag event each frame the
// pointer moves; on release: up to the press target, a click when the release
// happens over the same click handler that took the press (and the press did
// not become a drag of another object), then end drag.
#pragma once
#include <climits>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/events.h"

namespace pe {

class Input;
class Canvas;
class Graphic;
class Object;

class UISystem {
  public:
    UISystem();
    ~UISystem();
    /// Sends this frame's pointer events to the topmost element under the
    /// pointer, among the canvases of sorting order `minOrder` and above.
    void DispatchPointer(const Input& input, int minOrder = INT_MIN);
    /// Ends a press in progress without a click: its element gets the pointer's
    /// up and, when it was dragged, the end of the drag.
    void CancelPress();

    /// Lays every canvas out over the current screen size.
    void LayOut();
    /// Appends the drawing of every active canvas whose sorting order lies in
    /// [minOrder, maxOrder], bottom canvas first.
    void BuildDrawList(DrawList& out, int minOrder = INT_MIN, int maxOrder = INT_MAX);
    /// Canvases from this sorting order up are the host's overlay, above every game canvas.
    static constexpr int kHostOverlayOrder = 30000;
    /// The raycast-target graphics under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screen, int minOrder = INT_MIN);
    /// The topmost element hit, or nullptr.
    Object* Raycast(Vec2 screen, int minOrder = INT_MIN);
    /// True when the pointer (at the given point) is over an interface element.
    bool IsPointerOverUI(Vec2 screen) { return Raycast(screen) != nullptr; }
    /// Active canvases in drawing order (lowest first).
    std::vector<Canvas*> Canvases();

    /// Pixels the pointer travels from the press point before a drag begins.
    float dragThreshold = 6;

    // Used by Canvas.
    void Register(Canvas* c);
    void Unregister(Canvas* c);

  private:
    std::vector<Ref<Canvas>> canvases_;
    uint64_t nextOrder_ = 1;
    // Pointer state between frames.
    PointerEventData data_;
    bool pressed_ = false;
    Ref<Object> pressHandler_, clickHandler_, dragHandler_, hovered_;
    Vec2 lastPosition_{0};
    uint64_t raycastEpoch_ = 0;  // the hierarchy epoch of the last ray cast
    int raycastMinOrder_ = 0;
};

}  // namespace pe
