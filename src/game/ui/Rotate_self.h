// Rotate_self: turns its object endlessly about the world's vertical axis at
// 40 degrees per second; the frame that passes 360 degrees snaps to 0.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class Rotate_self : public Behaviour<Rotate_self> {
    PE_COMPONENT(Rotate_self)
  public:
    /// Current angle in degrees.
    float num = 0;
    /// Degrees per second.
    static constexpr float kSpeed = 40;

    void Update() override;
};

}  // namespace pe
