/*
 * Keeps the registered canvases, draws and hit-tests them in sorting order, and turns each frame's
 * pointer state into handler calls. Drawing and ray casts collect the same graphics, one walking
 * them forwards and the other backwards, so what is drawn last is hit first. The press, its
 * targets and the hovered object stay in members between frames, held as Refs that are looked up
 * again when needed. A ray cast uses the rectangles as they stand, so LayOut has to run before it.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace pe {

namespace {

// A canvas nested under another canvas is part of that canvas's tree.
bool IsRootCanvas(const Canvas* c) {
    for (Object* p = c->gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// Climbs from o to the nearest object with an enabled Handler component, so a press on a button's
// label reaches the button. A disabled handler does not stop the climb, and null comes back when
// no object qualifies.
template <class Handler>
Object* FindHandler(Object* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && !c->IsBeingDestroyed() && detail::ComponentCast<Handler>(c.get()))
                return o;
    return nullptr;
}

template <class Handler, class F>
void Execute(Object* o, std::string_view hook, F&& call) {
    if (!o) return;
    // Works on a copy of the list, so a handler that adds or removes components does not disturb
    // the loop. Each component is checked just before its own call, because an earlier handler may
    // have disabled it.
    const auto comps = o->components();
    for (auto& c : comps) {
        if (!c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
        if (auto* h = detail::ComponentCast<Handler>(c.get()))
            Engine::Get().Guard(c.get(), hook, [&] { call(*h); });
    }
}

std::vector<Object*> Chain(Object* o) {
    std::vector<Object*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}

void CollectGraphics(Object* o, std::vector<Graphic*>& out) {
    // An inactive object cuts off its whole subtree, while a disabled graphic hides only itself.
    // An object's own graphics go in before its children's, which puts children on top.
    if (!o->activeInHierarchy() || o->IsBeingDestroyed()) return;
    for (auto& c : o->components())
        if (auto* g = detail::ComponentCast<Graphic>(c.get());
            g && g->isActiveAndEnabled() && !g->IsBeingDestroyed())
            out.push_back(g);
    for (auto& ch : o->children()) CollectGraphics(ch.get(), out);
}

}  // namespace

UISystem::UISystem() = default;
UISystem::~UISystem() = default;

void UISystem::Register(Canvas* c) {
    for (auto& r : canvases_)
        if (r.TryGet() == c) return;
    // The number only grows, so a canvas that is unregistered and registered again moves above
    // others of equal sortingOrder. Registering one that is already listed returns earlier and
    // keeps its place.
    c->order_ = nextOrder_++;
    canvases_.push_back(Ref<Canvas>(c));
}

void UISystem::Unregister(Canvas* c) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& r) { return !r.IsAlive() || r.TryGet() == c; }),
                    canvases_.end());
}

std::vector<Canvas*> UISystem::Canvases() {
    std::vector<Canvas*> out;
    // Dead references are swept here, so a canvas that vanished without Unregister does not pile
    // up in the list.
    canvases_.erase(
        std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& r) { return !r.IsAlive(); }),
        canvases_.end());
    for (auto& r : canvases_) {
        Canvas* c = r.TryGet();
        if (c && c->isActiveAndEnabled() && !c->IsBeingDestroyed() && IsRootCanvas(c)) out.push_back(c);
    }
    // Pairs of sortingOrder and order such as (5, 1), (0, 3), (0, 2) come out as (0, 2), (0, 3),
    // (5, 1).
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->order() < b->order();
    });
    return out;
}

void UISystem::LayOut() {
    if (!Engine::Exists()) return;
    Engine& e = Engine::Get();
    for (Canvas* c : Canvases()) c->LayOut(e.screenWidth(), e.screenHeight());
}

void UISystem::BuildDrawList(DrawList& out, int minOrder, int maxOrder) {
    // Positions must be current before the graphics write their drawing.
    LayOut();
    std::vector<Graphic*> graphics;
    for (Canvas* c : Canvases()) {
        if (c->sortingOrder < minOrder || c->sortingOrder > maxOrder) continue;
        graphics.clear();
        CollectGraphics(c->gameObject(), graphics);
        for (Graphic* g : graphics) g->Populate(out);
    }
}

std::vector<Graphic*> UISystem::RaycastAll(Vec2 screen, int minOrder) {
    std::vector<Graphic*> hits, graphics;
    const auto canvases = Canvases();
    // Canvases and the graphics within each are both walked backwards, which makes the first hit
    // the topmost one; Raycast relies on that.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if ((*it)->sortingOrder < minOrder) continue;
        graphics.clear();
        CollectGraphics((*it)->gameObject(), graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget) continue;
            RectTransform* rt = (*g)->rectTransform();
            if (rt && rt->ContainsScreenPoint(screen)) hits.push_back(*g);
        }
    }
    return hits;
}

Object* UISystem::Raycast(Vec2 screen, int minOrder) {
    auto hits = RaycastAll(screen, minOrder);
    return hits.empty() ? nullptr : hits.front()->gameObject();
}

void UISystem::CancelPress() {
    if (!pressed_) return;
    // Same order as a normal release, up and then end of drag, with the click left out. The
    // hovered object is kept, so no exit is sent here.
    Execute<IPointerUpHandler>(pressHandler_.TryGet(), "OnPointerUp", [&](auto& h) { h.OnPointerUp(data_); });
    if (data_.dragging)
        Execute<IEndDragHandler>(dragHandler_.TryGet(), "OnEndDrag", [&](auto& h) { h.OnEndDrag(data_); });
    pressed_ = false;
    data_.dragging = false;
    pressHandler_.Reset();
    clickHandler_.Reset();
    dragHandler_.Reset();
}

void UISystem::DispatchPointer(const Input& input, int minOrder) {
    // A press or hover left from earlier frames still goes on when no canvas remains, so its
    // closing events can be sent.
    if (canvases_.empty() && !pressed_ && !hovered_) return;
    const Vec2 pos = input.pointerPosition();
    data_.position = pos;
    data_.delta = pos - lastPosition_;
    lastPosition_ = pos;
    // A pointer that neither moved nor pressed or released over an interface
    // whose objects stayed the same is over the same element as before: no
    // layout and no ray cast then.
    const bool still = data_.delta == Vec2(0) && !input.pointerDown() && !input.pointerUp() &&
                       raycastEpoch_ == Object::hierarchyEpoch() && raycastMinOrder_ == minOrder;
    Object* hit = nullptr;
    if (still) {
        hit = hovered_.TryGet();
    } else {
        LayOut();
        hit = Raycast(pos, minOrder);
        // Taken after the layout and ray cast but before any handler runs, so a hierarchy change
        // made by a handler below leads to a new ray cast next frame.
        raycastEpoch_ = Object::hierarchyEpoch();
        raycastMinOrder_ = minOrder;
    }
    data_.pointerEnter = Ref<Object>(hit);

    // Enter and exit along the parent chains of the old and new elements.
    Object* old = hovered_.TryGet();
    if (old != hit) {
        // Only objects in one chain but not the other are told. Moving from button A to button B
        // in the same panel sends exit to A and enter to B, and nothing to the panel.
        const auto oldChain = Chain(old), newChain = Chain(hit);
        for (Object* o : oldChain)
            if (std::find(newChain.begin(), newChain.end(), o) == newChain.end())
                Execute<IPointerExitHandler>(o, "OnPointerExit", [&](auto& h) { h.OnPointerExit(data_); });
        // Enter runs from the outermost object inwards, the reverse of exit.
        for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
            if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
                Execute<IPointerEnterHandler>(*it, "OnPointerEnter",
                                              [&](auto& h) { h.OnPointerEnter(data_); });
        hovered_ = Ref<Object>(hit);
    }

    if (input.pointerDown()) {
        data_.pressPosition = pos;
        // The way the pointer travelled to reach the press point is not part of a drag, so the
        // press starts with no movement.
        data_.delta = Vec2(0);
        data_.dragging = false;
        Object* down = FindHandler<IPointerDownHandler>(hit);
        Object* click = FindHandler<IPointerClickHandler>(hit);
        // Without a down handler the click handler stands in, so it still gets OnPointerUp;
        // OnPointerDown goes only to a real down handler.
        pressHandler_ = Ref<Object>(down ? down : click);
        clickHandler_ = Ref<Object>(click);
        dragHandler_ = Ref<Object>(FindHandler<IDragHandler>(hit));
        data_.pointerPress = pressHandler_;
        data_.pointerDrag = dragHandler_;
        pressed_ = true;
        if (down)
            Execute<IPointerDownHandler>(down, "OnPointerDown", [&](auto& h) { h.OnPointerDown(data_); });
    }

    // The release frame is included, so the last movement reaches the drag handler before
    // OnEndDrag.
    if (pressed_ && (input.pointerHeld() || input.pointerUp())) {
        if (Object* drag = dragHandler_.TryGet()) {
            // Measured from the press point, not per frame: at a threshold of 6, steps of 2 pixels
            // in one direction begin the drag on the third. That frame sends both OnBeginDrag and
            // the first OnDrag.
            if (!data_.dragging && glm::length(pos - data_.pressPosition) >= dragThreshold) {
                data_.dragging = true;
                // A press that turns into a drag of another object (a strip
                // dragged by one of its buttons) is no longer a click.
                if (clickHandler_.TryGet() != drag) clickHandler_.Reset();
                Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](auto& h) { h.OnBeginDrag(data_); });
                Execute<IDragHandler>(drag, "OnDrag", [&](auto& h) { h.OnDrag(data_); });
            } else if (data_.dragging && data_.delta != Vec2(0)) {
                Execute<IDragHandler>(drag, "OnDrag", [&](auto& h) { h.OnDrag(data_); });
            }
        }
    }

    if (input.pointerUp() && pressed_) {
        Execute<IPointerUpHandler>(pressHandler_.TryGet(), "OnPointerUp",
                                   [&](auto& h) { h.OnPointerUp(data_); });
        Object* click = clickHandler_.TryGet();
        // The search starts again from the element under the pointer, so releasing over another
        // child of the same button still clicks. An object that handles both drag and click gets
        // its click even after a drag.
        if (click && FindHandler<IPointerClickHandler>(hit) == click)
            Execute<IPointerClickHandler>(click, "OnPointerClick", [&](auto& h) { h.OnPointerClick(data_); });
        if (data_.dragging)
            Execute<IEndDragHandler>(dragHandler_.TryGet(), "OnEndDrag",
                                     [&](auto& h) { h.OnEndDrag(data_); });
        // Cleared only after the last handler, so data_.dragging is still true during the up,
        // click and end-drag calls that close a drag.
        pressed_ = false;
        data_.dragging = false;
        pressHandler_.Reset();
        clickHandler_.Reset();
        dragHandler_.Reset();
    }
}

}  // namespace pe
