// A directional light shining along its object's forward (+z) axis.
#pragma once
#include "engine/core/component.h"
#include "engine/render/color.h"

namespace pe {

enum class LightType { Directional };

class Light : public Behaviour<Light> {
    PE_COMPONENT(Light)
  public:
    LightType type = LightType::Directional;
    Color color = Color(1.0f, 0.96f, 0.88f, 1);
    float intensity = 1.0f;

    /// World direction the light travels (unit length).
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pe
