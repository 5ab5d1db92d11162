// Pieces the start and loading scenes share: the services every front-end
// scene holds, the sea backdrop and the game's title.
#pragma once
#include "engine/core/math.h"

namespace pe {
class Object;
}

namespace pe::content {

/// The advert bridge (unless a live one exists), the language manager and the camera.
void BuildFrontEndServices();
/// The deep-water backdrop stretched over the whole canvas.
Object* BuildSeaBackground(Object* canvas);
/// The title "Title": the picture with words the build painted, else the words alone.
Object* BuildTitle(Object* parent, Vec2 position, Vec2 size, int fallbackFontSize);

}  // namespace pe::content
