// The physics world: Box2D 2.4 on the horizontal plane.
//
// World x and z are Box2D's x and y; heights stay in our transforms and never
// take part in collisions. The components that feed the world:
//   Collider (BoxCollider, SphereCollider, CapsuleCollider)  shapes on the plane;
//       `isTrigger` makes a sensor. A collider belongs to the body of its
//       nearest ancestor (or own object) that has a Rigidbody or a
//       CharacterController; colliders with none form static bodies.
//   Rigidbody            a dynamic body (fixed rotation) with velocity and drag.
//   CharacterController  a kinematic circle moved only by Move() with
//       collide-and-slide; reports what it hit (see character_controller.h).
//
// Each physics tick (engine.cpp): Step() brings the Box2D world in line with
// the scene (new, moved, rescaled, re-parented or switched-off colliders and
// bodies; a transform moved by game code teleports its body), steps it, and
// writes the plane position of moving bodies back to their transforms.
// DeliverContacts() then hands the contact begin events of that step to both
// sides: OnCollisionEnter for solid pairs, OnTriggerEnter when a sensor is
// involved. Pairs whose objects were destroyed or deactivated meanwhile are
// skipped. A solid event fires when two bodies start touching (once, however
// many of their fixtures touch); a trigger event when a body starts touching a
// trigger collider.
//
// Nothing is created or destroyed inside Box2D callbacks: the listener only
// records, and game code runs after the step.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

class b2World;
class b2Body;
class b2Fixture;

namespace pe {

class Object;
class Collider;
class Rigidbody;
class CharacterController;
struct ControllerColliderHit;
struct Collision;
class PhysicsWorld;

namespace detail {
struct PhysicsBody;

/// Per-component link into the physics world. Copying a component (Instantiate)
/// gives the copy a fresh, unlinked state.
struct PhysicsLink {
    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }
    /// Forgets the registration (the component is no longer simulated).
    void Clear() {
        world = nullptr;
        body = nullptr;
        fixture = nullptr;
        id = 0;
        index = 0;
        parentSeen = nullptr;
        epochSeen = 0;
        versionSeen = bodyVersionSeen = ~0ull;
    }
    PhysicsWorld* world = nullptr;     ///< Set while registered.
    PhysicsBody* body = nullptr;       ///< Owning body record (colliders, bodies).
    b2Fixture* fixture = nullptr;      ///< Colliders: the fixture, when one exists.
    uint64_t id = 0;                   ///< Registration id (stable for event keys).
    size_t index = 0;                  ///< Position in the world's registry.
    Object* parentSeen = nullptr;      ///< Parent when ownership was last resolved.
    uint64_t epochSeen = 0;            ///< Ownership epoch when last resolved.
    uint64_t versionSeen = ~0ull;      ///< Transform version when the shape was last built.
    uint64_t bodyVersionSeen = ~0ull;  ///< Owner's transform version then.
    float key[8] = {};                 ///< Shape parameters the fixture was built from.
};

/// A body record: one Box2D body per owning object.
struct PhysicsBody {
    uint64_t id = 0;
    Object* owner = nullptr;  ///< Valid while registered (unregistering precedes destruction).
    b2Body* body = nullptr;
    Rigidbody* rigidbody = nullptr;
    CharacterController* controller = nullptr;
    int colliderCount = 0;
    uint64_t syncedVersion = ~0ull;  ///< Owner's transform version the body last matched.
    size_t index = 0;
};
}  // namespace detail

/// Axis-aligned box in world space.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  ///< Half the size.
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Teleports bodies whose transforms moved, steps the world by `dt` seconds, writes back positions.
    void Step(float dt);
    /// Delivers the contact events queued during the last step to both sides.
    void DeliverContacts();

    /// Number of Box2D bodies (tests and benchmarks).
    size_t bodyCount() const { return bodies_.size(); }
    /// Number of registered colliders.
    size_t colliderCount() const { return colliders_.size(); }

    // Used by the physics components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBodyComponent(Rigidbody* rb);
    void RemoveBodyComponent(Rigidbody* rb);
    void AddBodyComponent(CharacterController* cc);
    void RemoveBodyComponent(CharacterController* cc);
    /// Moves a character by `motion` with collide-and-slide; fills `hits` (one per collider hit)
    /// and `entered` (indices of hits that start a touch with a static or kinematic collider).
    void MoveCharacter(CharacterController& cc, const Vec3& motion, std::vector<ControllerColliderHit>& hits,
                       std::vector<size_t>& entered);
    /// Reports a mover's new touch as a solid contact to both sides.
    void DeliverMoverContact(const ControllerColliderHit& hit);

    /// The plane angle (radians, Box2D convention) of a world rotation.
    static float PlaneAngle(const Quat& rotation);

  private:
    struct Listener;
    struct PendingContact {
        bool trigger = false;
        Ref<Collider> a, b;
        Ref<Object> ownerA, ownerB;
        Vec2 point{0};
        Vec2 normal{0};  ///< From a towards b, on the plane.
    };
    // A pair that touches: solid pairs are keyed by the two body ids, trigger
    // pairs by the sensor collider's id and the other body's id.
    struct PairKey {
        uint64_t a, b;
        bool trigger;
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ (k.b << 1) ^ (k.trigger ? 1 : 0));
        }
    };

    void Sync();
    void ResolveOwner(Collider* c);
    void SyncShape(Collider* c);
    void SyncBody(detail::PhysicsBody& b);
    void WriteBack();
    detail::PhysicsBody* BodyFor(Object* owner);
    detail::PhysicsBody* FindBody(Object* owner) const;
    void ReleaseBodyIfUnused(detail::PhysicsBody* b);
    void DropFixture(Collider* c);
    void ApplyMass(detail::PhysicsBody& b);
    void TeleportBody(detail::PhysicsBody& b);
    void OnBegin(b2Fixture* fa, b2Fixture* fb, const Vec2& point, const Vec2& normal);
    void OnEnd(b2Fixture* fa, b2Fixture* fb);
    static PairKey KeyOf(b2Fixture* fa, b2Fixture* fb);
    static void DeliverCollision(Object* target, const Collision& collision);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Collider*> colliders_;
    std::vector<std::unique_ptr<detail::PhysicsBody>> bodies_;
    std::unordered_map<const Object*, detail::PhysicsBody*> bodyByOwner_;
    std::vector<PendingContact> pending_;
    std::unordered_map<PairKey, int, PairHash> touching_;
    std::unordered_set<PairKey, PairHash> touchingLastStep_;
    uint64_t nextId_ = 1;
    uint64_t ownershipEpoch_ = 1;
    bool stepping_ = false;
};

}  // namespace pe
