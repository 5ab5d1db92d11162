/*
 * Works out a decal's size, height and colour from its object on each call, and keeps the decal in
 * the render world's list while enabled.
 */
#include "engine/render/ground_decal.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_world.h"

namespace pe {

float GroundDecal::worldRadius() const {
    // A mirrored object has a negative scale, hence the absolute value.
    return gameObject() ? radius * std::fabs(gameObject()->lossyScale().x) : radius;
}
float GroundDecal::planeY() const {
    if (drop < 0 || !gameObject()) return groundY;
    // With drop 0.5, object y 10 and y scale 2 the plane is at 9.
    return gameObject()->position().y - drop * std::fabs(gameObject()->lossyScale().y);
}

Color GroundDecal::currentColor() const {
    if (colorByTag && gameObject()) {
        const std::string& tag = gameObject()->tag();
        for (const auto& [t, c] : *colorByTag)
            if (t == tag) return c;
    }
    return color;
}
void GroundDecal::OnEnable() {
    Engine::Get().render().Add(this);
}
void GroundDecal::OnDisable() {
    Engine::Get().render().Remove(this);
}

}  // namespace pe
