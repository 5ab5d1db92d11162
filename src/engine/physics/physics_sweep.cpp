/*
 * Sweeps the mover's circle against one Box2D fixture and keeps the touch only if it comes earlier
 * than the best so far. Circles go to SweepCircle; a polygon is brought into world space, then
 * tested as its sides pushed out by the radius and a disc at each corner. The mover passes one
 * SweepHit through all its candidates, so the earliest touch is left at the end.
 */
#include "engine/physics/physics_sweep.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_records.h"

namespace pe::detail {

namespace {

// Signed distance from p to a convex polygon (negative inside).
float PolygonDistance(const Vec2& p, const Vec2* v, const Vec2* n, int count) {
    float maxPlane = -1e30f;
    for (int i = 0; i < count; ++i) maxPlane = std::max(maxPlane, glm::dot(p - v[i], n[i]));
    // Inside, the nearest side's plane gives the distance; outside, it would fall short near a
    // corner, so the edges themselves are measured.
    if (maxPlane <= 0) return maxPlane;
    float best = 1e30f;
    for (int i = 0; i < count; ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % count];
        const Vec2 e = b - a;
        const float s = std::clamp(glm::dot(p - a, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + e * s)));
    }
    return best;
}

}  // namespace

void SweepFixture(const Vec2& p, const Vec2& d, float r, float tol, const b2Fixture* f, const b2Transform& xf,
                  SweepHit& best) {
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        SweepCircle(p, d, r, tol, FromB2(b2Mul(xf, circle->m_p)), circle->m_radius, best);
        return;
    }
    if (shape->GetType() != b2Shape::e_polygon) return;
    const auto* poly = static_cast<const b2PolygonShape*>(shape);
    const int count = poly->m_count;
    Vec2 v[b2_maxPolygonVertices], n[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
        v[i] = FromB2(b2Mul(xf, poly->m_vertices[i]));
        n[i] = FromB2(b2Mul(xf.q, poly->m_normals[i]));
    }
    if (PolygonDistance(p, v, n, count) < r - tol) return;
    for (int i = 0; i < count; ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % count];
        const float dd = glm::dot(d, n[i]);
        if (dd >= -1e-9f) continue;
        // The gap between circle and side: with r 0.5, a centre 2 away and a motion of 3 straight
        // in, d0 is 1.5 and t is 0.5.
        const float d0 = glm::dot(p - a, n[i]) - r;
        if (d0 < -tol) continue;
        const float t = d0 > 0 ? d0 / -dd : 0.0f;
        if (t > 1 || t >= best.t) continue;
        const Vec2 q = p + d * t - n[i] * r;
        const Vec2 e = b - a;
        const float s = glm::dot(q - a, e) / std::max(glm::dot(e, e), 1e-12f);
        // A touch beyond the side's ends is left to the corner discs below.
        if (s < 0 || s > 1) continue;
        best = SweepHit{t, n[i], q};
    }
    for (int i = 0; i < count; ++i) SweepDisc(p, d, v[i], r, 0.0f, tol, best);
}

}  // namespace pe::detail
