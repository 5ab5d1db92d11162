// The physics world (Box2D on the horizontal plane).
#pragma once

namespace pe {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    /// Teleports bodies whose transforms moved, steps the world by `dt`, writes back positions.
    void Step(float dt);
    /// Delivers the contact events queued during the last step to both sides.
    void DeliverContacts();
};

}  // namespace pe
