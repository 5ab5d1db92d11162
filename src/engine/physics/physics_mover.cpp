// The character mover: collide-and-slide of an upright circle against the
// solid fixtures around it, up to four slides a Move.
#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_sweep.h"
#include "engine/physics/physics_world.h"

namespace pe {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromB2;
using detail::SweepCircle;
using detail::SweepFixture;
using detail::SweepHit;

void PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& motion,
                                 std::vector<ControllerColliderHit>& hits, std::vector<size_t>& entered) {
    Object* o = cc.gameObject();
    BodyRecord* self = BodyOf(cc.bodyPhysics_);
    const PlaneShape shape = cc.planeShape();
    const float r = shape.radius;
    const float skin = std::max(cc.skinWidth, 1e-4f);
    const float tol = 2 * skin + 1e-5f;
    const Vec2 start = shape.center;
    Vec2 p = start;
    Vec2 remaining(motion.x, motion.z);
    const float totalLength = glm::length(remaining);
    const Vec2 dir = totalLength > 0 ? remaining / totalLength : Vec2(0);
    // The world's scratch lists: no hook runs before this Move is done with them.
    std::vector<detail::PlaneGrid::Found>& candidates = moverCandidates_;
    candidates.clear();
    std::vector<uint64_t>& touched = moverTouched_;
    touched.clear();

    // One query serves every slide: no slide takes the circle farther from the
    // start than the whole motion (plus the skins kept at each hit).
    if (totalLength >= 1e-7f) {
        b2AABB box;
        const float reach = totalLength + 4 * skin + r + tol + b2_linearSlop;
        box.lowerBound = b2Vec2(start.x - reach, start.y - reach);
        box.upperBound = b2Vec2(start.x + reach, start.y + reach);
        grid_->Query(box, candidates, self);
    }
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float len = glm::length(remaining);
        if (len < 1e-7f) break;
        const Vec2 end = p + remaining;
        SweepHit best;
        const ColliderRecord* hitRecord = nullptr;
        for (const detail::PlaneGrid::Found& k : candidates) {
            // The grid found no sensor and, for a mover with a body, nothing of
            // that body: a circle is swept from the grid alone (it is where its
            // body was last placed); anything else from the world's records,
            // the candidates' Box2D fixtures unread.
            const ColliderRecord* c = k.collider;
            if (k.object == o) continue;
            if ((k.radius < 0 || !self) && (c->sensor || c->body->owner == o)) continue;
            const float before = best.t;
            if (k.radius >= 0)
                SweepCircle(p, remaining, r, tol, FromB2(k.center), k.radius, best);
            else
                SweepFixture(p, remaining, r, tol, c->fixture, c->body->xf, best);
            if (best.t < before) hitRecord = c;
        }
        if (!hitRecord) {
            p = end;
            break;
        }
        p += remaining * best.t + best.normal * skin;
        Vec2 rest = remaining * (1 - best.t);
        const float into = glm::dot(rest, best.normal);
        if (into < 0) rest -= best.normal * into;
        Collider* hitCollider = hitRecord->collider;
        const bool seen = std::any_of(hits.begin(), hits.end(), [&](const ControllerColliderHit& h) {
            return h.collider.Raw() == hitCollider;
        });
        if (!seen) {
            const uint64_t id = hitRecord->id;
            touched.push_back(id);
            const bool wasTouching =
                std::find(cc.touching_.begin(), cc.touching_.end(), id) != cc.touching_.end();
            if (!wasTouching && hitRecord->body->type != b2_dynamicBody) entered.push_back(hits.size());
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

    cc.touching_.assign(touched.begin(), touched.end());
    const Vec2 delta = p - start;
    o->SetPosition(o->position() + Vec3(delta.x, motion.y, delta.y));
    if (self) TeleportBody(*self);
}

}  // namespace pe
