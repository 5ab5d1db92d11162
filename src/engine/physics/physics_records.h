// The physics world's own records and plane helpers, shared by the files that
// make up the world (physics_world.cpp, physics_sync.cpp, physics_contacts.cpp,
// physics_listener.cpp, physics_mover.cpp). Components never see these: they
// hold a PhysicsHandle and ask the world.
//
// A record keeps plain pointers to its component and object. That is safe
// because a component unregisters (RemoveCollider / RemoveBodyComponent) when it
// is disabled or destroyed, before its object goes away, and the world drops the
// record then; nothing outside the world reaches a record except through a
// checked handle.
#pragma once
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_grid.h"

namespace pe::detail {

struct BodyRecord;

/// A registered collider.
struct ColliderRecord {
    Collider* collider = nullptr;      ///< The component.
    Object* object = nullptr;          ///< Its object.
    PhysicsHandle handle;              ///< The handle the component holds.
    BodyRecord* body = nullptr;        ///< Owning body record, once ownership is resolved.
    b2Fixture* fixture = nullptr;      ///< The fixture, when the shape is not degenerate.
    uint64_t id = 0;                   ///< Registration id (stable for event keys).
    size_t index = 0;                  ///< Position in the world's collider list.
    Object* parentSeen = nullptr;      ///< Parent when ownership was last resolved (compared, never read).
    uint64_t epochSeen = 0;            ///< Ownership epoch when last resolved.
    uint64_t versionSeen = ~0ull;      ///< Transform version when the shape was last built.
    uint64_t bodyVersionSeen = ~0ull;  ///< Owner's transform version then.
    float key[8] = {};                 ///< Shape parameters the fixture was built from.
    uint32_t gridEntry = PlaneGrid::kNone;  ///< The fixture's entry in the mover grid.
    bool sensor = false;                    ///< The fixture is a sensor.
    /// A circle fixture's centre in the body frame and radius, so that its
    /// bounds are made without reading Box2D's shape (radius < 0: not a circle).
    b2Vec2 circleCenter{0, 0};
    float circleRadius = -1;
};

/// A body record: one Box2D body per owning object.
struct BodyRecord {
    uint64_t id = 0;
    Object* owner = nullptr;  ///< Registered while any of its colliders or body components is.
    b2Body* body = nullptr;
    Rigidbody* rigidbody = nullptr;
    CharacterController* controller = nullptr;
    PhysicsHandle rigidbodyHandle;   ///< The handle the Rigidbody holds.
    PhysicsHandle controllerHandle;  ///< The body handle the CharacterController holds.
    int colliderCount = 0;
    uint64_t syncedVersion = ~0ull;  ///< Owner's transform version the body last matched.
    size_t index = 0;
    Quat angleOf{0, 0, 0, 0};  ///< The rotation `angle` was worked out from (movers mostly keep theirs).
    float angle = 0;
    b2Rot rot{0};  ///< `angle` as a rotation (its sine and cosine).
    /// Where the body is on the plane: Box2D's transform, except for a mover
    /// whose Box2D body lags behind (see PhysicsWorld::CatchUpMovers).
    b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
    float xfAngle = 0;                           ///< The angle `xf` was made from.
    bool lagging = false;                        ///< A mover whose Box2D body is not at `xf`.
    b2BodyType type = b2_staticBody;             ///< The Box2D body's type.
    b2Transform heldXf{b2Vec2(0, 0), b2Rot(0)};  ///< Where Box2D holds the body.
    std::vector<ColliderRecord*> parts;          ///< The colliders that have a fixture on the body.
    b2AABB here{};                               ///< The fixtures' bounds at `xf` (when there are parts).
    b2AABB held{};                               ///< Their bounds where Box2D holds the body.
};

inline Vec2 OnPlane(const Vec3& v) {
    return Vec2(v.x, v.z);
}
inline b2Vec2 ToB2(const Vec2& v) {
    return b2Vec2(v.x, v.y);
}
inline Vec2 FromB2(const b2Vec2& v) {
    return Vec2(v.x, v.y);
}
/// Turns a plane vector by `angle` radians.
inline Vec2 Rotate(const Vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}
/// Turns a plane vector back by a rotation (by minus its angle).
inline Vec2 RotateBack(const Vec2& v, const b2Rot& q) {
    return Vec2(q.c * v.x + q.s * v.y, q.c * v.y - q.s * v.x);
}
/// The angle brought into [-pi, pi].
inline float WrapAngle(float a) {
    return std::remainder(a, 2.0f * glm::pi<float>());
}

/// The collider record a fixture was made for.
inline ColliderRecord* FixtureRecord(b2Fixture* f) {
    return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
}
/// The collider component a fixture was made for.
inline Collider* FixtureCollider(b2Fixture* f) {
    return FixtureRecord(f)->collider;
}
/// The body record of a fixture's body.
inline BodyRecord* FixtureBody(b2Fixture* f) {
    return reinterpret_cast<BodyRecord*>(f->GetBody()->GetUserData().pointer);
}

/// A fixture's bounds with its body at `xf`.
inline b2AABB FixtureBounds(const b2Fixture* f, const b2Transform& xf) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, xf, 0);
    return box;
}
/// The bounds of a circle of radius `r` at `p`.
inline b2AABB CircleBounds(const b2Vec2& p, float r) {
    b2AABB box;
    box.lowerBound.Set(p.x - r, p.y - r);
    box.upperBound.Set(p.x + r, p.y + r);
    return box;
}
/// A collider's fixture bounds with its body at `xf`.
inline b2AABB FixtureBounds(const ColliderRecord& c, const b2Transform& xf) {
    if (c.circleRadius < 0) return FixtureBounds(c.fixture, xf);
    return CircleBounds(b2Mul(xf, c.circleCenter), c.circleRadius);
}

/// True when a collider may take part in an event now.
bool Usable(const Collider* c);

}  // namespace pe::detail
