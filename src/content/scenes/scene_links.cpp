/*
 * Attaches physics components to scene objects through one small function each, so that the
 * settings the scenes share stand in a single place.
 */
#include "content/scenes/scene_links.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace pe::content::links {

void AddSolidBox(Object* o, const Vec3& size, const Vec3& center) {
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->center = center;
}

void AddTriggerBox(Object* o, const Vec3& size, const Vec3& center) {
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->center = center;
    b->isTrigger = true;
}

void AddCharacterMover(Object* o, float radius) {
    auto* c = o->AddComponent<CharacterController>();
    c->radius = radius;
    // The height equals the diameter, so a radius of 2 gives a height of 4; change both together.
    c->height = radius * 2;
}

void AddBody(Object* o) {
    auto* r = o->AddComponent<Rigidbody>();
    r->drag = 3.0f;  // a bounce dies out within about a second
}

}  // namespace pe::content::links
