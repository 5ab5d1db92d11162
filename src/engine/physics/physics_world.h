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
//
// Movers do not use Box2D's tree: every fixture is also listed in a uniform
// grid (plane_grid.h) at its body's current place, and a Move asks the grid.
// A mover's Box2D body (static, so it pairs with dynamic bodies only) follows
// the mover only while it may meet a dynamic body; elsewhere it lags behind and
// Box2D's tree is left alone (CatchUpMovers, before each step).
//
// Components hold a PhysicsLink (a handle with a generation), never a pointer
// into the world; the world's records (physics_records.h) are its own. The
// world is made of: physics_world.cpp (handles, registration, body records,
// the step), physics_sync.cpp (the scene into Box2D and back),
// physics_listener.cpp, physics_contacts.cpp (events), physics_mover.cpp,
// physics_sweep.cpp (the character mover) and plane_grid.cpp (its look-ups).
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
class b2ContactListener;

namespace pe {

class Object;
class Collider;
class Rigidbody;
class CharacterController;
struct ControllerColliderHit;
struct Collision;
class PhysicsWorld;

namespace detail {
struct ColliderRecord;
struct BodyRecord;
class PlaneGrid;
struct GridFound;

/// Names a record of a physics world: the world, a slot of its handle table
/// and that slot's generation. A stale handle (its record released and the slot
/// reused) names nothing; the world resets the handles it issued to components
/// when it goes away.
struct PhysicsHandle {
    /// True while it was issued by a world (it may still be stale: ask the world).
    explicit operator bool() const { return world != nullptr; }
    PhysicsWorld* world = nullptr;  ///< The world that issued the handle, or nullptr.
    uint32_t slot = 0;              ///< Index into the world's slot table (0 is never issued).
    uint32_t generation = 0;        ///< The slot's generation when the handle was issued.
};

/// A component's own handle into the physics world. Copying a component
/// (Instantiate) gives the copy a fresh, unregistered one.
struct PhysicsLink : PhysicsHandle {
    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }
    /// Points the link at a record (the world does this).
    void Set(const PhysicsHandle& h) { static_cast<PhysicsHandle&>(*this) = h; }
};
}  // namespace detail

/// Axis-aligned box in world space.
struct Bounds {
    /// Centre in world coordinates.
    Vec3 center{0};
    Vec3 extents{0};  ///< Half the size.
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    /// True when the point lies inside or on the box.
    bool Contains(const Vec3& p) const;
};

class PhysicsWorld {
  public:
    /// An empty world without gravity (the plane is seen from above).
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

    /// The plane angle (radians, Box2D convention) of a world rotation.
    static float PlaneAngle(const Quat& rotation);

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    struct Listener;
    // The contact listener that feeds OnBegin and OnEnd (physics_listener.cpp).
    std::unique_ptr<b2ContactListener> MakeListener();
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
    // A slot of the handle table: the record it names now, what kind of record
    // that is, and the slot's generation (bumped each time the slot is freed).
    enum class RecordKind : uint8_t { None, Collider, Body };
    struct Slot {
        void* record = nullptr;
        uint32_t generation = 1;
        RecordKind kind = RecordKind::None;
    };

    // Registration, for the physics components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBodyComponent(Rigidbody* rb);
    void RemoveBodyComponent(Rigidbody* rb);
    void AddBodyComponent(CharacterController* cc);
    void RemoveBodyComponent(CharacterController* cc);
    // Moves a character by `motion` with collide-and-slide; fills `hits` (one per collider hit)
    // and `entered` (indices of hits that start a touch with a static or kinematic collider).
    void MoveCharacter(CharacterController& cc, const Vec3& motion, std::vector<ControllerColliderHit>& hits,
                       std::vector<size_t>& entered);
    // Reports a mover's new touch as a solid contact to both sides.
    void DeliverMoverContact(const ControllerColliderHit& hit);

    // The record a handle names, or nullptr when the handle is stale or another world's.
    detail::ColliderRecord* ColliderOf(const detail::PhysicsHandle& h) const;
    detail::BodyRecord* BodyOf(const detail::PhysicsHandle& h) const;
    detail::PhysicsHandle Issue(void* record, RecordKind kind);
    void Revoke(detail::PhysicsHandle& h);
    void* Lookup(const detail::PhysicsHandle& h, RecordKind kind) const;

    void Sync();
    void ResolveOwner(detail::ColliderRecord& c);
    void SyncShape(detail::ColliderRecord& c);
    void SyncBody(detail::BodyRecord& b);
    void WriteBack();
    detail::BodyRecord* BodyFor(Object* owner);
    detail::BodyRecord* FindBody(Object* owner) const;
    void ReleaseBodyIfUnused(detail::BodyRecord* b);
    void DropFixture(detail::ColliderRecord& c);
    void ApplyMass(detail::BodyRecord& b);
    void TeleportBody(detail::BodyRecord& b);
    // The body's transform in Box2D set to where it is (`xf`).
    void PlaceBox2DBody(detail::BodyRecord& b);
    // Brings lagging movers that may meet a dynamic body to where they are.
    void CatchUpMovers(float dt);
    // The grid entries of a collider, of a body's colliders (and the body's bounds).
    void PlaceInGrid(detail::ColliderRecord& c);
    void PlaceBodyInGrid(detail::BodyRecord& b);
    // A body's bounds where Box2D holds it, after its fixtures changed.
    void RefreshHeldBounds(detail::BodyRecord& b);
    /// The plane angle of a body's owner, kept while its rotation stays the same.
    static float BodyAngle(detail::BodyRecord& b);
    void OnBegin(b2Fixture* fa, b2Fixture* fb, const Vec2& point, const Vec2& normal);
    void OnEnd(b2Fixture* fa, b2Fixture* fb);
    static PairKey KeyOf(b2Fixture* fa, b2Fixture* fb);
    static void DeliverCollision(Object* target, const Collision& collision);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<b2ContactListener> listener_;
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies_;
    std::unordered_map<const Object*, detail::BodyRecord*> bodyByOwner_;
    std::vector<Slot> slots_{Slot{}};  // slot 0 is never issued
    std::vector<uint32_t> freeSlots_;
    std::vector<PendingContact> pending_;
    // The movers' broad phase: every fixture's bounds where its body is.
    std::unique_ptr<detail::PlaneGrid> grid_;
    std::vector<detail::GridFound> moverCandidates_;  // MoveCharacter's broad-phase results
    std::vector<uint64_t> moverTouched_;              // MoveCharacter's scratch list of touched ids
    struct DynamicBounds {
        Vec2 lo, hi;  // a dynamic body's bounds, widened by how far it may go in a step
    };
    std::vector<DynamicBounds> dynamicBounds_;  // CatchUpMovers' scratch list
    std::unordered_map<PairKey, int, PairHash> touching_;
    std::unordered_set<PairKey, PairHash> touchingLastStep_;
    bool touchingChanged_ = false;  // touching_ changed since touchingLastStep_ was taken
    uint64_t nextId_ = 1;
    uint64_t ownershipEpoch_ = 1;
    bool stepping_ = false;
};

}  // namespace pe
