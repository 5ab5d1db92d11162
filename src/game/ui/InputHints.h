// InputHints: a small strip of the keys (or gamepad buttons) that play the
// game, shown while the player uses a keyboard or a gamepad and gone as soon
// as the mouse or a finger presses again. The words come in the display
// language; the strip fits its text and fades in and out.
#pragma once
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"

namespace pe {

class InputHints : public Behaviour<InputHints> {
    PE_COMPONENT(InputHints)
  public:
    /// The strip (shown and hidden; this component's object stays active).
    Ref<Object> strip;
    /// Its background.
    Ref<Image> background;
    /// Its text.
    Ref<Text> hintText;
    /// Canvas units between the text and the strip's ends.
    float margin = 36;
    /// Seconds the strip takes to fade in or out.
    float fadeSeconds = 0.2f;

    /// The keyboard's keys, as authored (English).
    static constexpr const char* kKeyboardHint =
        "WASD / arrows: move  ·  Space: boost  ·  Esc: back  ·  M: mute";
    /// The gamepad's buttons, as authored (English).
    static constexpr const char* kGamepadHint = "Left stick: move  ·  A: boost  ·  B: back";
    /// The hint for a source in the display language (empty for the pointer).
    static std::string HintFor(InputSource source);

    void Start() override;
    /// Follows the last input source and fades the strip.
    void Update() override;

    /// The strip's opacity now (0: hidden).
    float alpha() const { return alpha_; }

  private:
    void Apply();
    InputSource shownFor_ = InputSource::Pointer;
    float alpha_ = 0;
    float laidInRoom_ = -1;  // the container's width the strip was last fitted to
    Color backgroundColor_ = Color::white(), textColor_ = Color::white();
};

}  // namespace pe
