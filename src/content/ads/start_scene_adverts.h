// The start scene's advert pieces: the native advert in the bottom-left
// corner, the daily game-centre entry with its dialog (LumoScript), and the
// "more" and "yszc" buttons of domestic builds in the top-left corner.
#pragma once
#include "engine/core/object.h"

namespace pe::content {

/// Builds the pieces onto the start scene's canvas.
void BuildStartSceneAdverts(Object* canvas);

}  // namespace pe::content
