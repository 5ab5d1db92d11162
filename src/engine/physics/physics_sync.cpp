// Bringing the Box2D world in line with the scene before each step (owners,
// shapes, body kinds, teleports) and writing moving bodies back after it.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace pe {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::OnPlane;
using detail::Rotate;
using detail::ToB2;
using detail::WrapAngle;

namespace {
constexpr float kMinExtent = 1e-3f;  // below this a shape has no fixture (a creature scaled to zero)
constexpr float kKeyTolerance = 1e-5f;
// How near (beyond what a dynamic body may cover in the step) a lagging mover
// must come to a dynamic body before Box2D is told where it is.
constexpr float kCatchUpMargin = 1.0f;

bool Overlap(const b2AABB& a, const Vec2& lo, const Vec2& hi) {
    return !(a.lowerBound.x > hi.x || a.lowerBound.y > hi.y || lo.x > a.upperBound.x ||
             lo.y > a.upperBound.y);
}
}  // namespace

// Finds the collider's body: the nearest object, from its own upwards, that carries a Rigidbody or
// a mover. Without one the collider's own object becomes the owner, which gives a static body.
void PhysicsWorld::ResolveOwner(ColliderRecord& c) {
    Object* o = c.collider->gameObject();
    c.epochSeen = ownershipEpoch_;
    c.parentSeen = o->parent();
    Object* owner = o;
    for (Object* x = o; x; x = x->parent())
        if (BodyRecord* b = FindBody(x); b && (b->rigidbody || b->controller)) {
            owner = x;
            break;
        }
    BodyRecord* next = BodyFor(owner);
    BodyRecord* old = c.body;
    if (next == old) return;
    // The order matters: the fixture sits on the old body and has to go before the record points
    // to the new one.
    DropFixture(c);
    if (old) --old->colliderCount;
    c.body = next;
    ++next->colliderCount;
    // Forces SyncShape past its version test, because the same world shape has other local
    // coordinates in the new body's frame.
    c.versionSeen = ~0ull;
    ReleaseBodyIfUnused(old);
}

void PhysicsWorld::SyncShape(ColliderRecord& link) {
    Collider* c = link.collider;
    BodyRecord& b = *link.body;
    Object* o = c->gameObject();
    const uint64_t v = o->transformVersion();
    const uint64_t bv = b.owner->transformVersion();
    if (link.fixture && link.sensor != c->isTrigger) {
        link.fixture->SetSensor(c->isTrigger);
        link.sensor = c->isTrigger;
        if (link.gridEntry != detail::PlaneGrid::kNone) grid_->SetSolid(link.gridEntry, !link.sensor);
    }
    if (v == link.versionSeen && bv == link.bodyVersionSeen) return;
    link.versionSeen = v;
    link.bodyVersionSeen = bv;

    // The shape in the body's frame. A mover's own circle, centred on the
    // object that carries the body, stays at the body's origin however the
    // body is placed or turned: only its radius is read.
    PlaneShape s;
    Vec2 local(0);
    float bodyAngle = 0;
    if (static_cast<const Collider*>(b.controller) == c && b.owner == o && b.controller->center == Vec3(0)) {
        s.kind = PlaneShape::Kind::Circle;
        s.radius = b.controller->worldRadius();
    } else {
        s = c->planeShape();
        const Vec2 bodyPos = OnPlane(b.owner->position());
        bodyAngle = BodyAngle(b);
        local = detail::RotateBack(s.center - bodyPos, b.rot);
    }
    // A circle looks the same however the body turns: a mover turning keeps its fixture.
    const bool thinCapsule = s.kind == PlaneShape::Kind::Capsule && s.half.x < 2 * b2_linearSlop;
    const bool round = s.kind == PlaneShape::Kind::Circle || thinCapsule;
    const float angle = round ? 0.0f : WrapAngle(s.angle - bodyAngle);
    bool degenerate = false;
    switch (s.kind) {
        case PlaneShape::Kind::None:
            degenerate = true;
            break;
        case PlaneShape::Kind::Circle:
            degenerate = s.radius < kMinExtent;
            break;
        case PlaneShape::Kind::Box:
            degenerate = s.half.x < kMinExtent || s.half.y < kMinExtent;
            break;
        case PlaneShape::Kind::Capsule:
            degenerate = s.radius < kMinExtent;
            break;
    }
    const float key[8] = {degenerate ? -1.0f : static_cast<float>(s.kind),
                          local.x,
                          local.y,
                          angle,
                          s.radius,
                          s.half.x,
                          s.half.y,
                          s.alongZ ? 1.0f : 0.0f};
    bool same = true;
    for (int i = 0; i < 8; ++i)
        if (std::fabs(key[i] - link.key[i]) > kKeyTolerance) same = false;
    if (same && (link.fixture || degenerate)) return;
    std::copy(std::begin(key), std::end(key), link.key);
    DropFixture(link);
    if (degenerate) return;

    b2FixtureDef def;
    def.isSensor = c->isTrigger;
    def.density = 1.0f;
    def.friction = 0.0f;
    def.restitution = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&link);
    b2CircleShape circle;
    b2PolygonShape poly;
    if (round) {
        circle.m_p = ToB2(local);
        circle.m_radius = s.radius + (thinCapsule ? s.half.x : 0.0f);
        def.shape = &circle;
        link.circleCenter = circle.m_p;
        link.circleRadius = circle.m_radius;
    } else if (s.kind == PlaneShape::Kind::Box) {
        poly.SetAsBox(std::max(s.half.x, b2_linearSlop), std::max(s.half.y, b2_linearSlop), ToB2(local),
                      angle);
        def.shape = &poly;
    } else {
        // A rounded bar: four points on each end cap.
        b2Vec2 pts[8];
        const float caps[4] = {-0.5f, -1.0f / 6, 1.0f / 6, 0.5f};
        int k = 0;
        for (int end = 0; end < 2; ++end)
            for (float cap : caps) {
                const float a = glm::pi<float>() * cap + (end ? glm::pi<float>() : 0.0f);
                Vec2 q(std::cos(a) * s.radius + (end ? -s.half.x : s.half.x), std::sin(a) * s.radius);
                if (s.alongZ) q = Vec2(-q.y, q.x);
                pts[k++] = ToB2(local + Rotate(q, angle));
            }
        poly.Set(pts, 8);
        def.shape = &poly;
    }
    if (!round) link.circleRadius = -1;
    link.fixture = b.body->CreateFixture(&def);
    link.sensor = def.isSensor;
    b.parts.push_back(&link);
    ApplyMass(b);
    PlaceBodyInGrid(b);
    RefreshHeldBounds(b);
}

float PhysicsWorld::BodyAngle(BodyRecord& b) {
    const Quat rotation = b.owner->rotation();
    if (rotation != b.angleOf) {
        b.angle = PlaneAngle(rotation);
        b.rot.Set(b.angle);
        b.angleOf = rotation;
    }
    return b.angle;
}

void PhysicsWorld::TeleportBody(BodyRecord& b) {
    b.xfAngle = BodyAngle(b);
    b.xf.p = ToB2(OnPlane(b.owner->position()));
    b.xf.q = b.rot;
    b.syncedVersion = b.owner->transformVersion();
    PlaceBodyInGrid(b);
    if (b.controller) {
        // Only a dynamic body can meet a mover inside Box2D: CatchUpMovers
        // moves its Box2D body when one may.
        const b2Transform& at = b.heldXf;
        b.lagging = at.p.x != b.xf.p.x || at.p.y != b.xf.p.y || at.q.s != b.xf.q.s || at.q.c != b.xf.q.c;
    } else {
        PlaceBox2DBody(b);
    }
}

void PhysicsWorld::PlaceBox2DBody(BodyRecord& b) {
    b.body->SetTransform(b.xf.p, b.xfAngle);
    b.heldXf = b.xf;
    b.lagging = false;
    b.held = b.here;
}

void PhysicsWorld::RefreshHeldBounds(BodyRecord& b) {
    if (b.parts.empty()) return;
    const b2Transform& at = b.heldXf;
    b.held = detail::FixtureBounds(*b.parts.front(), at);
    for (size_t i = 1; i < b.parts.size(); ++i) b.held.Combine(detail::FixtureBounds(*b.parts[i], at));
}

// A mover's Box2D body is static and pairs with dynamic bodies only, so it
// need not follow every Move: while neither where the mover is nor where Box2D
// holds it comes near a dynamic body, Box2D's tree is left alone. Before each
// step, a lagging mover that may touch a dynamic body during the step is put
// where it is, so Box2D sees every touch it would have seen.
void PhysicsWorld::CatchUpMovers(float dt) {
    dynamicBounds_.clear();
    for (const auto& rec : bodies_) {
        const BodyRecord& b = *rec;
        if (b.type != b2_dynamicBody || b.parts.empty()) continue;
        // A dynamic body is where Box2D holds it.
        const float reach = kCatchUpMargin + 2.0f * b.body->GetLinearVelocity().Length() * std::fabs(dt);
        dynamicBounds_.push_back({Vec2(b.held.lowerBound.x - reach, b.held.lowerBound.y - reach),
                                  Vec2(b.held.upperBound.x + reach, b.held.upperBound.y + reach)});
    }
    if (dynamicBounds_.empty()) return;
    for (const auto& rec : bodies_) {
        BodyRecord& b = *rec;
        if (!b.lagging || b.parts.empty()) continue;
        for (const DynamicBounds& d : dynamicBounds_)
            if (Overlap(b.here, d.lo, d.hi) || Overlap(b.held, d.lo, d.hi)) {
                PlaceBox2DBody(b);
                break;
            }
    }
}

void PhysicsWorld::PlaceInGrid(ColliderRecord& c) {
    if (!c.fixture) return;
    detail::PlaneGrid::Shape shape;
    shape.object = c.object;
    shape.solid = !c.sensor;
    if (c.circleRadius >= 0) {
        // The mover sweeps against this circle.
        shape.center = b2Mul(c.body->xf, c.circleCenter);
        shape.radius = c.circleRadius;
    }
    const b2AABB box = c.circleRadius >= 0 ? detail::CircleBounds(shape.center, shape.radius)
                                           : detail::FixtureBounds(c.fixture, c.body->xf);
    if (c.gridEntry == detail::PlaneGrid::kNone)
        c.gridEntry = grid_->Insert(&c, box, c.id, c.body, shape);
    else
        grid_->Update(c.gridEntry, box, shape);
}

void PhysicsWorld::PlaceBodyInGrid(BodyRecord& b) {
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderRecord& c = *b.parts[i];
        PlaceInGrid(c);
        const b2AABB& box = grid_->bounds(c.gridEntry);
        if (i == 0)
            b.here = box;
        else
            b.here.Combine(box);
    }
}

void PhysicsWorld::SyncBody(BodyRecord& b) {
    b2BodyType want = b2_staticBody;
    // A character mover's body stays static: only Move() places it, Box2D never
    // integrates it, and it makes no island of its own each step (an island
    // costs Box2D's step timers, a clock read each). Its contacts with dynamic
    // bodies arise exactly as a kinematic body's would.
    if (b.controller)
        want = b2_staticBody;
    else if (b.rigidbody)
        want = b.rigidbody->isKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (b.type != want) {
        b.body->SetType(want);
        b.type = want;
        ApplyMass(b);
        if (b.rigidbody && !b.controller)
            b.body->SetLinearVelocity(b2Vec2(b.rigidbody->velocity_.x, b.rigidbody->velocity_.z));
        else
            b.body->SetLinearVelocity(b2Vec2(0, 0));
    }
    if (b.rigidbody && !b.controller) {
        if (b.body->GetLinearDamping() != b.rigidbody->drag)
            b.body->SetLinearDamping(std::max(b.rigidbody->drag, 0.0f));
        if (want == b2_dynamicBody && std::fabs(b.body->GetMass() - b.rigidbody->mass) > 1e-6f) ApplyMass(b);
    }
    if (b.owner->transformVersion() != b.syncedVersion) TeleportBody(b);
}

void PhysicsWorld::Sync() {
    // One pass over the colliders: a collider's owner and shape depend on no other collider's.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& c = *colliders_[i];
        if (c.epochSeen != ownershipEpoch_ || c.parentSeen != c.collider->gameObject()->parent() || !c.body)
            ResolveOwner(c);
        SyncShape(c);
    }
    for (auto& b : bodies_) SyncBody(*b);
}

void PhysicsWorld::WriteBack() {
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        if (!b.rigidbody || b.controller || b.body->GetType() == b2_staticBody) continue;
        const b2Vec2 p = b.body->GetPosition();
        const Vec3 cur = b.owner->position();
        if (std::fabs(p.x - cur.x) > 1e-6f || std::fabs(p.y - cur.z) > 1e-6f)
            b.owner->SetPosition(Vec3(p.x, cur.y, p.y));
        b.syncedVersion = b.owner->transformVersion();
        b.xf = b.body->GetTransform();
        b.xfAngle = b.body->GetAngle();
        b.heldXf = b.xf;
        PlaceBodyInGrid(b);
        b.held = b.here;
    }
}

}  // namespace pe
