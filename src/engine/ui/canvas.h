// A screen-space canvas: the root of an interface tree, laid out over the
// whole window. Layouts are authored for a reference resolution (1920 x 1080)
// and scaled to the window:
//   Expand (default): scale = min(width / 1920, height / 1080), so the whole
//     reference area always fits; a wider or taller screen gives the canvas
//     more room along that axis (corner-anchored elements follow the corners).
//     A portrait screen (taller than wide) takes the reference area upright:
//     scale = min(width / 1080, height / 1920), a canvas 1080 units across at
//     9:16; elements with an OrientationLayout move to their portrait places.
//   MatchWidthOrHeight: scale = 1920-to-width and 1080-to-height scales blended
//     logarithmically by `matchWidthOrHeight` (0 width, 1 height).
// At 1280 x 720 and 1920 x 1080 both give scale 2/3 and 1: the canvas is 1920 x 1080 units.
#pragma once
#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace pe {

/// A screen-space canvas: the root of interface elements, scaled from a reference resolution to the window.
class Canvas : public Behaviour<Canvas> {
    PE_COMPONENT(Canvas)
  public:
    /// How the reference resolution fits the window: wholly inside it, or matching width and height by a
    /// weight.
    enum class ScaleMode { Expand, MatchWidthOrHeight };

    /// The size in pixels the layout was made for.
    Vec2 referenceResolution{1920, 1080};
    /// How the layout scales to the window.
    ScaleMode scaleMode = ScaleMode::Expand;
    /// MatchWidthOrHeight: 0 follows the width, 1 the height, between them a blend.
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a higher order draw above and take the pointer first.
    int sortingOrder = 0;

    /// Screen scale for a window size under this canvas's rule.
    float ScaleFor(int screenWidth, int screenHeight) const;
    /// The scale in effect (after the last layout).
    float scaleFactor() const { return scale_; }
    /// Places the canvas over a screen of this size (done each frame by the UI system).
    void LayOut(int screenWidth, int screenHeight);
    /// Registration order with the UI system (ties of sortingOrder).
    uint64_t order() const { return order_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float scale_ = 1;
    int laidW_ = -1, laidH_ = -1;
    uint64_t order_ = 0;
    bool portrait_ = false, placedOnce_ = false;
    friend class UISystem;
};

}  // namespace pe
