/*
 * Draws simple interface shapes by measuring, at each pixel centre, the signed distance to the
 * shape's edge and turning it into coverage. RoundedPanel, Disc and Ring each hand a distance
 * function to Shade, which wraps it in a lazy texture, so the sprite exists at once and its pixels
 * follow on first use. The captures are by value because the painter can run after the calling
 * function has returned.
 */
#include "engine/ui/sprite_art.h"

#include <algorithm>
#include <cmath>

namespace pe::art {

namespace {

// Signed distance from a point to a rounded rectangle centred at the origin.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    // The corner's centre lies r inside each side and q is the offset from it. With hx = hy = 10
    // and r = 4 the point (10, 0) has q = (4, -6) and gives 4 + 0 - 4 = 0, on the edge.
    const float qx = std::abs(px) - (hx - r), qy = std::abs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Fills by a signed distance function (negative inside), with a one-pixel soft
// edge. The pixels are made when first used.
template <class Dist>
TexturePtr Shade(int w, int h, const std::string& name, Dist dist, const Color& fill, const Color& outline,
                 float outlineWidth, const Color& top, const Color& bottom) {
    return Texture::CreateLazy(w, h, name, [=](Texture& t) {
        for (int y = 0; y < h; ++y) {
            // A picture of one row takes the top shade, which also avoids dividing by zero.
            const float v = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
            const Color shade{top.r + (bottom.r - top.r) * v, top.g + (bottom.g - top.g) * v,
                              top.b + (bottom.b - top.b) * v, top.a + (bottom.a - top.a) * v};
            for (int x = 0; x < w; ++x) {
                const float d = dist(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f);
                // Coverage is full at d = -0.5, half at 0 and none at 0.5. Skipped pixels keep the
                // transparent value the painter starts from.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color c = fill * shade;
                if (outlineWidth > 0) {
                    // Blend from the outline to the fill across the outline's inner edge.
                    const float inner = std::clamp(0.5f - (d + outlineWidth), 0.0f, 1.0f);
                    const Color& o = outline;
                    // With an outline 2 wide, d = -1 gives inner = 0, the outline alone, and d =
                    // -3 gives 1, the fill alone.
                    c = {o.r + (c.r - o.r) * inner, o.g + (c.g - o.g) * inner, o.b + (c.b - o.b) * inner,
                         o.a + (c.a - o.a) * inner};
                }
                t.SetPixel(x, y, c.WithAlpha(c.a * cover));
            }
        }
    });
}

}  // namespace

SpritePtr RoundedPanel(int width, int height, const PanelStyle& s, const std::string& name) {
    // The radius is capped at half the shorter side, since a larger one would make the corners
    // overlap.
    const float r = std::min({s.radius, width * 0.5f, height * 0.5f});
    auto tex = Shade(
        width, height, name,
        [=](float x, float y) { return RoundedBoxDistance(x, y, width * 0.5f, height * 0.5f, r); }, s.fill,
        s.outline, s.outlineWidth, s.shadeTop, s.shadeBottom);
    // Radius 16 with an outline of 2 gives borders of 19, which keeps the curve and the outline
    // out of the stretched middle.
    const float b = std::ceil(r + s.outlineWidth) + 1;
    return Sprite::Create(tex, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), name,
                          Vec4(b, b, b, b));
}

SpritePtr Disc(int diameter, const Color& fill, const Color& outline, float outlineWidth,
               const std::string& name) {
    const float r = diameter * 0.5f;
    auto tex = Shade(
        diameter, diameter, name, [=](float x, float y) { return std::sqrt(x * x + y * y) - r; }, fill,
        outline, outlineWidth, Color::white(), Color::white());
    return Sprite::Create(tex, name);
}

SpritePtr Ring(int diameter, float thickness, const Color& color, const std::string& name) {
    // This is the middle line of the band: diameter 20 and thickness 4 give 8, so the ring runs
    // from 6 to 10 and just touches the texture's sides.
    const float r = diameter * 0.5f - thickness * 0.5f;
    auto tex = Shade(
        diameter, diameter, name,
        [=](float x, float y) { return std::abs(std::sqrt(x * x + y * y) - r) - thickness * 0.5f; }, color,
        Color::clear(), 0, Color::white(), Color::white());
    return Sprite::Create(tex, name);
}

SpritePtr White() {
    // Made on the first call and shared by all later ones, so a change to this sprite shows
    // wherever it is used.
    static SpritePtr white = [] {
        auto t = Texture::Create(4, 4, "white");
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color::white());
        return Sprite::Create(t, "white");
    }();
    return white;
}

}  // namespace pe::art
