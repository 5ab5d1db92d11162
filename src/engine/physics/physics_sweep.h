// Circle sweeps on the plane, for the character mover: how far a moving
// circle gets before it touches a fixture.
#pragma once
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
/// The same against a circle of `radius` at `center` (world).
void SweepCircle(const Vec2& p, const Vec2& d, float r, float tol, const Vec2& center, float radius,
                 SweepHit& best);

}  // namespace pe::detail
