/*
 * Fits a canvas to the window by giving its object a position, a scale and a size in canvas units.
 * Enabling registers it with the UI system and lays it out at once; afterwards LayOut does its
 * work only for a window size other than the last. Orientation layouts below it are applied on the
 * first layout and then whenever the screen turns.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace pe {

float Canvas::ScaleFor(int w, int h) const {
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    if (scaleMode == ScaleMode::Expand) {
        // An upright screen takes the reference area upright.
        if (h > w) return std::min(w / referenceResolution.y, h / referenceResolution.x);
        return std::min(sx, sy);
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blended as logarithms, so halving and doubling cancel out: sx 0.5 and sy 2 at weight 0.5
    // give 1.
    return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
}

void Canvas::LayOut(int w, int h) {
    Object* o = gameObject();
    if (!o || (w == laidW_ && h == laidH_)) return;
    RectTransform* rt = o->rectTransform() ? o->rectTransform() : o->AddRectTransform();
    scale_ = ScaleFor(w, h);
    laidW_ = w;
    laidH_ = h;
    o->SetLocalScale(Vec3(scale_, scale_, 1));
    o->SetPosition(Vec3(w * 0.5f, h * 0.5f, 0));
    // Dividing by the scale makes the scaled canvas cover the window: 1280 x 720 at 2/3 is 1920 x
    // 1080 units.
    rt->Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(w / scale_, h / scale_), rt->anchoredPosition());
    const bool portrait = h > w;
    if (portrait != portrait_ || !placedOnce_) {
        portrait_ = portrait;
        placedOnce_ = true;
        for (OrientationLayout* l : o->GetComponentsInChildren<OrientationLayout>(true)) l->Apply(portrait);
    }
}

void Canvas::Awake() {
    if (Object* o = gameObject(); o && !o->rectTransform()) o->AddRectTransform();
}

void Canvas::OnEnable() {
    Engine& e = Engine::Get();
    e.ui().Register(this);
    // No window has this size, so enabling again gets past LayOut's early return.
    laidW_ = laidH_ = -1;
    LayOut(e.screenWidth(), e.screenHeight());
}

void Canvas::OnDisable() {
    if (Engine::Exists()) Engine::Get().ui().Unregister(this);
}

void Canvas::OnDestroy() {
    if (Engine::Exists()) Engine::Get().ui().Unregister(this);
}

}  // namespace pe
