/*
 * Converts colours between RGB and hue, saturation and value, and blends two colours. Alpha is
 * dropped on the way to HSV and comes back as 1.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cmath>

namespace pe {

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // A grey has no hue; returning here keeps the divisions below from being 0 / 0.
    if (d <= 0) {
        h = 0;
        return;
    }
    float sector;
    if (mx == c.r)
        sector = (c.g - c.b) / d;
    else if (mx == c.g)
        sector = 2 + (c.b - c.r) / d;
    else
        sector = 4 + (c.r - c.g) / d;
    // Magenta (1, 0, 1) gives sector -1 and h = -1/6, which wraps to 5/6.
    h = sector / 6;
    if (h < 0) h += 1;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    s = std::clamp(s, 0.0f, 1.0f);
    if (!hdr) v = std::clamp(v, 0.0f, 1.0f);
    h = h - std::floor(h);
    const float x = h * 6;
    // A tiny negative hue can round to exactly 1 after the wrap, making x 6; the remainder turns
    // that into sector 0.
    const int sector = static_cast<int>(x) % 6;
    const float f = x - std::floor(x);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return Color(v, t, p);
        case 1:
            return Color(q, v, p);
        case 2:
            return Color(p, v, t);
        case 3:
            return Color(p, q, v);
        case 4:
            return Color(t, p, v);
        default:
            return Color(v, p, q);
    }
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace pe
