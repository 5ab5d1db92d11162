// A soft mark on the ground under an object: the blob shadow of a creature, or
// a coloured ring around it. Decals are flat discs drawn on the ground plane at
// `groundY`; the backend draws all of them in one batch after the opaque pass,
// fading them with the fog. Cheap enough to give every creature one.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace pe {

enum class DecalShape {
    Shadow,  ///< a soft dark disc, densest in the middle
    Ring,    ///< a soft-edged band near the rim
};

class GroundDecal : public Behaviour<GroundDecal> {
    PE_COMPONENT(GroundDecal)
  public:
    DecalShape shape = DecalShape::Shadow;
    /// Radius in world units at a world scale of 1 (the object's x scale multiplies it).
    float radius = 1.0f;
    /// World height of the ground the decal lies on.
    float groundY = 0.0f;
    /// When 0 or more, the decal lies this far below the object instead (in local
    /// units, so it scales with the object): under a creature that swims above
    /// the floor it then hugs the creature instead of showing far below it.
    float drop = -1.0f;
    /// Colour; alpha is the strength (for a shadow: how dark its middle is).
    Color color = Color(0, 0, 0, 0.45f);
    /// Shadows slide along the light's direction with the object's height above
    /// the ground; rings stay centred under the object.
    bool followsLight = true;
    /// When set, the colour follows the object's tag: the first entry whose tag
    /// matches gives it, and `color` stands for any other tag. Looked up as the
    /// decal is drawn, so it is always in step with the tag.
    std::shared_ptr<const std::vector<std::pair<std::string, Color>>> colorByTag;

    /// The colour to draw with now.
    Color currentColor() const;

    /// The radius at the object's current scale.
    float worldRadius() const;
    /// The world height of the decal's plane now.
    float planeY() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pe
