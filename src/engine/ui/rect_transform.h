// Placement of an interface element under a canvas. The element's object
// transform stays the source of truth for where its pivot is (world position
// = screen pixels, origin bottom-left, because a canvas's root sits at the
// screen centre scaled to the screen); the rectangle transform adds anchors,
// pivot and size relative to the parent element's rectangle.
//
//   size             = sizeDelta + parentSize * (anchorMax - anchorMin)
//   localPosition.xy = anchorReference + anchoredPosition
//   anchorReference  = the point between the anchor corners (in the parent's
//                      rectangle) picked by the pivot, relative to the parent's pivot
//
// Resizing an element (or the canvas, when the screen changes) keeps each
// child's anchoredPosition and moves the child's transform accordingly.
#pragma once
#include <array>

#include "engine/core/math.h"
#include "engine/ui/ui_types.h"

namespace pe {

class Object;

class RectTransform {
  public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;
    RectTransform& operator=(const RectTransform&) = default;

    Object* gameObject() const { return object_; }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    /// The pivot's offset from its anchor reference point.
    Vec2 anchoredPosition() const;

    /// Sets the lower-left anchor (0..1 of the parent); this and the setters below keep
    /// anchoredPosition (the rectangle moves with the change).
    void SetAnchorMin(Vec2 v);
    /// Sets the upper-right anchor (0..1 of the parent).
    void SetAnchorMax(Vec2 v);
    /// Sets both anchors.
    void SetAnchors(Vec2 min, Vec2 max);
    /// Sets the pivot (0..1 of the rectangle).
    void SetPivot(Vec2 v);
    /// Sets the size relative to the anchors' span (pixels).
    void SetSizeDelta(Vec2 v);
    /// Sets the pivot's offset from its anchor reference point (pixels).
    void SetAnchoredPosition(Vec2 v);
    /// Sets the size along both axes keeping the anchors (sizeDelta adjusted).
    void SetSize(Vec2 size);
    /// Anchors, pivot, size and position at once.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 anchoredPosition);
    /// Stretch over the parent's whole rectangle (anchors 0..1, no margins).
    void StretchToParent();

    /// Size of the rectangle in the element's own units.
    Vec2 size() const;
    /// The rectangle in the element's local space (origin at the pivot).
    Rect rect() const;
    /// Corners in world space (screen pixels): bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    /// Screen rectangle covered (bounds of the world corners), pixels, origin bottom-left.
    Rect GetWorldRect() const;
    /// A point of the local rectangle space to screen pixels.
    Vec2 LocalToScreen(Vec2 local) const;
    /// True when the screen point lies inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;

  private:
    friend class Object;
    friend struct CloneRun;
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;
    Vec2 AnchorReference(Vec2 parentSize, Vec2 parentPivot) const;
    Vec2 SizeFor(Vec2 parentSize) const { return sizeDelta_ + parentSize * (anchorMax_ - anchorMin_); }
    /// Re-places the children after this rectangle went from oldSize/oldPivot to its current ones.
    void ChildrenAfterResize(Vec2 oldSize, Vec2 oldPivot);
    void SetLocalXY(Vec2 xy);
    /// Applies a change of this element's own fields, keeping anchoredPosition.
    template <class F>
    void Change(F&& f);

    Object* object_ = nullptr;
    Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace pe
