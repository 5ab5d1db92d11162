// Colliders: shapes on the horizontal plane, scaled by their object's world
// (lossy) scale and turned by its rotation about the vertical axis.
//   BoxCollider      a box; on the plane its x and z sides. Also answers bounds().
//   SphereCollider   a circle of the radius times the largest scale axis.
//   CapsuleCollider  upright (axis 1): a circle; lying (axis 0 or 2): a rounded
//                    bar along that axis.
// `isTrigger` makes the collider a sensor: it reports OnTriggerEnter and does
// not push. A collider counts only while it is enabled and its object active.
#pragma once
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace pe {

class Rigidbody;

/// A collider's outline on the plane, in world coordinates.
struct PlaneShape {
    enum class Kind { None, Circle, Box, Capsule };
    Kind kind = Kind::None;
    Vec2 center{0};    ///< World plane point (x, z).
    float angle = 0;   ///< Plane angle in radians (see PhysicsWorld::PlaneAngle).
    float radius = 0;  ///< Circle and capsule radius, world units.
    Vec2 half{
        0};  ///< Box half extents along its local x and z; capsule: x = half length of the straight part.
    bool alongZ = false;  ///< Capsule lies along its local z (else local x).
};

class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider&) = default;
    ~Collider() override;

    bool isTrigger = false;  ///< A sensor: reports OnTriggerEnter, does not collide.
    Vec3 center{0};          ///< Centre in the object's local space.

    /// The body this collider belongs to, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The object whose body this collider is part of (itself for static ones), once simulated.
    Object* bodyObject() const;
    /// The outline on the plane from the current transform.
    virtual PlaneShape planeShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    friend class PhysicsWorld;
    detail::PhysicsLink physics_;
};

/// Base giving a collider class its copy and type name.
template <class Derived>
class ColliderOf : public Collider {
  public:
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

class BoxCollider : public ColliderOf<BoxCollider> {
    PE_COMPONENT(BoxCollider)
  public:
    Vec3 size{1};  ///< Local size (x, y, z); y only matters for bounds().
    /// World axis-aligned bounds of the box from the transform and lossy scale.
    Bounds bounds() const;
    PlaneShape planeShape() const override;
};

class SphereCollider : public ColliderOf<SphereCollider> {
    PE_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;  ///< Local radius.
    Bounds bounds() const;
    PlaneShape planeShape() const override;
};

class CapsuleCollider : public ColliderOf<CapsuleCollider> {
    PE_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;  ///< Local radius.
    float height = 2.0f;  ///< Local length end to end, caps included.
    int direction = 1;    ///< Axis: 0 x, 1 y (upright), 2 z.
    PlaneShape planeShape() const override;
};

}  // namespace pe
