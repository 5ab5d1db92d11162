// A button: click listeners and a visual transition (colour tint of its
// target graphic, or sprite swap of its target image) for the normal,
// highlighted (pointer over it), pressed and disabled states.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace pe {

/// Listeners called in order; each runs in the engine's guard.
class ButtonClickedEvent {
  public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    /// Calls every listener; errors are logged against `owner` and the next listener runs.
    void Invoke(const Component* owner = nullptr) const;

  private:
    std::vector<std::function<void()>> listeners_;
};

/// Tints of a colour-transition button by state.
struct ColorBlock {
    /// Tint at rest.
    Color normalColor = Color::white();
    /// Tint under the pointer.
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    /// Tint while pressed.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    /// Tint while not interactable.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Sprites of a sprite-swap button by state (nullptr keeps the image's own).
struct SpriteState {
    /// Under the pointer, pressed, not interactable.
    SpritePtr highlightedSprite, pressedSprite, disabledSprite;
};

class Button : public Behaviour<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
    PE_COMPONENT(Button)
  public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    ButtonClickedEvent onClick;
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    /// Graphic the transition acts on (the object's own graphic when unset).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;

    State state() const;
    /// Presses the button as a click would (when interactable and active).
    void Press();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;

  private:
    void ApplyState();
    bool pressed_ = false, hovered_ = false;
};

}  // namespace pe
