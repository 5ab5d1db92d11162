// Drawable interface elements: images (sprite, colour, simple, sliced or
// filled), raw images (a texture with a uv rectangle) and texts.
#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/texture.h"
#include "engine/ui/ui_types.h"

namespace pe {

class RectTransform;

/// Base of components that draw into a canvas and can be hit by the pointer.
class Graphic : public Component {
  public:
    /// Colour and opacity the element is drawn with.
    Color color = Color::white();
    /// Whether the pointer can hit this element.
    bool raycastTarget = true;

    /// The element's rectangle transform (nullptr when the object has none).
    RectTransform* rectTransform() const;
    /// Appends this element's drawing.
    virtual void Populate(DrawList& out) const = 0;
    /// A multiplier applied on top of `color` by button transitions.
    Color transitionTint() const { return tint_; }
    /// Sets the transition multiplier (buttons do).
    void SetTransitionTint(const Color& c) { tint_ = c; }
    /// Colour drawn: color x transition tint.
    Color drawColor() const { return color * tint_; }

  private:
    Color tint_ = Color::white();
};

/// Adds Instantiate copying to a class derived from a component base.
template <class Derived, class Base>
class BehaviourOf : public Base {
  public:
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

/// A sprite in a rectangle: whole, nine-sliced, or filled partly (bars, radial timers).
class Image : public BehaviourOf<Image, Graphic> {
    PE_COMPONENT(Image)
  public:
    /// How the sprite covers the rectangle: stretched, nine-sliced by its borders, or filled partly.
    enum class Type { Simple, Sliced, Filled };
    /// The direction a Filled image fills in.
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: Left = 0, Right = 1. Vertical: Bottom = 0, Top = 1.
    /// Radial360: Bottom = 0, Right = 1, Top = 2, Left = 3 (where the sweep starts).
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    /// Where a radial fill starts (the same numbers as Origin's for Radial360).
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    /// The sprite drawn (nullptr: a plain rectangle of the colour).
    SpritePtr sprite;
    /// Shown instead of `sprite` when set (sprite-swap transitions use it).
    SpritePtr overrideSprite;
    /// How the sprite covers the rectangle.
    Type type = Type::Simple;
    /// Direction of a Filled image.
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts (Origin or RadialOrigin).
    int fillOrigin = 0;
    /// Direction of a radial fill.
    bool fillClockwise = true;
    /// True: the sprite keeps its proportions inside the rectangle.
    bool preserveAspect = false;

    /// Part shown of a Filled image, 0 to 1.
    float fillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1].
    void SetFillAmount(float f);
    /// The sprite drawn (overrideSprite, else sprite).
    SpritePtr activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    /// Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Populate(DrawList& out) const override;
    /// Geometry in the element's local rectangle space (for tests and the populate step).
    void BuildLocalGeometry(const Rect& local, std::vector<UIVertex>& out) const;

  private:
    float fillAmount_ = 1;
};

/// A texture in a rectangle, with a part of it chosen by uvRect.
class RawImage : public BehaviourOf<RawImage, Graphic> {
    PE_COMPONENT(RawImage)
  public:
    /// The texture drawn.
    TexturePtr texture;
    /// Part of the texture shown (0..1, v from the bottom).
    Rect uvRect{0, 0, 1, 1};
    void Populate(DrawList& out) const override;
};

/// A UTF-8 text in a rectangle.
class Text : public BehaviourOf<Text, Graphic> {
    PE_COMPONENT(Text)
  public:
    Text() { raycastTarget = false; }
    std::string text;   ///< UTF-8.
    std::string font;   ///< Font face name; empty: the interface font.
    int fontSize = 40;  ///< Canvas units (scaled with the canvas).
    /// Normal or bold.
    FontStyle fontStyle = FontStyle::Normal;
    /// Where the text block sits in the rectangle.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Line distance as a multiple of the font's.
    float lineSpacing = 1;
    /// Wrap at the rectangle's width (otherwise lines run over).
    bool wrap = true;
    /// An outline drawn round every glyph (none while its alpha is 0), `outlineWidth` canvas units thick.
    Color outlineColor = Color(0, 0, 0, 0);
    float outlineWidth = 0;
    /// Every digit takes the width of the widest one, so a changing number does not jitter.
    bool tabularDigits = false;

    /// Size of the text in canvas units, unwrapped.
    Vec2 preferredSize() const;
    void Populate(DrawList& out) const override;
};

}  // namespace pe
