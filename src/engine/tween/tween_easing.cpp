// The easing curves: tweeny's easing functions over a run's progress.
#include <tweeny/easing.h>

#include "engine/tween/tween.h"

namespace pe {

// Turns a run's linear progress into eased progress by handing `t` to the tweeny function that
// matches the curve. It keeps no state, so the same inputs give the same result, and it does not
// clamp `t` or the result; callers keep `t` within [0, 1].
float Evaluate(Ease ease, float t) {
    using E = tweeny::easing;
    // Fixed ends of 0 and 1 make the result a fraction of the way from start to end. They must
    // stay floats: tweeny takes its return type from them, and integers would reduce the progress
    // to whole numbers.
    const float a = 0.0f, b = 1.0f;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, a, b);
        case Ease::InQuad:
            return E::quadraticIn.run(t, a, b);
        // Fast first, then slowing: t = 0.5 gives -0.5 * (0.5 - 2) = 0.75.
        case Ease::OutQuad:
            return E::quadraticOut.run(t, a, b);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, a, b);
        case Ease::InCubic:
            return E::cubicIn.run(t, a, b);
        case Ease::OutCubic:
            return E::cubicOut.run(t, a, b);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, a, b);
        case Ease::InQuart:
            return E::quarticIn.run(t, a, b);
        case Ease::OutQuart:
            return E::quarticOut.run(t, a, b);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, a, b);
        case Ease::InQuint:
            return E::quinticIn.run(t, a, b);
        case Ease::OutQuint:
            return E::quinticOut.run(t, a, b);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, a, b);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, a, b);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, a, b);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, a, b);
        case Ease::InExpo:
            return E::exponentialIn.run(t, a, b);
        case Ease::OutExpo:
            return E::exponentialOut.run(t, a, b);
        case Ease::InOutExpo:
            return E::exponentialInOut.run(t, a, b);
        case Ease::InCirc:
            return E::circularIn.run(t, a, b);
        case Ease::OutCirc:
            return E::circularOut.run(t, a, b);
        case Ease::InOutCirc:
            return E::circularInOut.run(t, a, b);
        case Ease::InBounce:
            return E::bounceIn.run(t, a, b);
        case Ease::OutBounce:
            return E::bounceOut.run(t, a, b);
        case Ease::InOutBounce:
            return E::bounceInOut.run(t, a, b);
        case Ease::InElastic:
            return E::elasticIn.run(t, a, b);
        case Ease::OutElastic:
            return E::elasticOut.run(t, a, b);
        case Ease::InOutElastic:
            return E::elasticInOut.run(t, a, b);
        // Dips below 0 before moving forward, about -0.088 at t = 0.5, so code applying the result
        // must accept values outside [0, 1].
        case Ease::InBack:
            return E::backIn.run(t, a, b);
        case Ease::OutBack:
            return E::backOut.run(t, a, b);
        case Ease::InOutBack:
            return E::backInOut.run(t, a, b);
    }
    // Reached only by a value that matches no enumerator, which then eases linearly. Without a
    // `default` label, compilers can warn when a new curve lacks its case.
    return t;
}

}  // namespace pe
