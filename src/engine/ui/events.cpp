/*
 * Runs the callbacks behind pointer events and drives a button's look. An EventTrigger's handlers
 * all lead to Run, which calls the callbacks stored for that event type. A Button's handlers only
 * record whether it is pressed or hovered; state() derives the state from those flags and
 * ApplyState shows it on the target graphic. Clicks go through Press to the onClick listeners.
 */
#include "engine/ui/events.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"

namespace pe {

namespace {
const char* EventName(EventTriggerType t) {
    switch (t) {
        case EventTriggerType::PointerEnter:
            return "OnPointerEnter";
        case EventTriggerType::PointerExit:
            return "OnPointerExit";
        case EventTriggerType::PointerDown:
            return "OnPointerDown";
        case EventTriggerType::PointerUp:
            return "OnPointerUp";
        case EventTriggerType::PointerClick:
            return "OnPointerClick";
        case EventTriggerType::BeginDrag:
            return "OnBeginDrag";
        case EventTriggerType::Drag:
            return "OnDrag";
        case EventTriggerType::EndDrag:
            return "OnEndDrag";
    }
    return "OnPointerEvent";
}

// Runs fn in the engine's guard under the hook's name; without an engine fn runs bare, and an
// exception reaches the caller.
template <class F>
void Guarded(const Component* owner, std::string_view hook, F&& fn) {
    if (Engine::Exists())
        Engine::Get().Guard(owner, hook, fn);
    else
        fn();
}
}  // namespace

void EventTrigger::AddListener(EventTriggerType type, Callback cb) {
    // The first entry of this type takes the callback. The public triggers list may hold several
    // of one type, and Run calls them all.
    for (auto& e : triggers)
        if (e.eventID == type) {
            e.callback.push_back(std::move(cb));
            return;
        }
    triggers.push_back(Entry{type, {std::move(cb)}});
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& data) {
    // Over a copy: a callback may change the entries.
    const auto entries = triggers;
    for (const auto& e : entries) {
        if (e.eventID != type) continue;
        for (const auto& cb : e.callback)
            if (cb) Guarded(this, EventName(type), [&] { cb(data); });
    }
}

// --- Button -------------------------------------------------------------------

void ButtonClickedEvent::Invoke(const Component* owner) const {
    // Over a copy, so a listener may add or remove listeners; the change counts from the next
    // Invoke.
    const auto copy = listeners_;
    for (const auto& fn : copy)
        if (fn) Guarded(owner, "onClick", fn);
}

Button::State Button::state() const {
    // Disabled wins over the pointer flags, which keep being tracked meanwhile.
    if (!interactable) return State::Disabled;
    if (pressed_ && hovered_) return State::Pressed;
    // A press whose pointer has slid off the button stays highlighted rather than pressed, and
    // looks pressed again when the pointer returns.
    if (hovered_ || pressed_) return State::Highlighted;
    return State::Normal;
}

void Button::ApplyState() {
    Graphic* g = targetGraphic.TryGet();
    if (!g) return;
    const State s = state();
    if (transition == Transition::ColorTint) {
        const Color c = s == State::Disabled      ? colors.disabledColor
                        : s == State::Pressed     ? colors.pressedColor
                        : s == State::Highlighted ? colors.highlightedColor
                                                  : colors.normalColor;
        g->SetTransitionTint(c);
    } else if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            // In the normal state the override is cleared, as it is when the state has no sprite
            // of its own.
            img->overrideSprite = s == State::Disabled      ? spriteState.disabledSprite
                                  : s == State::Pressed     ? spriteState.pressedSprite
                                  : s == State::Highlighted ? spriteState.highlightedSprite
                                                            : nullptr;
        }
    }
}

void Button::Press() {
    // Pointer clicks come through here too, so both ways of clicking obey the same conditions.
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke(this);
}

void Button::Awake() {
    // A target set before Awake is kept.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}
void Button::OnEnable() {
    ApplyState();
}
void Button::OnDisable() {
    // Cleared so that a button disabled in mid-press does not come back pressed or highlighted.
    pressed_ = hovered_ = false;
    ApplyState();
}
void Button::Update() {
    // interactable, colors and the other public fields change without notice, so the look is
    // refreshed each update.
    ApplyState();
}
void Button::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    ApplyState();
}
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyState();
}
void Button::OnPointerClick(PointerEventData&) {
    Press();
}
void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyState();
}
void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyState();
}

}  // namespace pe
