/*
 * Each frame turns the last input source into a target opacity and moves the strip towards it.
 * Start records the authored colours that Apply scales by alpha_, so it must run before the first
 * Apply. Update sets new words before it refits the strip, so the fit measures the text being
 * shown.
 */
#include "game/ui/InputHints.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/i18n/LanguageManager.h"

namespace pe {

std::string InputHints::HintFor(InputSource source) {
    switch (source) {
        case InputSource::Keyboard:
            return Translated(kKeyboardHint);
        case InputSource::Gamepad:
            return Translated(kGamepadHint);
        case InputSource::Pointer:
            break;
    }
    return {};
}

void InputHints::Start() {
    if (Image* bg = background.TryGet()) backgroundColor_ = bg->color;
    if (Text* t = hintText.TryGet()) textColor_ = t->color;
    alpha_ = 0;
    Apply();
}

void InputHints::Update() {
    const InputSource source = Input::lastSource();
    const bool wanted = source != InputSource::Pointer;
    Text* t = hintText.TryGet();
    Object* s = strip.TryGet();
    if (wanted && t && source != shownFor_) {
        shownFor_ = source;
        t->text = HintFor(source);
        // No real width equals -1, so the new text is fitted below even in an unchanged room.
        laidInRoom_ = -1;
    }
    // The strip fits its text on one line where there is room; on a narrow
    // screen the text wraps inside the widest strip there is.
    if (t && s && s->rectTransform() && s->parent() && s->parent()->rectTransform()) {
        const float room = s->parent()->rectTransform()->size().x;
        if (room != laidInRoom_) {
            laidInRoom_ = room;
            // With margin 36, a text 500 wide asks for 520 + 72 = 592; in a room of 400 it wraps
            // and the strip becomes 400 wide.
            const float width = t->preferredSize().x * 1.04f + 2 * margin;
            t->wrap = width > room;
            s->rectTransform()->SetSize(Vec2(std::min(width, room), s->rectTransform()->size().y));
        }
    }
    const float step = fadeSeconds > 0 ? Time::unscaledDeltaTime() / fadeSeconds : 1;
    const float target = wanted ? 1.0f : 0.0f;
    // The clamp lands exactly on the target, which the comparison with 0 below relies on.
    alpha_ = alpha_ < target ? std::min(target, alpha_ + step) : std::max(target, alpha_ - step);
    // Resetting only once hidden keeps the words during the fade-out and makes the next showing
    // fetch them again.
    if (!wanted && alpha_ == 0) shownFor_ = InputSource::Pointer;
    Apply();
}

void InputHints::Apply() {
    if (Image* bg = background.TryGet()) bg->color = backgroundColor_.WithAlpha(backgroundColor_.a * alpha_);
    if (Text* t = hintText.TryGet()) t->color = textColor_.WithAlpha(textColor_.a * alpha_);
    if (Object* s = strip.TryGet(); s && s->activeSelf() != (alpha_ > 0)) s->SetActive(alpha_ > 0);
}

}  // namespace pe
