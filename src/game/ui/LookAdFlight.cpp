/*
 * Showing the object rewinds a clock, and each frame derives position and tilt from it until the
 * flight time is up.
 */
#include "game/ui/LookAdFlight.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/SetLookAdActive.h"

namespace pe {

void LookAdFlight::OnEnable() {
    elapsed = 0;
    // Placed at once, so the button is not left where the previous flight ended until the next
    // update.
    Place();
}

void LookAdFlight::Update() {
    elapsed += Time::deltaTime();
    if (elapsed >= flightSeconds) {
        if (auto* end = GetComponent<SetLookAdActive>())
            end->SetActive();
        else
            gameObject()->SetActive(false);
        return;
    }
    Place();
}

// Anchored top-right: x runs from just inside the right edge to just inside the left one.
void LookAdFlight::Place() {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    Object* parent = gameObject()->parent();
    const float width = parent && parent->rectTransform() ? parent->rectTransform()->size().x : 1920.0f;
    const float half = 0.5f * rt->sizeDelta().x;
    const float t = flightSeconds > 0 ? std::min(1.0f, elapsed / flightSeconds) : 1.0f;
    // For a parent 1920 wide and a button 200 wide, x runs from -100 to -100 - 1720 = -1820. A
    // parent narrower than the button leaves x fixed.
    const float x = -half - t * std::max(0.0f, width - 2 * half);
    const float y = -height + wave * std::sin(t * 6.2831853f * 1.5f);
    rt->SetAnchoredPosition(Vec2(x, y));
    gameObject()->SetLocalRotation(QuatAngleAxis(8.0f * std::sin(elapsed * 3.0f), Vec3(0, 0, 1)));
}

}  // namespace pe
