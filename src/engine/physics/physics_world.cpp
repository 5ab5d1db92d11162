#include "engine/physics/physics_world.h"

namespace pe {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DeliverContacts() {}
}  // namespace pe
