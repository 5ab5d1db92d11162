// RGBA colours (display values, 0..1 per channel; HDR values above 1 allowed)
// and the HSV conversions the glow effects use.
#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace pe {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;  // white: no tint

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    Vec4 ToVec4() const { return Vec4(r, g, b, a); }
    Vec3 rgb() const { return Vec3(r, g, b); }
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }

    static constexpr Color white() { return Color(1, 1, 1, 1); }
    static constexpr Color black() { return Color(0, 0, 0, 1); }
    static constexpr Color clear() { return Color(0, 0, 0, 0); }
    static constexpr Color red() { return Color(1, 0, 0, 1); }
    static constexpr Color green() { return Color(0, 1, 0, 1); }
    static constexpr Color blue() { return Color(0, 0, 1, 1); }
    static constexpr Color gray() { return Color(0.5f, 0.5f, 0.5f, 1); }
    static constexpr Color yellow() { return Color(1, 0.92f, 0.016f, 1); }
    /// From 0xRRGGBBAA.
    static constexpr Color FromRGBA(uint32_t rgba) {
        return Color(((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f,
                     ((rgba >> 8) & 0xff) / 255.0f, (rgba & 0xff) / 255.0f);
    }
    Vec4 vec() const { return Vec4(r, g, b, a); }
    /// From 0..255 channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }

    /// Hue, saturation and value of an RGB colour, each in [0, 1] (value may exceed 1 for HDR colours).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    /// An opaque colour from hue, saturation and value; hue wraps around, s is clamped to [0, 1];
    /// with hdr false v is clamped to [0, 1] too.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    /// Channel-wise interpolation with t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);

    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator*(const Color& c, float k) {
        return Color(c.r * k, c.g * k, c.b * k, c.a * k);
    }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
};

}  // namespace pe
