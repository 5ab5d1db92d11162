/*
 * Derives the light's direction from its object and registers the light while enabled.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_world.h"

namespace pe {

Vec3 Light::direction() const {
    // Without an object the light points straight down.
    return gameObject() ? glm::normalize(gameObject()->forward()) : Vec3(0, -1, 0);
}
void Light::OnEnable() {
    Engine::Get().render().Add(this);
}
void Light::OnDisable() {
    Engine::Get().render().Remove(this);
}

}  // namespace pe
