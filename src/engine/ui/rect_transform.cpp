/*
 * Derives an element's size and position from its anchors, pivot and size delta within the
 * parent's rectangle. Only those fields are stored here; the position lives in the object's local
 * transform, and anchoredPosition is worked out from it on demand. A setter that changes a field
 * must therefore write the position back, then re-place the children, whose positions rest on this
 * rectangle. World and screen queries go through the object's transform.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/object.h"

namespace pe {

namespace {
RectTransform* ParentRect(const Object* o) {
    return o && o->parent() ? o->parent()->rectTransform() : nullptr;
}
}  // namespace

// With no parent rectangle the size is zero, so anchors add nothing and size() equals sizeDelta.
Vec2 RectTransform::ParentSize() const {
    RectTransform* p = ParentRect(object_);
    return p ? p->size() : Vec2(0);
}

Vec2 RectTransform::ParentPivot() const {
    RectTransform* p = ParentRect(object_);
    return p ? p->pivot() : Vec2(0.5f);
}

// The parent's values are parameters so that ChildrenAfterResize can also ask for the old
// reference. For a centred parent 200 wide, anchors 0 to 1 and pivot 0.25 give -100 + 200 * 0.25 =
// -50.
Vec2 RectTransform::AnchorReference(Vec2 parentSize, Vec2 parentPivot) const {
    const Vec2 parentMin = -parentPivot * parentSize;
    const Vec2 lo = parentMin + anchorMin_ * parentSize;
    const Vec2 hi = parentMin + anchorMax_ * parentSize;
    return lo + (hi - lo) * pivot_;
}

Vec2 RectTransform::anchoredPosition() const {
    if (!object_) return Vec2(0);
    const Vec3 lp = object_->localPosition();
    return Vec2(lp.x, lp.y) - AnchorReference(ParentSize(), ParentPivot());
}

void RectTransform::SetLocalXY(Vec2 xy) {
    if (!object_) return;
    const Vec3 lp = object_->localPosition();
    if (lp.x == xy.x && lp.y == xy.y) return;
    object_->SetLocalPosition(Vec3(xy, lp.z));
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    SetLocalXY(AnchorReference(ParentSize(), ParentPivot()) + v);
}

// The anchored position must be read before f runs, since it is computed from the fields f alters.
// Children depend only on this element's size and pivot, so they are left alone when both stay
// equal.
template <class F>
void RectTransform::Change(F&& f) {
    const Vec2 ap = anchoredPosition();
    const Vec2 oldSize = size(), oldPivot = pivot_;
    f();
    SetAnchoredPosition(ap);
    if (size() != oldSize || pivot_ != oldPivot) ChildrenAfterResize(oldSize, oldPivot);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Change([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Change([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vec2 v) {
    Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Change([&] { sizeDelta_ = v; });
}
void RectTransform::SetSize(Vec2 s) {
    // With anchors 0 to 1 in a parent 200 wide, asking for 150 stores -50.
    Change([&] { sizeDelta_ = s - ParentSize() * (anchorMax_ - anchorMin_); });
}

// The position is given, so none has to be preserved as in Change, and the children are re-placed
// once for all the fields together.
void RectTransform::Set(Vec2 amin, Vec2 amax, Vec2 pv, Vec2 sd, Vec2 ap) {
    const Vec2 oldSize = size(), oldPivot = pivot_;
    anchorMin_ = amin;
    anchorMax_ = amax;
    pivot_ = pv;
    sizeDelta_ = sd;
    SetAnchoredPosition(ap);
    if (size() != oldSize || pivot_ != oldPivot) ChildrenAfterResize(oldSize, oldPivot);
}

void RectTransform::StretchToParent() {
    Set(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
}

// Each child's local position must still be the one from before the resize, as its offset is
// recovered with the old size and pivot. Say a centred parent grows from 200 to 300 wide: a child
// anchored to the right edge at x 90 has offset -10, and moves to 150 - 10 = 140.
void RectTransform::ChildrenAfterResize(Vec2 oldSize, Vec2 oldPivot) {
    if (!object_) return;
    for (auto& ch : object_->children()) {
        RectTransform* c = ch->rectTransform();
        if (!c) continue;
        const Vec3 lp = ch->localPosition();
        const Vec2 ap = Vec2(lp.x, lp.y) - c->AnchorReference(oldSize, oldPivot);
        const Vec2 childOld = c->SizeFor(oldSize);
        c->SetLocalXY(c->AnchorReference(size(), pivot_) + ap);
        // A child whose size is unchanged carries its subtree along through its transform, so the
        // descent stops there. Its own pivot did not change, so it serves as the old one.
        if (c->size() != childOld) c->ChildrenAfterResize(childOld, c->pivot_);
    }
}

Vec2 RectTransform::size() const {
    return SizeFor(ParentSize());
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    if (!object_) return local;
    const Vec3 w = object_->TransformPoint(Vec3(local, 0));
    return {w.x, w.y};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Vec2 pts[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<Vec3, 4> out;
    if (!object_) {
        for (int i = 0; i < 4; ++i) out[i] = Vec3(pts[i], 0);
        return out;
    }
    const Mat4 m = object_->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(pts[i], 0, 1));
    return out;
}

// For a rotated element these are the enclosing bounds: a 100 x 100 square turned by 45 degrees
// covers about 141 x 141.
Rect RectTransform::GetWorldRect() const {
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    if (!object_) return false;
    const Vec3 local = object_->InverseTransformPoint(Vec3(screen, 0));
    const Rect r = rect();
    // The point was taken into local space, so rotation and scale need no special case. Upper
    // edges are excluded, so a point on the edge shared by two adjoining rectangles hits only one.
    return local.x >= r.xMin() && local.x < r.xMax() && local.y >= r.yMin() && local.y < r.yMax();
}

}  // namespace pe
