#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace pe {

float CharacterController::worldRadius() const {
    const Object* o = gameObject();
    if (!o) return radius;
    const Vec3 s = glm::abs(o->lossyScale());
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
    hits_.clear();
    flags_ = CollisionFlags::None;
    Object* o = gameObject();
    if (!o || !isActiveAndEnabled() || IsBeingDestroyed()) return flags_;
    Engine& engine = Engine::Get();
    std::vector<size_t> entered;
    engine.physics().MoveCharacter(*this, motion, hits_, entered);
    if (hits_.empty()) return flags_;
    flags_ = CollisionFlags::Sides;
    // Over copies: a hook may move this mover again or change the components.
    const auto hits = hits_;
    const auto flags = flags_;
    const auto components = o->components();
    for (const ControllerColliderHit& hit : hits)
        for (const auto& c : components) {
            if (!c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
            engine.Guard(c.get(), "OnControllerColliderHit", [&] { c->OnControllerColliderHit(hit); });
        }
    for (size_t i : entered) engine.physics().DeliverMoverContact(hits[i]);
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
