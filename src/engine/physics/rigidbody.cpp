/*
 * Gives an object a plane velocity that outlasts its Box2D body. Reads and writes go to the body
 * while a non-static one exists; otherwise velocity_ holds the value. Enabling registers the
 * component with the engine's world, and disabling or destruction withdraws it through its handle.
 */
#include "engine/physics/rigidbody.h"

#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/physics/physics_records.h"

namespace pe {

b2Body* Rigidbody::LiveBody() const {
    const detail::BodyRecord* b = physics_ ? physics_.world->BodyOf(physics_) : nullptr;
    return b && b->body && b->body->GetType() != b2_staticBody ? b->body : nullptr;
}

Vec3 Rigidbody::velocity() const {
    if (b2Body* b = LiveBody()) {
        const b2Vec2 v = b->GetLinearVelocity();
        return Vec3(v.x, 0, v.y);
    }
    return Vec3(velocity_.x, 0, velocity_.z);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    velocity_ = Vec3(v.x, 0, v.z);
    if (b2Body* b = LiveBody()) b->SetLinearVelocity(b2Vec2(v.x, v.z));
}

void Rigidbody::AddImpulse(const Vec3& impulse) {
    if (b2Body* b = LiveBody(); b && b->GetType() == b2_dynamicBody) {
        b->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.z), true);
        return;
    }
    // A mass of 0 or less counts as 1, as in ApplyMass; an impulse of 6 at mass 2 adds 3 units/s.
    const float m = mass > 0 ? mass : 1.0f;
    velocity_ += Vec3(impulse.x, 0, impulse.z) / m;
}

void Rigidbody::OnEnable() {
    Engine::Get().physics().AddBodyComponent(this);
}
void Rigidbody::OnDisable() {
    if (physics_) physics_.world->RemoveBodyComponent(this);
}
Rigidbody::~Rigidbody() {
    if (physics_) physics_.world->RemoveBodyComponent(this);
}

}  // namespace pe
