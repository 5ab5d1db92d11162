// Tweens of scale, position, rotation, alpha and floats (tweeny's easing).
#pragma once

namespace pe {

class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    /// Advances every tween by scaled `dt` (or unscaled for tweens that ask for it).
    void Advance(float dt, float unscaledDt);
};

}  // namespace pe
