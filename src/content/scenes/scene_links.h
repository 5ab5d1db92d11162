// The physics components the scene content attaches to its objects, with the
// settings every scene uses for them, behind small functions.
#pragma once
#include "engine/core/object.h"

namespace pe::content::links {

/// A solid box collider of local `size` on the object.
void AddSolidBox(Object* o, const Vec3& size, const Vec3& center = Vec3(0));
/// A trigger box collider of local `size`.
void AddTriggerBox(Object* o, const Vec3& size, const Vec3& center = Vec3(0));
/// A character mover of world radius about `radius` (local units).
void AddCharacterMover(Object* o, float radius);
/// A dynamic physics body with fixed rotation and some damping.
void AddBody(Object* o);

}  // namespace pe::content::links
