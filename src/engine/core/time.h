// Game time as components read it. Inside physics ticks deltaTime() is the
// physics step.
#pragma once
#include <cstdint>

namespace pe {

struct Time {
    /// Scaled seconds of the current frame (the physics step inside FixedUpdate).
    static float deltaTime();
    /// The physics step in seconds (0.02).
    static float fixedDeltaTime();
    /// Unscaled seconds of the current frame.
    static float unscaledDeltaTime();
    /// Scaled seconds since start-up.
    static float time();
    /// Unscaled seconds since start-up.
    static float realtimeSinceStartup();
    /// Frames since start-up.
    static int64_t frameCount();
    /// Scale applied to frame time (0 pauses game time).
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace pe
