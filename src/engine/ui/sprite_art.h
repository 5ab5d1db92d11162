// Procedural interface art: rounded panels, discs, rings, drawn into textures
// with smooth (anti-aliased) edges by our own code.
#pragma once
#include <string>

#include "engine/ui/texture.h"

namespace pe::art {

struct PanelStyle {
    Color fill = Color::white();
    Color outline = Color::clear();
    float radius = 16;                ///< Corner radius in pixels.
    float outlineWidth = 0;           ///< In pixels, inside the shape.
    Color shadeTop = Color::white();  ///< Vertical gradient multiplied into the fill.
    Color shadeBottom = Color::white();
};

/// A rounded rectangle; its sprite has nine-slice borders of the corner radius.
SpritePtr RoundedPanel(int width, int height, const PanelStyle& style, const std::string& name);
/// A filled disc with an optional outline.
SpritePtr Disc(int diameter, const Color& fill, const Color& outline, float outlineWidth,
               const std::string& name);
/// A ring (annulus) of the given thickness.
SpritePtr Ring(int diameter, float thickness, const Color& color, const std::string& name);
/// A plain white 4x4 sprite (tinted by an image's colour).
SpritePtr White();

}  // namespace pe::art
