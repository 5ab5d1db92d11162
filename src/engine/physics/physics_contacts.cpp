// Contact events: pairs that start touching during a step are queued
// (OnBegin, OnEnd count the touching fixtures of each pair) and delivered to
// both sides after the step; a mover's new touches are delivered as solid
// contacts the same way.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_delivery.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"

namespace pe {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FixtureBody;
using detail::FixtureCollider;
using detail::FixtureRecord;
using detail::Usable;

// Both callbacks must build the same key for a pair, or OnEnd could not find what OnBegin counted.
// A solid key is the two body ids, smaller first, so bodies 7 and 3 give {3, 7, false} whichever
// fixture comes first. A trigger key holds the sensor's collider id and the other side's body id,
// so two sensors on one body are counted apart.
PhysicsWorld::PairKey PhysicsWorld::KeyOf(b2Fixture* fa, b2Fixture* fb) {
    const BodyRecord* ba = FixtureBody(fa);
    const BodyRecord* bb = FixtureBody(fb);
    if (fa->IsSensor() || fb->IsSensor()) {
        const bool aIsSensor = fa->IsSensor();
        const ColliderRecord* sensor = FixtureRecord(aIsSensor ? fa : fb);
        const BodyRecord* other = aIsSensor ? bb : ba;
        return PairKey{sensor->id, other->id, true};
    }
    return PairKey{std::min(ba->id, bb->id), std::max(ba->id, bb->id), false};
}

void PhysicsWorld::OnBegin(b2Fixture* fa, b2Fixture* fb, const Vec2& point, const Vec2& normal) {
    const PairKey key = KeyOf(fa, fb);
    int& count = touching_[key];
    touchingChanged_ = true;
    if (++count != 1) return;  // the bodies already touch through other fixtures
    // A pair that touched at the end of the last step only lost its fixtures to
    // a rebuild (a rescale): not a new contact.
    if (touchingLastStep_.count(key)) return;
    PendingContact pc;
    pc.trigger = key.trigger;
    pc.a = Ref<Collider>(FixtureCollider(fa));
    pc.b = Ref<Collider>(FixtureCollider(fb));
    pc.ownerA = Ref<Object>(FixtureBody(fa)->owner);
    pc.ownerB = Ref<Object>(FixtureBody(fb)->owner);
    pc.point = point;
    pc.normal = normal;
    pending_.push_back(std::move(pc));
}

// Erasing at zero lets a later touch count from 1 again. The queue is left alone, so a pair that
// touches and parts within one step is still delivered.
void PhysicsWorld::OnEnd(b2Fixture* fa, b2Fixture* fb) {
    auto it = touching_.find(KeyOf(fa, fb));
    if (it == touching_.end()) return;
    touchingChanged_ = true;
    if (--it->second <= 0) touching_.erase(it);
}

void PhysicsWorld::DeliverContacts() {
    if (pending_.empty()) return;
    // The queue is emptied before any handler runs: a contact queued meanwhile waits for the next
    // call and cannot disturb this loop.
    const auto events = std::move(pending_);
    pending_.clear();
    for (const PendingContact& ev : events) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? ev.a : ev.b;
            const Ref<Collider>& otherRef = side == 0 ? ev.b : ev.a;
            const Ref<Object>& selfOwner = side == 0 ? ev.ownerA : ev.ownerB;
            Object* receivers[2] = {nullptr, nullptr};
            {
                Collider* self = selfRef.TryGet();
                // This break leaves the loop over the sides, so the rest of the event is dropped
                // once either collider is unusable.
                if (!Usable(self) || !Usable(otherRef.TryGet())) break;
                receivers[0] = self->gameObject();
                // The object that carries the body hears of the contact too when the collider sits
                // on another object; otherwise the slot stays null and nobody is told twice.
                if (Object* owner = selfOwner.TryGet(); owner && owner != receivers[0]) receivers[1] = owner;
            }
            for (Object* target : receivers) {
                if (!target) continue;
                Collider* self = selfRef.TryGet();
                Collider* other = otherRef.TryGet();
                // Earlier handlers may have removed either side.
                if (!Usable(self) || !Usable(other)) break;
                if (!target->activeInHierarchy() || target->IsBeingDestroyed()) continue;
                if (ev.trigger) {
                    detail::HookReceivers hearers(*target);
                    hearers.Deliver(Component::ContactHook::Trigger, "OnTriggerEnter",
                                    [&](Component* c) { c->OnTriggerEnter(other); });
                } else {
                    Collision col;
                    col.other = Ref<Object>(other->gameObject());
                    col.collider = otherRef;
                    // The plane carries no height, so the point is put midway between the two
                    // objects: heights 0 and 2 give 1.
                    const float y =
                        0.5f * (self->gameObject()->position().y + other->gameObject()->position().y);
                    col.point = Vec3(ev.point.x, y, ev.point.y);
                    // The listener's normal runs from a to b, and each side is given the one
                    // pointing from the other towards itself: for (1, 0), a gets (-1, 0, 0) and b
                    // gets (1, 0, 0).
                    const Vec2 n = side == 0 ? -ev.normal : ev.normal;
                    col.normal = Vec3(n.x, 0, n.y);
                    DeliverCollision(target, col);
                }
            }
        }
    }
}

void PhysicsWorld::DeliverCollision(Object* target, const Collision& collision) {
    detail::HookReceivers receivers(*target);
    receivers.Deliver(Component::ContactHook::Collision, "OnCollisionEnter",
                      [&](Component* c) { c->OnCollisionEnter(collision); });
}

// Tells the mover first, then what it hit, reading the references again in between because the
// mover's handlers may have destroyed either collider. Unlike DeliverContacts, it tells only the
// colliders' own objects, not a separate body owner.
void PhysicsWorld::DeliverMoverContact(const ControllerColliderHit& hit) {
    for (int side = 0; side < 2; ++side) {
        Collider* mover = hit.controller.TryGet();
        Collider* other = hit.collider.TryGet();
        if (!Usable(mover) || !Usable(other)) return;
        Collider* self = side == 0 ? mover : other;
        Collider* them = side == 0 ? other : mover;
        Collision col;
        col.other = Ref<Object>(them->gameObject());
        col.collider = Ref<Collider>(them);
        col.point = hit.point;
        // The sweep's normal already points from the hit shape to the mover, so only the other
        // side gets it reversed.
        col.normal = side == 0 ? hit.normal : -hit.normal;
        Object* target = self->gameObject();
        if (target->activeInHierarchy() && !target->IsBeingDestroyed()) DeliverCollision(target, col);
    }
}

}  // namespace pe
