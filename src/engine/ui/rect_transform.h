// Placement of an interface element under a canvas.
#pragma once
#include "engine/core/math.h"

namespace pe {

class RectTransform {
public:
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0};
};

}  // namespace pe
