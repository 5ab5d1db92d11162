/*
 * Places collider components on the x/z plane and ties them to the physics world while they are
 * enabled. Enabling registers the component; disabling or destroying it takes it out again through
 * the link in physics_, which is also the route to the body it belongs to. The outline functions
 * read the object's transform afresh at each call and cache nothing, so the world decides when to
 * ask again. Scales enter by absolute value, so a mirrored object gives the same sizes as an
 * unmirrored one.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/rigidbody.h"

namespace pe {

using detail::OnPlane;

namespace {

// World extents of a local box of half size `half` turned by `rotation`.
Vec3 RotatedExtents(const Quat& rotation, const Vec3& half) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    Vec3 out(0);
    // glm stores columns first, so r[j][i] is what local axis j adds to world axis i. Summing
    // absolute values gives the farthest corner: half (1, 1, 1) turned 45 degrees about the
    // vertical gives about (1.414, 1, 1.414).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i] += std::fabs(r[j][i]) * half[j];
    return out;
}
}  // namespace

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Collider::~Collider() {
    // The world's record holds a plain pointer to this component, so a collider that dies while
    // registered must take its record along.
    if (physics_) physics_.world->RemoveCollider(this);
}

void Collider::OnEnable() {
    Engine::Get().physics().AddCollider(this);
}
void Collider::OnDisable() {
    if (physics_) physics_.world->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The answer is null while unregistered, before the world has resolved an owner, and when the
    // owning body has no Rigidbody.
    const detail::ColliderRecord* rec = physics_ ? physics_.world->ColliderOf(physics_) : nullptr;
    return rec && rec->body ? rec->body->rigidbody : nullptr;
}
Object* Collider::bodyObject() const {
    const detail::ColliderRecord* rec = physics_ ? physics_.world->ColliderOf(physics_) : nullptr;
    return rec && rec->body ? rec->body->owner : nullptr;
}

Bounds BoxCollider::bounds() const {
    const Object* o = gameObject();
    if (!o) return {};
    const Vec3 half = size * glm::abs(o->lossyScale()) * 0.5f;
    return Bounds{o->TransformPoint(center), RotatedExtents(o->rotation(), half)};
}

PlaneShape BoxCollider::planeShape() const {
    const Object* o = gameObject();
    const Vec3 s = glm::abs(o->lossyScale());
    PlaneShape shape;
    shape.kind = PlaneShape::Kind::Box;
    shape.center = OnPlane(o->TransformPoint(center));
    shape.angle = PhysicsWorld::PlaneAngle(o->rotation());
    // The plane's second axis is world z, so half.y comes from size.z: size.z 2 at scale 3 gives a
    // half extent of 3.
    shape.half = Vec2(std::fabs(size.x) * s.x, std::fabs(size.z) * s.z) * 0.5f;
    return shape;
}

Bounds SphereCollider::bounds() const {
    const Object* o = gameObject();
    if (!o) return {};
    const Vec3 s = glm::abs(o->lossyScale());
    return Bounds{o->TransformPoint(center), Vec3(std::fabs(radius) * std::max({s.x, s.y, s.z}))};
}

PlaneShape SphereCollider::planeShape() const {
    const Object* o = gameObject();
    const Vec3 s = glm::abs(o->lossyScale());
    PlaneShape shape;
    shape.kind = PlaneShape::Kind::Circle;
    shape.center = OnPlane(o->TransformPoint(center));
    shape.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return shape;
}

PlaneShape CapsuleCollider::planeShape() const {
    const Object* o = gameObject();
    const Vec3 s = glm::abs(o->lossyScale());
    PlaneShape shape;
    shape.center = OnPlane(o->TransformPoint(center));
    shape.angle = PhysicsWorld::PlaneAngle(o->rotation());
    if (direction == 0 || direction == 2) {
        const bool alongZ = direction == 2;
        const float r = std::fabs(radius) * (alongZ ? std::max(s.x, s.y) : std::max(s.y, s.z));
        // The length never drops below the two caps, which keeps the straight part from going
        // negative. At scale 1, radius 0.5 and height 2 leave half.x = 0.5; height 0.6 is raised
        // to 1 and leaves 0.
        const float length = std::max(std::fabs(height) * (alongZ ? s.z : s.x), 2 * r);
        shape.kind = PlaneShape::Kind::Capsule;
        shape.radius = r;
        shape.half = Vec2(length * 0.5f - r, 0);
        shape.alongZ = alongZ;
    } else {
        shape.kind = PlaneShape::Kind::Circle;
        // Seen from above, an upright capsule is a circle: height and the y scale play no part.
        shape.radius = std::fabs(radius) * std::max(s.x, s.z);
    }
    return shape;
}

}  // namespace pe
