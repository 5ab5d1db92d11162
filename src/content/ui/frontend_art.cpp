/*
 * Paints the start and loading scenes' pictures in code, either pixel by pixel or through the
 * shared panel, disc and button painters. Apart from WordPicture, which loads a PNG and keeps its
 * own map, each public function passes A::Cached a key and a lambda that does the painting. The
 * key spells out every parameter the lambda depends on, so a new parameter must go into the key
 * too. Shapes are mostly worked out as a distance from an outline, then turned into alpha with a
 * soft edge about a pixel wide. Row 0 is the top of a picture, so y and v grow downwards.
 */
#include "content/ui/frontend_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/ui/ui_art.h"
#include "engine/core/engine.h"
#include "engine/ui/sprite_art.h"
#include "engine/util/resources.h"

namespace pe::content::frontend_art {

namespace {

namespace A = ui_art;

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Cheap value noise on a lattice, smoothly interpolated (deterministic).
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic makes both the overflow and the casts of negative lattice coordinates
    // well defined, so the same point and seed give the same value on any platform.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float Noise(float x, float y, int seed) {
    // Uses floor rather than a plain cast, which would round negative coordinates towards zero and
    // push fx and fy outside 0 to 1.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // Eased weights flatten the slope at the lattice lines; with plain fx and fy the cell borders
    // would show as creases.
    const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    const float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
    const float c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// Adds four octaves of Noise, each about twice as fine and half as strong as the one before. The
// weights 0.5, 0.25, 0.125 and 0.0625 sum to 0.9375, so the result never reaches 1; Fog's
// threshold and gain work on that range.
float Fbm(float x, float y, int seed) {
    float sum = 0, amp = 0.5f;
    for (int o = 0; o < 4; ++o) {
        sum += amp * Noise(x, y, seed + o * 31);
        // A factor slightly off 2 keeps the octaves' lattice lines from falling on top of each
        // other.
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum;
}

// Draws white line segments, given as {ax, ay, bx, by} in fractions of the picture. Each pixel
// takes its distance to the nearest segment, so joints merge without being drawn twice. The
// thickness is the distance from the centre line to the edge, so a stroke is twice that wide. With
// no segments nothing is drawn.
SpritePtr Stroked(int size, const std::string& name, float thickness,
                  const std::vector<std::array<float, 4>>& segments) {
    auto t = Texture::Create(size, size, name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = (x + 0.5f) / size, py = (y + 0.5f) / size;
            float best = 1e9f;
            for (auto [ax, ay, bx, by] : segments) {
                const float dx = bx - ax, dy = by - ay;
                const float len2 = dx * dx + dy * dy;
                // Position of the nearest point along the segment; the clamp to its ends is what
                // rounds the caps. A segment of zero length would divide by zero, so it takes k =
                // 0 and becomes a dot.
                const float k =
                    len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0;
                const float qx = px - (ax + k * dx), qy = py - (ay + k * dy);
                best = std::min(best, std::sqrt(qx * qx + qy * qy));
            }
            // Converts to pixels for a one-pixel soft edge. At size 100 and thickness 0.06, cover
            // is 1 up to 5.5 pixels from the line, 0.5 at 6 and 0 from 6.5.
            const float cover = std::clamp((thickness - best) * size + 0.5f, 0.0f, 1.0f);
            if (cover > 0) t->SetPixel(x, y, Color(1, 1, 1, cover));
        }
    return Sprite::Create(t, name);
}

}  // namespace

SpritePtr SeaBackdrop() {
    return A::Cached("fe:sea", [] {
        constexpr int W = 384, H = 216;
        auto t = Texture::Create(W, H, "startBg");
        const Color top(0.09f, 0.36f, 0.52f, 1), mid(0.04f, 0.18f, 0.32f, 1), bottom(0.02f, 0.07f, 0.15f, 1);
        for (int y = 0; y < H; ++y) {
            // Dividing by H - 1 makes the last row exactly 1, so the gradient ends on the bottom
            // colour.
            const float v = static_cast<float>(y) / (H - 1);
            const Color base =
                v < 0.45f ? Color::Lerp(top, mid, v / 0.45f) : Color::Lerp(mid, bottom, (v - 0.45f) / 0.55f);
            for (int x = 0; x < W; ++x) {
                const float u = static_cast<float>(x) / (W - 1);
                // Shafts of light slanting down from the surface, fading with depth.
                const float slant = u + v * 0.35f;
                float shaft = 0;
                for (float c : {0.18f, 0.43f, 0.61f, 0.86f})
                    shaft += std::exp(-std::pow((slant - c) / 0.035f, 2.0f));
                shaft *= (1 - v) * (1 - v) * 0.16f;
                // A dim vignette keeps the eye in the middle.
                const float dx = u - 0.5f, dy = v - 0.45f;
                // The farthest corners lie about 0.74 from the centre, just inside the outer edge
                // of 0.75, so they darken to about 0.65 of the base colour.
                const float vig = 1 - 0.35f * Smooth(0.2f, 0.75f, std::sqrt(dx * dx + dy * dy));
                Color c = base * vig;
                // The light is added after the vignette, so the shafts are not dimmed by it, and
                // less goes to red to keep them cool. Alpha is set to 1 here, so the backdrop is
                // opaque whatever the scaling did to it.
                c = Color(c.r + shaft * 0.7f, c.g + shaft, c.b + shaft, 1);
                t->SetPixel(x, y, c);
            }
        }
        return Sprite::Create(t, "startBg");
    });
}

SpritePtr Fog(int variant) {
    return A::Cached("fe:fog" + std::to_string(variant), [variant] {
        constexpr int W = 430, H = 270;
        // The texture name counts from 1 while the cache key uses the variant as given: variant 0
        // has the key "fe:fog0" and the name "fog_1".
        const std::string name = "fog_" + std::to_string(variant + 1);
        auto t = Texture::Create(W, H, name);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / H;
                // Wraps horizontally (the noise tiles on 6 lattice cells) so banks join up.
                const float n = Fbm(u * 6, v * 4 + variant * 7.3f, 11 + variant * 5);
                // A soft horizontal band whose centre line makes one full wave across the width
                // (6.283 is a full turn), swinging 0.12 of the height either way; the variant
                // shifts the wave's phase.
                const float band =
                    std::exp(-std::pow((v - 0.5f - 0.12f * std::sin(u * 6.283f + variant)) / 0.26f, 2.0f));
                // Fades the outer 12 percent at the left and right to nothing, so a drifting bank
                // shows no straight side.
                const float edge = Smooth(0.0f, 0.12f, u) * Smooth(0.0f, 0.12f, 1 - u);
                // Noise below 0.32 leaves clear gaps, and alpha stays under 0.55. In the middle of
                // the band, n = 0.5 gives 0.18 * 1.6 * 0.55, about 0.16.
                const float a = std::clamp((n - 0.32f) * 1.6f, 0.0f, 1.0f) * band * edge * 0.55f;
                if (a > 0.003f) t->SetPixel(x, y, Color(0.85f, 0.95f, 1.0f, a));
            }
        return Sprite::Create(t, name);
    });
}

SpritePtr Sparkle(int size) {
    return A::Cached("fe:sparkle" + std::to_string(size), [size] {
        auto t = Texture::Create(size, size, "star");
        const float c = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Offsets are in half-sizes, so they stay within -1 to 1 and the factors 1 - |dx|
                // and 1 - |dy| below cannot turn negative.
                const float dx = (x + 0.5f - c) / c, dy = (y + 0.5f - c) / c;
                const float r = std::sqrt(dx * dx + dy * dy);
                // The first term is the vertical ray, thin in x and fading out towards the top and
                // bottom edges; the second is the horizontal one. Taking the larger instead of the
                // sum keeps their crossing from growing brighter than either ray.
                const float rays = std::max(std::exp(-std::abs(dx) * 18) * (1 - std::abs(dy)),
                                            std::exp(-std::abs(dy) * 18) * (1 - std::abs(dx)));
                const float glow = std::exp(-r * r * 9) * 0.8f;
                const float a = std::clamp(std::max(rays, glow), 0.0f, 1.0f);
                if (a > 0.004f) t->SetPixel(x, y, Color(1.0f, 0.97f, 0.82f, a));
            }
        return Sprite::Create(t, "star");
    });
}

SpritePtr ItemCard(int size) {
    return A::Cached("fe:card" + std::to_string(size), [size] {
        art::PanelStyle s;
        s.fill = Color(0.12f, 0.3f, 0.45f, 0.95f);
        s.outline = A::kPanelRim.WithAlpha(0.85f);
        s.outlineWidth = 4;
        // The corner grows with the card while the rim stays 4 pixels. LockCover uses the same
        // 0.16 for its veil, so change both together or the veil's corners will no longer match
        // the card's.
        s.radius = size * 0.16f;
        s.shadeTop = Color(1.15f, 1.15f, 1.15f, 1);
        s.shadeBottom = Color(0.7f, 0.7f, 0.75f, 1);
        return art::RoundedPanel(size, size, s, "itemBg");
    });
}

SpritePtr LockCover(int size) {
    return A::Cached("fe:lock" + std::to_string(size), [size] {
        auto t = Texture::Create(size, size, "itemLock");
        const float s = static_cast<float>(size);
        const float radius = s * 0.16f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // The veil: the card's rounded square.
                const float qx = std::max(std::abs(px - s / 2) - (s / 2 - radius), 0.0f);
                const float qy = std::max(std::abs(py - s / 2) - (s / 2 - radius), 0.0f);
                const float veil = std::clamp(radius - std::sqrt(qx * qx + qy * qy) + 0.5f, 0.0f, 1.0f);
                Color c(0.02f, 0.05f, 0.1f, 0.55f * veil);
                // The padlock: a body and a shackle, centred low-right.
                const float bx = px - s * 0.5f, by = py - s * 0.58f;
                // Signed distance to the body's box, negative inside. At size 100 the box covers
                // rows 45 to 71.
                const float body = std::max(std::abs(bx) - s * 0.17f, std::abs(by) - s * 0.13f);
                const float sx = bx, sy = py - s * 0.42f;
                const float ring = std::abs(std::sqrt(sx * sx + sy * sy) - s * 0.11f) - s * 0.035f;
                // Above its centre the shackle is a half ring; below it, two straight legs
                // continue to 0.47 of the size. The body starts at 0.45, so the parts overlap and
                // no gap opens between them.
                const float shackle =
                    sy < 0 ? ring : std::max(std::abs(std::abs(sx) - s * 0.11f) - s * 0.035f, sy - s * 0.05f);
                // The smaller distance joins body and shackle into one shape, so their overlap is
                // covered once.
                const float d = std::min(body, shackle);
                const float lock = std::clamp(0.5f - d, 0.0f, 1.0f);
                const float keyhole =
                    std::clamp(0.5f - (std::sqrt(bx * bx + (by + s * 0.02f) * (by + s * 0.02f)) - s * 0.035f),
                               0.0f, 1.0f);
                if (lock > 0) {
                    // The gold darkens from the body's top edge to its bottom; the part of the
                    // shackle above the body clamps to the palest shade.
                    const Color gold = Color::Lerp(Color(1.0f, 0.86f, 0.4f, 1), Color(0.8f, 0.5f, 0.12f, 1),
                                                   std::clamp(by / (s * 0.13f) * 0.5f + 0.5f, 0.0f, 1.0f));
                    // The keyhole darkens only pixels inside the body and does not cut through to
                    // the card.
                    const Color metal =
                        Color::Lerp(gold, Color(0.35f, 0.2f, 0.05f, 1), keyhole * (body < 0 ? 1.0f : 0.0f));
                    c = Color::Lerp(c, metal, lock);
                }
                if (c.a > 0.003f) t->SetPixel(x, y, c);
            }
        return Sprite::Create(t, "itemLock");
    });
}

SpritePtr SelectRing(int size) {
    return A::Cached("fe:select" + std::to_string(size), [size] {
        art::PanelStyle s;
        // A clear fill leaves only the outline, so the card underneath stays visible.
        s.fill = Color::clear();
        s.outline = A::kGold;
        s.outlineWidth = 8;
        s.radius = size * 0.17f;
        return art::RoundedPanel(size, size, s, "select");
    });
}

SpritePtr TickBadge(int size) {
    return A::Cached("fe:tick" + std::to_string(size), [size] {
        SpritePtr disc = art::Disc(size, A::kGrowth, Color(0.05f, 0.3f, 0.1f, 1), size * 0.06f, "tickDisc");
        SpritePtr tick =
            Stroked(size, "tick", 0.06f, {{0.3f, 0.52f, 0.45f, 0.67f}, {0.45f, 0.67f, 0.72f, 0.36f}});
        auto t = Texture::Create(size, size, "tickBadge");
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                Color a = disc->texture->GetPixel(x, y);
                const Color b = tick->texture->GetPixel(x, y);
                // The target alpha is the larger of the two, so the tick's soft edge does not thin
                // the disc. With the disc at 1 and the tick at 0.5, the colour goes halfway to
                // white and alpha stays 1; a target alpha of 0.5 would leave 0.75 there.
                a = Color::Lerp(a, Color(1, 1, 1, std::max(a.a, b.a)), b.a);
                if (a.a > 0) t->SetPixel(x, y, a);
            }
        return Sprite::Create(t, "tickBadge");
    });
}

SpritePtr TrackTab(bool fish, bool selected) {
    // One name for each of the four combinations, used both in the cache key and as the sprite's
    // name. A selected tab is gold whichever track it is for, so only the name differs there.
    const std::string name = std::string(fish ? "fishBtn" : "baoZiBtn") + (selected ? "_on" : "_off");
    return A::Cached("fe:" + name, [=] {
        const Color top = selected ? Color(1.0f, 0.86f, 0.4f, 1)
                                   : (fish ? Color(0.2f, 0.42f, 0.62f, 1) : Color(0.2f, 0.48f, 0.5f, 1));
        const Color bottom = selected
                                 ? Color(0.92f, 0.5f, 0.1f, 1)
                                 : (fish ? Color(0.07f, 0.18f, 0.34f, 1) : Color(0.06f, 0.22f, 0.26f, 1));
        SpritePtr s = A::Button(380, 120, top, bottom);
        // Renames a copy, so the sprite that A::Button returned keeps its own name.
        auto copy = std::make_shared<Sprite>(*s);
        copy->name = name;
        return copy;
    });
}

SpritePtr TabPointer(int size) {
    return A::Cached("fe:pointer" + std::to_string(size), [size] {
        auto t = Texture::Create(size, size, "tabPointer");
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
                // A triangle pointing down: full width at the top, half width at v = 0.5, with the
                // tip cut off at v = 0.9.
                const float d = std::max(std::abs(u - 0.5f) * 2 - (1 - v), v - 0.9f);
                // The slanted sides' distance changes by 2 / size per pixel, so the factor size *
                // 0.5 makes their soft edge one pixel wide.
                const float a = std::clamp(0.5f - d * size * 0.5f, 0.0f, 1.0f);
                if (a > 0) t->SetPixel(x, y, A::kGold.WithAlpha(a));
            }
        return Sprite::Create(t, "tabPointer");
    });
}

SpritePtr BarTrack(int width, int height) {
    // The "x" keeps sizes apart whose digits run together: 112 by 4 and 11 by 24 would both read
    // 1124 without it.
    return A::Cached("fe:bartrack" + std::to_string(width) + "x" + std::to_string(height), [=] {
        art::PanelStyle s;
        s.fill = Color(0.02f, 0.08f, 0.14f, 0.9f);
        s.outline = A::kPanelRim;
        s.outlineWidth = 5;
        // A radius of half the height makes the ends full half circles.
        s.radius = height * 0.5f;
        return art::RoundedPanel(width, height, s, "loadingBg");
    });
}

SpritePtr BarFill(int width, int height) {
    return A::Cached("fe:barfill" + std::to_string(width) + "x" + std::to_string(height), [=] {
        SpritePtr s = A::Button(width, height, Color(0.3f, 0.8f, 0.62f, 1), Color(0.04f, 0.4f, 0.38f, 1));
        auto copy = std::make_shared<Sprite>(*s);
        copy->name = "loadingFill";
        return copy;
    });
}

SpritePtr IconBack(int size) {
    return A::Cached("fe:back" + std::to_string(size), [size] {
        // Two strokes that meet at the left, at (0.34, 0.5), form the arrow head; there is no
        // shaft.
        return Stroked(size, "iconBack", 0.07f, {{0.62f, 0.22f, 0.34f, 0.5f}, {0.34f, 0.5f, 0.62f, 0.78f}});
    });
}

SpritePtr IconTree(int size) {
    return A::Cached("fe:tree" + std::to_string(size), [size] {
        // A trunk rises from the bottom to a fork in the middle, each arm ends in a short upright
        // twig, and a lower branch leaves the trunk on the right.
        return Stroked(size, "iconTree", 0.055f,
                       {{0.5f, 0.85f, 0.5f, 0.5f},
                        {0.5f, 0.5f, 0.25f, 0.25f},
                        {0.5f, 0.5f, 0.75f, 0.25f},
                        {0.5f, 0.62f, 0.78f, 0.5f},
                        {0.25f, 0.25f, 0.25f, 0.14f},
                        {0.75f, 0.25f, 0.75f, 0.14f}});
    });
}

// Callers must be ready for nullptr. A failed step stores nothing, so the next call tries again,
// while a picture once found is returned from the map without resolving its file again.
SpritePtr WordPicture(const std::string& name) {
    static std::map<std::string, SpritePtr> loaded;  // only what was found: a later decoder may find more
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    // Engine::Exists is tested before Engine::Get is used below. Both checks come after the map
    // lookup, so a picture already loaded needs neither the decoder nor the engine.
    if (!Texture::HasDecoder() || !Engine::Exists()) return nullptr;
    const std::string path = Engine::Get().resources().Resolve("Textures/" + name + ".png");
    if (path.empty()) return nullptr;
    TexturePtr tex = Texture::LoadFromFile(path);
    if (!tex) return nullptr;
    tex->SetName(name);
    SpritePtr s = Sprite::Create(tex, name);
    loaded.emplace(name, s);
    return s;
}

}  // namespace pe::content::frontend_art
