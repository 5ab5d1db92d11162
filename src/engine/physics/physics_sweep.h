// Circle sweeps on the plane, for the character mover: how far a moving
// circle gets before it touches a fixture.
#pragma once
#include <cmath>

#include "engine/core/math.h"

class b2Fixture;
struct b2Transform;

namespace pe::detail {

/// The earliest touch found so far.
struct SweepHit {
    float t = 2;     ///< Fraction of the motion (above 1: no hit).
    Vec2 normal{0};  ///< Away from the shape.
    Vec2 point{0};   ///< On the shape's surface.
};

/// Sweeps the circle (centre p, radius r, motion d) against one fixture, its body at `xf`, and
/// keeps the hit in `best` when it is earlier. Shapes the circle already
/// overlaps (by more than `tol`) are ignored, so that it can always move out.
void SweepFixture(const Vec2& p, const Vec2& d, float r, float tol, const b2Fixture* f, const b2Transform& xf,
                  SweepHit& best);
/// A moving point (p, motion d) against a disc of radius r at c: the mover's
/// circle against a circle or a polygon corner, `surface` the radius of what
/// was hit (where the touch point lies). Only entering motion counts.
inline void SweepDisc(const Vec2& p, const Vec2& d, const Vec2& c, float r, float surface, float tol,
                      SweepHit& best) {
    const Vec2 m = p - c;
    const float b = glm::dot(m, d);
    if (b >= 0) return;  // moving away or along
    const float dist2 = glm::dot(m, m);
    const float a = glm::dot(d, d);
    float t;
    if (dist2 <= (r + tol) * (r + tol)) {
        t = 0;
    } else {
        const float cc = dist2 - r * r;
        const float disc = b * b - a * cc;
        if (disc < 0) return;
        t = (-b - std::sqrt(disc)) / a;
        if (t < 0) t = 0;
    }
    if (t > 1 || t >= best.t) return;
    Vec2 n = p + d * t - c;
    const float len = glm::length(n);
    n = len > 1e-9f ? n / len : -glm::normalize(d);
    best = SweepHit{t, n, c + n * surface};
}

/// The same as SweepFixture against a circle of `radius` at `center` (world).
/// Called for every neighbour a mover meets: kept inline.
inline void SweepCircle(const Vec2& p, const Vec2& d, float r, float tol, const Vec2& center, float radius,
                        SweepHit& best) {
    const float R = r + radius;
    // Overlapping by more than the tolerance: let it move out (no root taken).
    const Vec2 m = p - center;
    if (R > tol && glm::dot(m, m) < (R - tol) * (R - tol)) return;
    SweepDisc(p, d, center, R, radius, tol, best);
}

}  // namespace pe::detail
