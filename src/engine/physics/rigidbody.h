// A physics body: dynamic (or kinematic) on the plane, rotation fixed (the
// transform's rotation is the game's to set). Its colliders are those on its
// object and on descendants without a body of their own.
//
// After each physics step the body's plane position is written to the
// transform (the height is left alone); moving the transform teleports the
// body before the next step, keeping its velocity.
#pragma once
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace pe {

class Rigidbody : public Behaviour<Rigidbody> {
    PE_COMPONENT(Rigidbody)
  public:
    float mass = 1.0f;         ///< Kilograms (any positive value).
    float drag = 0.0f;         ///< Linear damping, 1/s.
    bool isKinematic = false;  ///< Moves by its velocity only; pushed by nothing.

    /// Velocity on the plane in units/s (y is always 0).
    Vec3 velocity() const;
    /// Sets the plane velocity (y is ignored).
    void SetVelocity(const Vec3& v);
    /// Adds an instant change of momentum (units·kg/s) on the plane.
    void AddImpulse(const Vec3& impulse);

    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;

  private:
    friend class PhysicsWorld;
    b2Body* LiveBody() const;  // the Box2D body while it moves, or nullptr
    Vec3 velocity_{0};         // kept while the body does not exist
    detail::PhysicsLink physics_;
};

}  // namespace pe
