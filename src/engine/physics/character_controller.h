// A character mover: a kinematic upright circle (radius, centre) moved only by
// Move(). Move slides the circle along solid colliders of other objects
// (sensors and the mover's own colliders are ignored; a collider it already
// overlaps does not hold it back), places the object at once and reports:
//   - the returned flags (Sides when anything was hit),
//   - OnControllerColliderHit(hit) on every component of the mover's object,
//     once per collider hit in that Move, after the object has been placed,
//   - lastHits(), the hits of the last Move,
//   - OnCollisionEnter on both sides when the Move starts touching a static or
//     kinematic collider (a wall, another mover): it was not touched by the
//     previous Move. The physics step never pairs a mover with those.
// Dynamic bodies collide with the mover's body (its circle and any other
// colliders on it), so contacts with them come from the physics step, to both
// sides, as for any two bodies.
//
//   CollisionFlags f = controller->Move(forward() * dt * speed);
//   void OnControllerColliderHit(const ControllerColliderHit& hit) override {
//       if (hit.gameObject->CompareTag("Wall")) TurnAway();
//   }
#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace pe {

/// What a Move ran into.
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool operator&(CollisionFlags a, CollisionFlags b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

/// One collider a Move ran into.
struct ControllerColliderHit {
    Ref<CharacterController> controller;  ///< The mover.
    Ref<Collider> collider;               ///< The collider hit.
    Ref<Object> gameObject;               ///< The collider's object.
    Vec3 point{0};                        ///< World point on the collider's surface (at the mover's height).
    Vec3 normal{0};         ///< Surface normal at the point, on the plane, away from the collider.
    Vec3 moveDirection{0};  ///< Direction of the Move (unit, plane).
    float moveLength = 0;   ///< Length of the Move still to go when this hit stopped it.
};

class CharacterController : public ColliderOf<CharacterController> {
    PE_COMPONENT(CharacterController)
  public:
    float radius = 0.5f;       ///< Local radius (scaled by the larger of the x and z scales).
    float height = 2.0f;       ///< Local height (bounds only).
    float skinWidth = 0.001f;  ///< Gap kept from what it hits, world units.

    /// Moves by `motion` (world units) with collide-and-slide on the plane; the
    /// height moves freely. Does nothing while inactive.
    CollisionFlags Move(const Vec3& motion);
    /// Flags of the last Move.
    CollisionFlags collisionFlags() const { return flags_; }
    /// Hits of the last Move.
    const std::vector<ControllerColliderHit>& lastHits() const { return hits_; }
    /// World radius on the plane.
    float worldRadius() const;

    PlaneShape planeShape() const override;
    void OnEnable() override;
    void OnDisable() override;
    ~CharacterController() override;

  private:
    friend class PhysicsWorld;
    CollisionFlags flags_ = CollisionFlags::None;
    std::vector<ControllerColliderHit> hits_;
    uint64_t moves_ = 0;              // Moves begun, to tell one that a hook made
    std::vector<uint64_t> touching_;  // registration ids of the colliders the last Move touched
    // The components of this object that may hear its hits, kept while the
    // hierarchy stays the same and none of them turns out deaf (not copied
    // with the component).
    struct Hearers {
        Hearers() = default;
        Hearers(const Hearers&) {}
        Hearers& operator=(const Hearers&) { return *this; }
        std::vector<Component*> list;
        uint64_t epoch = 0;
    } hearers_;
    detail::PhysicsLink bodyPhysics_;  // the body part (the collider part is physics_)
};

}  // namespace pe
