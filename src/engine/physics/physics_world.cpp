#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace pe {

using detail::PhysicsBody;

namespace {

constexpr float kMinExtent = 1e-3f;  // below this a shape has no fixture (a creature scaled to zero)
constexpr float kKeyTolerance = 1e-5f;

Vec2 OnPlane(const Vec3& v) {
    return Vec2(v.x, v.z);
}
b2Vec2 ToB2(const Vec2& v) {
    return b2Vec2(v.x, v.y);
}
Vec2 FromB2(const b2Vec2& v) {
    return Vec2(v.x, v.y);
}
Vec2 Rotate(const Vec2& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}
float WrapAngle(float a) {
    a = std::remainder(a, 2.0f * glm::pi<float>());
    return a;
}

Collider* FixtureCollider(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
PhysicsBody* BodyOf(b2Fixture* f) {
    return reinterpret_cast<PhysicsBody*>(f->GetBody()->GetUserData().pointer);
}

bool Usable(const Collider* c) {
    return c && c->isActiveAndEnabled() && !c->IsBeingDestroyed() && !c->gameObject()->IsBeingDestroyed();
}

// --- circle sweeps for the character mover ------------------------------------

struct SweepHit {
    float t = 2;     // fraction of the motion
    Vec2 normal{0};  // away from the shape
    Vec2 point{0};   // on the shape's surface
};

// A moving point against a disc of radius r at c (the mover's circle against a
// circle or a polygon corner). Only entering motion counts.
void SweepDisc(const Vec2& p, const Vec2& d, const Vec2& c, float r, float surface, float tol,
               SweepHit& best) {
    const Vec2 m = p - c;
    const float b = glm::dot(m, d);
    if (b >= 0) return;  // moving away or along
    const float dist2 = glm::dot(m, m);
    const float a = glm::dot(d, d);
    float t;
    if (dist2 <= (r + tol) * (r + tol)) {
        t = 0;
    } else {
        const float cc = dist2 - r * r;
        const float disc = b * b - a * cc;
        if (disc < 0) return;
        t = (-b - std::sqrt(disc)) / a;
        if (t < 0) t = 0;
    }
    if (t > 1 || t >= best.t) return;
    Vec2 n = p + d * t - c;
    const float len = glm::length(n);
    n = len > 1e-9f ? n / len : -glm::normalize(d);
    best = SweepHit{t, n, c + n * surface};
}

// Signed distance from p to a convex polygon (negative inside).
float PolygonDistance(const Vec2& p, const Vec2* v, const Vec2* n, int count) {
    float maxPlane = -1e30f;
    for (int i = 0; i < count; ++i) maxPlane = std::max(maxPlane, glm::dot(p - v[i], n[i]));
    if (maxPlane <= 0) return maxPlane;
    float best = 1e30f;
    for (int i = 0; i < count; ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % count];
        const Vec2 e = b - a;
        const float s = std::clamp(glm::dot(p - a, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + e * s)));
    }
    return best;
}

// The mover's circle (centre p, radius r, motion d) against one fixture.
// Shapes it already overlaps are ignored so that it can always move out.
void SweepFixture(const Vec2& p, const Vec2& d, float r, float tol, const b2Fixture* f, SweepHit& best) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const Vec2 c = FromB2(b2Mul(xf, circle->m_p));
        const float R = r + circle->m_radius;
        if (glm::length(p - c) < R - tol) return;
        SweepDisc(p, d, c, R, circle->m_radius, tol, best);
        return;
    }
    if (shape->GetType() != b2Shape::e_polygon) return;
    const auto* poly = static_cast<const b2PolygonShape*>(shape);
    const int count = poly->m_count;
    Vec2 v[b2_maxPolygonVertices], n[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
        v[i] = FromB2(b2Mul(xf, poly->m_vertices[i]));
        n[i] = FromB2(b2Mul(xf.q, poly->m_normals[i]));
    }
    if (PolygonDistance(p, v, n, count) < r - tol) return;
    for (int i = 0; i < count; ++i) {
        const Vec2 a = v[i], b = v[(i + 1) % count];
        const float dd = glm::dot(d, n[i]);
        if (dd >= -1e-9f) continue;
        const float d0 = glm::dot(p - a, n[i]) - r;
        if (d0 < -tol) continue;
        const float t = d0 > 0 ? d0 / -dd : 0.0f;
        if (t > 1 || t >= best.t) continue;
        const Vec2 q = p + d * t - n[i] * r;
        const Vec2 e = b - a;
        const float s = glm::dot(q - a, e) / std::max(glm::dot(e, e), 1e-12f);
        if (s < 0 || s > 1) continue;
        best = SweepHit{t, n[i], q};
    }
    for (int i = 0; i < count; ++i) SweepDisc(p, d, v[i], r, 0.0f, tol, best);
}

struct FixtureQuery : b2QueryCallback {
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        out->push_back(f);
        return true;
    }
};

}  // namespace

// --- contact listener -------------------------------------------------------------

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

// --- world ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>()) {
    listener_->world = this;
    world_->SetContactListener(listener_.get());
    // Sleeping bodies would miss contact begins with movers that teleport; the
    // world is small enough to keep everything awake.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    for (Collider* c : colliders_) c->link_.Clear();
    for (auto& b : bodies_) {
        if (b->rigidbody) b->rigidbody->link_.Clear();
        if (b->controller) b->controller->bodyLink_.Clear();
    }
    world_.reset();
}

float PhysicsWorld::PlaneAngle(const Quat& rotation) {
    const Vec3 right = rotation * Vec3(1, 0, 0);
    if (std::fabs(right.x) < 1e-9f && std::fabs(right.z) < 1e-9f) {
        const Vec3 fwd = rotation * Vec3(0, 0, 1);
        return std::atan2(-fwd.x, fwd.z);
    }
    return std::atan2(right.z, right.x);
}

// --- registration -------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->link_.world) return;
    c->link_.Clear();
    c->link_.world = this;
    c->link_.id = nextId_++;
    c->link_.index = colliders_.size();
    colliders_.push_back(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (c->link_.world != this) return;
    DropFixture(c);
    PhysicsBody* b = c->link_.body;
    if (b) --b->colliderCount;
    const size_t i = c->link_.index;
    colliders_[i] = colliders_.back();
    colliders_[i]->link_.index = i;
    colliders_.pop_back();
    c->link_.Clear();
    ReleaseBodyIfUnused(b);
}

void PhysicsWorld::AddBodyComponent(Rigidbody* rb) {
    if (rb->link_.world) return;
    PhysicsBody* b = BodyFor(rb->gameObject());
    rb->link_.Clear();
    rb->link_.world = this;
    rb->link_.body = b;
    b->rigidbody = rb;
    ++ownershipEpoch_;
    SyncBody(*b);
}

void PhysicsWorld::RemoveBodyComponent(Rigidbody* rb) {
    if (rb->link_.world != this) return;
    PhysicsBody* b = rb->link_.body;
    if (b && b->body && b->body->GetType() != b2_staticBody) {
        const b2Vec2 v = b->body->GetLinearVelocity();
        rb->velocity_ = Vec3(v.x, 0, v.y);
    }
    if (b && b->rigidbody == rb) b->rigidbody = nullptr;
    rb->link_.Clear();
    ++ownershipEpoch_;
    ReleaseBodyIfUnused(b);
}

void PhysicsWorld::AddBodyComponent(CharacterController* cc) {
    if (cc->bodyLink_.world) return;
    PhysicsBody* b = BodyFor(cc->gameObject());
    cc->bodyLink_.Clear();
    cc->bodyLink_.world = this;
    cc->bodyLink_.body = b;
    b->controller = cc;
    ++ownershipEpoch_;
    SyncBody(*b);
}

void PhysicsWorld::RemoveBodyComponent(CharacterController* cc) {
    if (cc->bodyLink_.world != this) return;
    PhysicsBody* b = cc->bodyLink_.body;
    if (b && b->controller == cc) b->controller = nullptr;
    cc->bodyLink_.Clear();
    ++ownershipEpoch_;
    ReleaseBodyIfUnused(b);
}

PhysicsBody* PhysicsWorld::FindBody(Object* owner) const {
    auto it = bodyByOwner_.find(owner);
    return it == bodyByOwner_.end() ? nullptr : it->second;
}

PhysicsBody* PhysicsWorld::BodyFor(Object* owner) {
    if (PhysicsBody* b = FindBody(owner)) return b;
    auto rec = std::make_unique<PhysicsBody>();
    rec->id = nextId_++;
    rec->owner = owner;
    rec->index = bodies_.size();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(OnPlane(owner->position()));
    def.angle = PlaneAngle(owner->rotation());
    def.fixedRotation = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = world_->CreateBody(&def);
    rec->syncedVersion = owner->transformVersion();
    PhysicsBody* raw = rec.get();
    bodyByOwner_[owner] = raw;
    bodies_.push_back(std::move(rec));
    return raw;
}

void PhysicsWorld::ReleaseBodyIfUnused(PhysicsBody* b) {
    if (!b || b->colliderCount > 0 || b->rigidbody || b->controller) return;
    world_->DestroyBody(b->body);  // no fixtures are left: every collider has dropped its own
    bodyByOwner_.erase(b->owner);
    const size_t i = b->index;
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
}

void PhysicsWorld::DropFixture(Collider* c) {
    b2Fixture* f = c->link_.fixture;
    if (!f) return;
    c->link_.fixture = nullptr;
    PhysicsBody* b = c->link_.body;
    b->body->DestroyFixture(f);  // ends its contacts (EndContact runs now)
    ApplyMass(*b);
}

void PhysicsWorld::ApplyMass(PhysicsBody& b) {
    if (!b.rigidbody || b.body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    b.body->GetMassData(&md);
    md.mass = b.rigidbody->mass > 0 ? b.rigidbody->mass : 1.0f;
    md.I = 0;
    b.body->SetMassData(&md);
}

// --- bringing the world in line with the scene ---------------------------------------

void PhysicsWorld::ResolveOwner(Collider* c) {
    Object* o = c->gameObject();
    c->link_.epochSeen = ownershipEpoch_;
    c->link_.parentSeen = o->parent();
    Object* owner = o;
    for (Object* x = o; x; x = x->parent())
        if (PhysicsBody* b = FindBody(x); b && (b->rigidbody || b->controller)) {
            owner = x;
            break;
        }
    PhysicsBody* next = BodyFor(owner);
    PhysicsBody* old = c->link_.body;
    if (next == old) return;
    DropFixture(c);
    if (old) --old->colliderCount;
    c->link_.body = next;
    ++next->colliderCount;
    c->link_.versionSeen = ~0ull;
    ReleaseBodyIfUnused(old);
}

void PhysicsWorld::SyncShape(Collider* c) {
    auto& link = c->link_;
    PhysicsBody& b = *link.body;
    Object* o = c->gameObject();
    const uint64_t v = o->transformVersion();
    const uint64_t bv = b.owner->transformVersion();
    if (link.fixture && link.fixture->IsSensor() != c->isTrigger) link.fixture->SetSensor(c->isTrigger);
    if (v == link.versionSeen && bv == link.bodyVersionSeen) return;
    link.versionSeen = v;
    link.bodyVersionSeen = bv;

    // The shape in the body's frame.
    const PlaneShape s = c->planeShape();
    const Vec2 bodyPos = OnPlane(b.owner->position());
    const float bodyAngle = PlaneAngle(b.owner->rotation());
    const Vec2 local = Rotate(s.center - bodyPos, -bodyAngle);
    const float angle = WrapAngle(s.angle - bodyAngle);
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
    DropFixture(c);
    if (degenerate) return;

    b2FixtureDef def;
    def.isSensor = c->isTrigger;
    def.density = 1.0f;
    def.friction = 0.0f;
    def.restitution = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b2CircleShape circle;
    b2PolygonShape poly;
    const bool thinCapsule = s.kind == PlaneShape::Kind::Capsule && s.half.x < 2 * b2_linearSlop;
    if (s.kind == PlaneShape::Kind::Circle || thinCapsule) {
        circle.m_p = ToB2(local);
        circle.m_radius = s.radius + (thinCapsule ? s.half.x : 0.0f);
        def.shape = &circle;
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
    link.fixture = b.body->CreateFixture(&def);
    ApplyMass(b);
}

void PhysicsWorld::TeleportBody(PhysicsBody& b) {
    b.body->SetTransform(ToB2(OnPlane(b.owner->position())), PlaneAngle(b.owner->rotation()));
    b.syncedVersion = b.owner->transformVersion();
}

void PhysicsWorld::SyncBody(PhysicsBody& b) {
    // A character mover's body stays static: only Move() places it, Box2D never
    // integrates it, and it makes no island of its own each step (islands cost
    // Box2D's step timers, a clock read each). Contacts still arise with the
    // dynamic bodies, exactly as for a kinematic one.
    b2BodyType want = b2_staticBody;
    if (b.controller)
        want = b2_staticBody;
    else if (b.rigidbody)
        want = b.rigidbody->isKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (b.body->GetType() != want) {
        b.body->SetType(want);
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
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->link_.epochSeen != ownershipEpoch_ || c->link_.parentSeen != c->gameObject()->parent() ||
            !c->link_.body)
            ResolveOwner(c);
    }
    for (Collider* c : colliders_) SyncShape(c);
    for (auto& b : bodies_) SyncBody(*b);
}

void PhysicsWorld::WriteBack() {
    for (auto& rec : bodies_) {
        PhysicsBody& b = *rec;
        if (!b.rigidbody || b.controller || b.body->GetType() == b2_staticBody) continue;
        const b2Vec2 p = b.body->GetPosition();
        const Vec3 cur = b.owner->position();
        if (std::fabs(p.x - cur.x) > 1e-6f || std::fabs(p.y - cur.z) > 1e-6f)
            b.owner->SetPosition(Vec3(p.x, cur.y, p.y));
        b.syncedVersion = b.owner->transformVersion();
    }
}

void PhysicsWorld::Step(float dt) {
    Sync();
    stepping_ = true;
    world_->Step(dt, 8, 3);
    stepping_ = false;
    WriteBack();
    touchingLastStep_.clear();
    for (const auto& [key, count] : touching_) touchingLastStep_.insert(key);
}

// --- contacts ----------------------------------------------------------------------

PhysicsWorld::PairKey PhysicsWorld::KeyOf(b2Fixture* fa, b2Fixture* fb) {
    const PhysicsBody* ba = BodyOf(fa);
    const PhysicsBody* bb = BodyOf(fb);
    if (fa->IsSensor() || fb->IsSensor()) {
        const bool aIsSensor = fa->IsSensor();
        const Collider* sensor = FixtureCollider(aIsSensor ? fa : fb);
        const PhysicsBody* other = aIsSensor ? bb : ba;
        return PairKey{sensor->link_.id, other->id, true};
    }
    return PairKey{std::min(ba->id, bb->id), std::max(ba->id, bb->id), false};
}

void PhysicsWorld::OnBegin(b2Fixture* fa, b2Fixture* fb, const Vec2& point, const Vec2& normal) {
    const PairKey key = KeyOf(fa, fb);
    int& count = touching_[key];
    if (++count != 1) return;  // the bodies already touch through other fixtures
    // A pair that touched at the end of the last step only lost its fixtures to
    // a rebuild (a rescale): not a new contact.
    if (touchingLastStep_.count(key)) return;
    PendingContact pc;
    pc.trigger = key.trigger;
    pc.a = Ref<Collider>(FixtureCollider(fa));
    pc.b = Ref<Collider>(FixtureCollider(fb));
    pc.ownerA = Ref<Object>(BodyOf(fa)->owner);
    pc.ownerB = Ref<Object>(BodyOf(fb)->owner);
    pc.point = point;
    pc.normal = normal;
    pending_.push_back(std::move(pc));
}

void PhysicsWorld::OnEnd(b2Fixture* fa, b2Fixture* fb) {
    auto it = touching_.find(KeyOf(fa, fb));
    if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

void PhysicsWorld::DeliverContacts() {
    if (pending_.empty()) return;
    Engine& engine = Engine::Get();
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
                if (!Usable(self) || !Usable(otherRef.TryGet())) break;
                receivers[0] = self->gameObject();
                if (Object* owner = selfOwner.TryGet(); owner && owner != receivers[0]) receivers[1] = owner;
            }
            for (Object* target : receivers) {
                if (!target) continue;
                Collider* self = selfRef.TryGet();
                Collider* other = otherRef.TryGet();
                // Earlier handlers may have removed either side.
                if (!Usable(self) || !Usable(other)) break;
                if (!target->activeInHierarchy() || target->IsBeingDestroyed()) continue;
                const auto components = target->components();
                if (ev.trigger) {
                    for (const auto& c : components) {
                        if (!c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
                        engine.Guard(c.get(), "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                    }
                } else {
                    Collision col;
                    col.other = Ref<Object>(other->gameObject());
                    col.collider = otherRef;
                    const float y =
                        0.5f * (self->gameObject()->position().y + other->gameObject()->position().y);
                    col.point = Vec3(ev.point.x, y, ev.point.y);
                    const Vec2 n = side == 0 ? -ev.normal : ev.normal;
                    col.normal = Vec3(n.x, 0, n.y);
                    DeliverCollision(target, col);
                }
            }
        }
    }
}

void PhysicsWorld::DeliverCollision(Object* target, const Collision& collision) {
    Engine& engine = Engine::Get();
    const auto components = target->components();
    for (const auto& c : components) {
        if (!c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
        engine.Guard(c.get(), "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
}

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
        col.normal = side == 0 ? hit.normal : -hit.normal;
        Object* target = self->gameObject();
        if (target->activeInHierarchy() && !target->IsBeingDestroyed()) DeliverCollision(target, col);
    }
}

// --- the character mover --------------------------------------------------------------

void PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& motion,
                                 std::vector<ControllerColliderHit>& hits, std::vector<size_t>& entered) {
    Object* o = cc.gameObject();
    const PlaneShape shape = cc.planeShape();
    const float r = shape.radius;
    const float skin = std::max(cc.skinWidth, 1e-4f);
    const float tol = 2 * skin + 1e-5f;
    const Vec2 start = shape.center;
    Vec2 p = start;
    Vec2 remaining(motion.x, motion.z);
    const float totalLength = glm::length(remaining);
    const Vec2 dir = totalLength > 0 ? remaining / totalLength : Vec2(0);
    std::vector<b2Fixture*> candidates;
    std::vector<uint64_t> touched;
    FixtureQuery query;
    query.out = &candidates;

    // One query serves every slide: no slide takes the circle farther from the
    // start than the whole motion (plus the skins kept at each hit).
    if (totalLength >= 1e-7f) {
        b2AABB box;
        const float reach = totalLength + 4 * skin + r + tol + b2_linearSlop;
        box.lowerBound = b2Vec2(start.x - reach, start.y - reach);
        box.upperBound = b2Vec2(start.x + reach, start.y + reach);
        world_->QueryAABB(&query, box);
    }
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float len = glm::length(remaining);
        if (len < 1e-7f) break;
        const Vec2 end = p + remaining;
        SweepHit best;
        b2Fixture* bestFixture = nullptr;
        for (b2Fixture* f : candidates) {
            if (f->IsSensor()) continue;
            const Collider* fc = FixtureCollider(f);
            if (BodyOf(f)->owner == o || fc->gameObject() == o) continue;
            const float before = best.t;
            SweepFixture(p, remaining, r, tol, f, best);
            if (best.t < before) bestFixture = f;
        }
        if (!bestFixture) {
            p = end;
            break;
        }
        p += remaining * best.t + best.normal * skin;
        Vec2 rest = remaining * (1 - best.t);
        const float into = glm::dot(rest, best.normal);
        if (into < 0) rest -= best.normal * into;
        Collider* hitCollider = FixtureCollider(bestFixture);
        const bool seen = std::any_of(hits.begin(), hits.end(), [&](const ControllerColliderHit& h) {
            return h.collider.Raw() == hitCollider;
        });
        if (!seen) {
            const uint64_t id = hitCollider->link_.id;
            touched.push_back(id);
            const bool wasTouching =
                std::find(cc.touching_.begin(), cc.touching_.end(), id) != cc.touching_.end();
            if (!wasTouching && bestFixture->GetBody()->GetType() != b2_dynamicBody)
                entered.push_back(hits.size());
            ControllerColliderHit hit;
            hit.controller = Ref<CharacterController>(&cc);
            hit.collider = Ref<Collider>(hitCollider);
            hit.gameObject = Ref<Object>(hitCollider->gameObject());
            const float y = o->position().y;
            hit.point = Vec3(best.point.x, y, best.point.y);
            hit.normal = Vec3(best.normal.x, 0, best.normal.y);
            hit.moveDirection = Vec3(dir.x, 0, dir.y);
            hit.moveLength = glm::length(remaining) * (1 - best.t);
            hits.push_back(std::move(hit));
        }
        remaining = rest;
    }

    cc.touching_ = std::move(touched);
    const Vec2 delta = p - start;
    o->SetPosition(o->position() + Vec3(delta.x, motion.y, delta.y));
    if (PhysicsBody* b = cc.bodyLink_.body) TeleportBody(*b);
}

}  // namespace pe
