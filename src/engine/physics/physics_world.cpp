// The world itself: construction, the handle table, registration of the
// physics components and the body records, and the step.
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/rigidbody.h"

namespace pe {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::OnPlane;
using detail::PhysicsHandle;
using detail::ToB2;

// Null is accepted and counts as not usable. The object is checked as well as the collider, so a
// collider that is still enabled drops out as soon as its object starts being destroyed.
bool detail::Usable(const Collider* c) {
    return c && c->isActiveAndEnabled() && !c->IsBeingDestroyed() && !c->gameObject()->IsBeingDestroyed();
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      listener_(MakeListener()),
      grid_(std::make_unique<detail::PlaneGrid>()) {
    // Box2D keeps a raw pointer to the listener, so listener_ must stay alive for as long as it is
    // set here.
    world_->SetContactListener(listener_.get());
    // Sleeping bodies would miss contact begins with movers that teleport; the
    // world is small enough to keep everything awake.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    // Components that outlive the world find themselves unregistered.
    for (auto& c : colliders_) c->collider->physics_.Set(PhysicsHandle());
    for (auto& b : bodies_) {
        if (b->rigidbody) b->rigidbody->physics_.Set(PhysicsHandle());
        if (b->controller) b->controller->bodyPhysics_.Set(PhysicsHandle());
    }
    // Members are destroyed in reverse order of declaration, which would take world_ last.
    // Resetting it here frees the Box2D bodies while the listener, the grid and the records still
    // exist.
    world_.reset();
}

// The angle comes from where the rotation sends the local x axis, seen on the plane: if (1,0,0)
// lands on (0,0,1), the result is atan2(1, 0), a quarter turn.
float PhysicsWorld::PlaneAngle(const Quat& rotation) {
    const Vec3 right = rotation * Vec3(1, 0, 0);
    // Here local x points straight up or down and has no direction on the plane, so local z stands
    // in. It sits a quarter turn ahead of x, hence the swapped arguments: forward (0,0,1) gives 0
    // and forward (-1,0,0) gives atan2(1, 0), again a quarter turn.
    if (std::fabs(right.x) < 1e-9f && std::fabs(right.z) < 1e-9f) {
        const Vec3 fwd = rotation * Vec3(0, 0, 1);
        return std::atan2(-fwd.x, fwd.z);
    }
    return std::atan2(right.z, right.x);
}

// --- handles ------------------------------------------------------------------------

PhysicsHandle PhysicsWorld::Issue(void* record, RecordKind kind) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // slots_ starts with one reserved entry, so the first slot issued is 1.
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot].record = record;
    slots_[slot].kind = kind;
    PhysicsHandle h;
    h.world = this;
    h.slot = slot;
    h.generation = slots_[slot].generation;
    return h;
}

void PhysicsWorld::Revoke(PhysicsHandle& h) {
    // Only a handle that is still current frees its slot; a stale or empty one is merely reset, so
    // a slot cannot enter the free list twice. Bumping the generation outdates the copies: after a
    // revoke at generation 1 the slot holds 2, and a copy that still says 1 looks up as nullptr.
    if (h.world == this && h.slot != 0 && h.slot < slots_.size() &&
        slots_[h.slot].generation == h.generation) {
        Slot& s = slots_[h.slot];
        s.record = nullptr;
        s.kind = RecordKind::None;
        ++s.generation;
        freeSlots_.push_back(h.slot);
    }
    h = PhysicsHandle();
}

void* PhysicsWorld::Lookup(const PhysicsHandle& h, RecordKind kind) const {
    if (h.world != this || h.slot == 0 || h.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot];
    // Records are stored as void*, so the kind must match before ColliderOf or BodyOf may cast the
    // result.
    return s.generation == h.generation && s.kind == kind ? s.record : nullptr;
}

ColliderRecord* PhysicsWorld::ColliderOf(const PhysicsHandle& h) const {
    return static_cast<ColliderRecord*>(Lookup(h, RecordKind::Collider));
}

BodyRecord* PhysicsWorld::BodyOf(const PhysicsHandle& h) const {
    return static_cast<BodyRecord*>(Lookup(h, RecordKind::Body));
}

// --- registration -------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->physics_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = c;
    rec->object = c->gameObject();
    rec->id = nextId_++;
    rec->index = colliders_.size();
    // The slot keeps the record's raw address, which stays valid when the unique_ptr moves into
    // colliders_ or is swapped there later.
    rec->handle = Issue(rec.get(), RecordKind::Collider);
    c->physics_.Set(rec->handle);
    colliders_.push_back(std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderRecord* rec = ColliderOf(c->physics_);
    if (!rec) return;
    // Must run while the record still has its body, because the fixture is taken out of that
    // body's parts, mass and grid bounds.
    DropFixture(*rec);
    BodyRecord* b = rec->body;
    if (b) --b->colliderCount;
    Revoke(rec->handle);
    c->physics_.Set(PhysicsHandle());
    const size_t i = rec->index;
    // The last record fills the gap, so removal needs no shifting, but its index has to follow it.
    // When the removed record is itself the last, the swap changes nothing.
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();  // the record goes here
    ReleaseBodyIfUnused(b);
}

void PhysicsWorld::AddBodyComponent(Rigidbody* rb) {
    if (rb->physics_) return;
    // The object may already have a body through its colliders or a CharacterController; they all
    // share the one record.
    BodyRecord* b = BodyFor(rb->gameObject());
    b->rigidbody = rb;
    b->rigidbodyHandle = Issue(b, RecordKind::Body);
    rb->physics_.Set(b->rigidbodyHandle);
    // Colliders belong to the nearest ancestor with a Rigidbody or CharacterController, so adding
    // or removing one can change the owner of colliders below it. The epoch marks that change.
    ++ownershipEpoch_;
    SyncBody(*b);
}

void PhysicsWorld::RemoveBodyComponent(Rigidbody* rb) {
    BodyRecord* b = BodyOf(rb->physics_);
    if (!b || b->rigidbody != rb) {
        rb->physics_.Set(PhysicsHandle());
        return;
    }
    // The velocity lives in the Box2D body while registered, so it is copied back before the body
    // can be destroyed. Box2D's y becomes world z, and the vertical part becomes 0.
    if (b->body && b->body->GetType() != b2_staticBody) {
        const b2Vec2 v = b->body->GetLinearVelocity();
        rb->velocity_ = Vec3(v.x, 0, v.y);
    }
    b->rigidbody = nullptr;
    Revoke(b->rigidbodyHandle);
    rb->physics_.Set(PhysicsHandle());
    ++ownershipEpoch_;
    ReleaseBodyIfUnused(b);
}

void PhysicsWorld::AddBodyComponent(CharacterController* cc) {
    if (cc->bodyPhysics_) return;
    BodyRecord* b = BodyFor(cc->gameObject());
    b->controller = cc;
    b->controllerHandle = Issue(b, RecordKind::Body);
    cc->bodyPhysics_.Set(b->controllerHandle);
    ++ownershipEpoch_;
    SyncBody(*b);
}

void PhysicsWorld::RemoveBodyComponent(CharacterController* cc) {
    BodyRecord* b = BodyOf(cc->bodyPhysics_);
    if (!b || b->controller != cc) {
        cc->bodyPhysics_.Set(PhysicsHandle());
        return;
    }
    b->controller = nullptr;
    // Without its mover the body is an ordinary one: Box2D holds it where it is.
    if (b->lagging) PlaceBox2DBody(*b);
    Revoke(b->controllerHandle);
    cc->bodyPhysics_.Set(PhysicsHandle());
    ++ownershipEpoch_;
    ReleaseBodyIfUnused(b);
}

// --- body records --------------------------------------------------------------------

BodyRecord* PhysicsWorld::FindBody(Object* owner) const {
    auto it = bodyByOwner_.find(owner);
    return it == bodyByOwner_.end() ? nullptr : it->second;
}

BodyRecord* PhysicsWorld::BodyFor(Object* owner) {
    if (BodyRecord* b = FindBody(owner)) return b;
    auto rec = std::make_unique<BodyRecord>();
    rec->id = nextId_++;
    rec->owner = owner;
    rec->index = bodies_.size();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(OnPlane(owner->position()));
    def.angle = PlaneAngle(owner->rotation());
    def.fixedRotation = true;
    // Leads from a Box2D body back to its record; the address stays good because the record is on
    // the heap and does not move with bodies_.
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = world_->CreateBody(&def);
    rec->xf = rec->body->GetTransform();
    rec->heldXf = rec->xf;
    rec->xfAngle = def.angle;
    rec->syncedVersion = owner->transformVersion();
    BodyRecord* raw = rec.get();
    bodyByOwner_[owner] = raw;
    bodies_.push_back(std::move(rec));
    return raw;
}

void PhysicsWorld::ReleaseBodyIfUnused(BodyRecord* b) {
    // A body lives while a collider, a Rigidbody or a CharacterController uses it. Callers clear
    // their own field or count first, otherwise the body would stay.
    if (!b || b->colliderCount > 0 || b->rigidbody || b->controller) return;
    world_->DestroyBody(b->body);  // no fixtures are left: every collider has dropped its own
    bodyByOwner_.erase(b->owner);
    const size_t i = b->index;
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    // Frees the record b points to, so its owner and index had to be read before this.
    bodies_.pop_back();
}

void PhysicsWorld::DropFixture(ColliderRecord& c) {
    b2Fixture* f = c.fixture;
    if (!f) return;
    // Cleared before the fixture is destroyed, so the record no longer names it when EndContact
    // runs.
    c.fixture = nullptr;
    if (c.gridEntry != detail::PlaneGrid::kNone) grid_->Remove(c.gridEntry);
    c.gridEntry = detail::PlaneGrid::kNone;
    BodyRecord* b = c.body;
    std::erase(b->parts, &c);
    b->body->DestroyFixture(f);  // ends its contacts (EndContact runs now)
    // DestroyFixture makes Box2D recompute the mass from the remaining fixtures, which would lose
    // the Rigidbody's own mass.
    ApplyMass(*b);
    PlaceBodyInGrid(*b);
    RefreshHeldBounds(*b);
}

void PhysicsWorld::ApplyMass(BodyRecord& b) {
    if (!b.rigidbody || b.body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    b.body->GetMassData(&md);
    // The Rigidbody's mass replaces the one derived from the fixtures, while the centre of mass is
    // kept: 2.5 stays 2.5, and 0 or a negative value becomes 1.
    md.mass = b.rigidbody->mass > 0 ? b.rigidbody->mass : 1.0f;
    md.I = 0;
    b.body->SetMassData(&md);
}

// --- the step ------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // The order matters: the scene goes into Box2D first, then lagging movers are brought up to
    // date against the synced bodies, and positions are written back after the solver has run.
    Sync();
    CatchUpMovers(dt);
    stepping_ = true;
    // 8 velocity and 3 position iterations of Box2D's solver.
    world_->Step(dt, 8, 3);
    stepping_ = false;
    WriteBack();
    if (touchingChanged_) {
        touchingLastStep_.clear();
        // Keeps the pairs without their counts, and is rebuilt only after a change, so steps with
        // steady contacts skip the copy.
        for (const auto& [key, count] : touching_) touchingLastStep_.insert(key);
        touchingChanged_ = false;
    }
}

}  // namespace pe
