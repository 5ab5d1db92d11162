// Small value types of the interface: colours, screen rectangles, alignment.
#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace pe {

/// A rectangle: position of its minimum corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inclusive of the minimum edges, exclusive of the maximum ones.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

inline bool IsBold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
}

}  // namespace pe
