// OrientationLayout: where an interface element sits when the screen stands
// upright (portrait). A canvas on a portrait screen lays its reference area out
// upright too (1080 x 1920 units), so a layout authored for a landscape screen
// may not fit across; this component gives the element a second placement
// (anchors, pivot, position, size, scale) for portrait screens. The canvas
// applies it whenever the screen turns, and puts the landscape placement back
// when it turns again. For elements the game does not move itself.
#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace pe {

class OrientationLayout : public Behaviour<OrientationLayout> {
    PE_COMPONENT(OrientationLayout)
  public:
    struct Placement {
        Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
        Vec2 sizeDelta{100};
        Vec2 anchoredPosition{0};
        Vec3 scale{1};
    };
    /// The placement on a portrait screen.
    Placement portrait;
    /// The game slides this element sideways itself: a turn of the screen
    /// changes everything but its horizontal position.
    bool keepHorizontalPosition = false;

    /// Applies the placement for this orientation (the canvas calls it).
    void Apply(bool portraitScreen);
    /// Takes the placement of the screen's orientation.
    void OnEnable() override;
    bool inPortrait() const { return inPortrait_; }

  private:
    bool inPortrait_ = false;
    std::optional<Placement> landscape_;
};

namespace ui {
/// Gives `o` a portrait placement: its current anchors and pivot with another
/// position, size (unchanged when empty) and scale.
OrientationLayout* PlaceInPortrait(Object* o, Vec2 anchoredPosition, std::optional<Vec2> sizeDelta = {},
                                   float scale = 1);
}  // namespace ui

}  // namespace pe
