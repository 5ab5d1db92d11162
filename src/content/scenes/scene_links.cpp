#include "content/scenes/scene_links.h"

namespace pe::content::links {

void AddSolidBox(Object*, const Vec3&, const Vec3&) {}
void AddTriggerBox(Object*, const Vec3&, const Vec3&) {}
void AddCharacterMover(Object*, float) {}
void AddBody(Object*) {}

}  // namespace pe::content::links
