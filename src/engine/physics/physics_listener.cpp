// The contact listener: Box2D reports touches during the step; the listener
// only records them (with a point and a normal) for PhysicsWorld::OnBegin and
// OnEnd, and game code hears of them after the step.
#include <box2d/box2d.h>

#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"

namespace pe {

using detail::FromB2;

struct PhysicsWorld::Listener : b2ContactListener {
    PhysicsWorld* world = nullptr;
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Vec2 point(0), normal(0);
        const int count = contact->GetManifold()->pointCount;
        if (count > 0) {
            b2WorldManifold m;
            contact->GetWorldManifold(&m);
            for (int i = 0; i < count; ++i) point += FromB2(m.points[i]);
            point /= static_cast<float>(count);
            normal = FromB2(m.normal);
        } else {
            // Sensors have no manifold: the middle of the overlap and the line between the centres.
            const b2AABB& a = fa->GetAABB(0);
            const b2AABB& b = fb->GetAABB(0);
            b2AABB both;
            both.lowerBound = b2Max(a.lowerBound, b.lowerBound);
            both.upperBound = b2Min(a.upperBound, b.upperBound);
            point = FromB2(both.GetCenter());
            const Vec2 between = FromB2(b.GetCenter() - a.GetCenter());
            const float len = glm::length(between);
            normal = len > 1e-9f ? between / len : Vec2(0);
        }
        world->OnBegin(fa, fb, point, normal);
    }
    void EndContact(b2Contact* contact) override {
        world->OnEnd(contact->GetFixtureA(), contact->GetFixtureB());
    }
};

std::unique_ptr<b2ContactListener> PhysicsWorld::MakeListener() {
    auto listener = std::make_unique<Listener>();
    listener->world = this;
    return listener;
}

}  // namespace pe
