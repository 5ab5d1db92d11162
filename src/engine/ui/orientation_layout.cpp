/*
 * Swaps an element between a landscape and a portrait placement as the screen turns. Read and
 * Write copy a placement from and to the object, Apply picks the one to use, and PlaceInPortrait
 * derives the portrait one from the element's current state. The inPortrait_ flag tells which is
 * in place, so a repeated call cannot save the portrait placement as the landscape one.
 */
#include "engine/ui/orientation_layout.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace pe {

namespace {
OrientationLayout::Placement Read(Object* o) {
    RectTransform* rt = o->rectTransform();
    OrientationLayout::Placement p;
    p.anchorMin = rt->anchorMin();
    p.anchorMax = rt->anchorMax();
    p.pivot = rt->pivot();
    p.sizeDelta = rt->sizeDelta();
    p.anchoredPosition = rt->anchoredPosition();
    p.scale = o->localScale();
    return p;
}
void Write(Object* o, const OrientationLayout::Placement& p) {
    o->rectTransform()->Set(p.anchorMin, p.anchorMax, p.pivot, p.sizeDelta, p.anchoredPosition);
    o->SetLocalScale(p.scale);
}
}  // namespace

void OrientationLayout::OnEnable() {
    Engine& e = Engine::Get();
    // The comparison is strict, so a square screen counts as landscape.
    Apply(e.screenHeight() > e.screenWidth());
}

void OrientationLayout::Apply(bool portraitScreen) {
    Object* o = gameObject();
    if (!o || !o->rectTransform() || portraitScreen == inPortrait_) return;
    const Placement now = Read(o);
    Placement next = portraitScreen ? portrait : landscape_.value_or(now);
    // Saved afresh at each turn to portrait, so changes made in landscape survive a round trip.
    // Changes made in portrait are dropped on the way back, except x when keepHorizontalPosition
    // is set.
    if (portraitScreen) landscape_ = now;
    if (keepHorizontalPosition) next.anchoredPosition.x = now.anchoredPosition.x;
    Write(o, next);
    inPortrait_ = portraitScreen;
}

namespace ui {
OrientationLayout* PlaceInPortrait(Object* o, Vec2 anchoredPosition, std::optional<Vec2> sizeDelta,
                                   float scale) {
    // Read before the component exists: added to a live, active object on an
    // upright screen it takes its (then default) portrait placement at once.
    const OrientationLayout::Placement authored = Read(o);
    auto* l = o->GetComponent<OrientationLayout>();
    if (!l) l = o->AddComponent<OrientationLayout>();
    l->portrait = authored;
    l->portrait.anchoredPosition = anchoredPosition;
    if (sizeDelta) l->portrait.sizeDelta = *sizeDelta;
    l->portrait.scale = Vec3(scale, scale, 1);
    // ...so put the placement just given in place.
    if (l->inPortrait()) Write(o, l->portrait);
    return l;
}
}  // namespace ui

}  // namespace pe
