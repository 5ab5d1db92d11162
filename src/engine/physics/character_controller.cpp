#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics_delivery.h"

namespace pe {

float CharacterController::worldRadius() const {
    const Object* o = gameObject();
    if (!o) return radius;
    const Vec3 s = glm::abs(o->lossyScale());
    // The larger of the two ground scales counts and height is ignored: radius 0.5 with scale (2,
    // 5, -3) gives 1.5.
    return std::fabs(radius) * std::max(s.x, s.z);
}

PlaneShape CharacterController::planeShape() const {
    const Object* o = gameObject();
    PlaneShape shape;
    shape.kind = PlaneShape::Kind::Circle;
    // The object's own position needs no matrix.
    const Vec3 c = center == Vec3(0) ? o->position() : o->TransformPoint(center);
    shape.center = Vec2(c.x, c.z);
    shape.radius = worldRadius();
    return shape;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    const uint64_t move = ++moves_;
    hits_.clear();
    flags_ = CollisionFlags::None;
    Object* o = gameObject();
    if (!o || !isActiveAndEnabled() || IsBeingDestroyed()) return flags_;
    Engine& engine = Engine::Get();
    std::vector<size_t> entered;
    engine.physics().MoveCharacter(*this, motion, hits_, entered);
    if (hits_.empty()) return flags_;
    flags_ = CollisionFlags::Sides;
    // A hook may move this mover again (making hits of its own) or change the
    // components: the hits are delivered from here, to the components there
    // were, and a scene that went ends the delivery.
    std::vector<ControllerColliderHit> hits = std::move(hits_);
    hits_.clear();
    const auto flags = flags_;
    constexpr auto kHook = Component::ContactHook::ControllerHit;
    if (hearers_.epoch != Object::hierarchyEpoch()) {
        hearers_.list.clear();
        for (const auto& c : o->components())
            if (!c->LeavesOut(kHook)) hearers_.list.push_back(c.get());
        hearers_.epoch = Object::hierarchyEpoch();
    }
    detail::HookReceivers receivers(hearers_.list.data(), hearers_.list.size());
    for (const ControllerColliderHit& hit : hits)
        if (!receivers.Deliver(kHook, "OnControllerColliderHit",
                               [&](Component* c) { c->OnControllerColliderHit(hit); }))
            return flags;
    if (receivers.deafMet()) hearers_.epoch = 0;
    for (size_t i : entered) {
        if (!receivers.sceneStayed()) return flags;
        engine.physics().DeliverMoverContact(hits[i]);
    }
    // No hook moved it again: these stay the hits of its last Move.
    if (moves_ == move) hits_ = std::move(hits);
    return flags;
}

void CharacterController::OnEnable() {
    PhysicsWorld& world = Engine::Get().physics();
    world.AddBodyComponent(this);
    Collider::OnEnable();
}

void CharacterController::OnDisable() {
    touching_.clear();
    Collider::OnDisable();
    if (bodyPhysics_) bodyPhysics_.world->RemoveBodyComponent(this);
}

CharacterController::~CharacterController() {
    // The collider part unregisters in ~Collider.
    if (bodyPhysics_) bodyPhysics_.world->RemoveBodyComponent(this);
}

}  // namespace pe
