// CamerFollow: keeps the main camera at a fixed offset above and beside the
// creature, easing after it each physics tick and looking at it.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class CamerFollow : public Behaviour<CamerFollow> {
    PE_COMPONENT(CamerFollow)
  public:
    /// Set when the component is created.
    inline static Ref<CamerFollow> instance;

    /// Distance from the creature to the camera (world units).
    float distance = 10;
    /// Azimuth of the camera around the creature (radians).
    float rot = 0;
    /// Elevation above the creature's plane: degrees until the first frame, radians after.
    float roll = 30;
    /// Easing rate of the camera (per second).
    float speed = 2;
    /// When true the camera jumps to its goal every tick.
    bool isRealTime = false;
    /// The creature followed; set at every spawn.
    Ref<Object> playerTarget;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    /// The camera's goal for a creature at `target` (roll in radians).
    static Vec3 OffsetGoal(const Vec3& target, float distance, float rollRadians, float rotRadians);
};

}  // namespace pe
