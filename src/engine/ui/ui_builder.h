// Shorthands for building interface trees in scene code.
#pragma once
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace pe::ui {

/// A canvas root laid out over the current screen at once.
Object* CreateCanvas(std::string name, int sortingOrder = 0);
/// An element under `parent` (which should be an element or a canvas).
Object* CreateElement(std::string name, Object* parent, Vec2 anchoredPosition, Vec2 size,
                      Vec2 anchor = Vec2(0.5f), Vec2 pivot = Vec2(0.5f));
Image* AddImage(Object* o, SpritePtr sprite, Color color = Color::white());
Text* AddText(Object* o, std::string text, int fontSize, Color color = Color::white(),
              TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Normal);
/// A button on `o` (using its image, added when missing) calling `onClick`.
Button* AddButton(Object* o, std::function<void()> onClick = {});

}  // namespace pe::ui
