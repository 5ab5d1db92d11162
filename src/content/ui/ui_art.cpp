/*
 * Draws the interface's pictures in code and hands them out as shared sprites and textures. Most
 * shapes are functions giving a pixel distance from the picture's centre, negative inside; Paint
 * turns such a function and a Style into pixels, and Make wraps the result in a sprite. Strokes,
 * StarDistance and PolygonDistance supply the distances, all resting on Segment. Most pixel work
 * is deferred into lazy textures, so their lambdas hold copies of what they need. Finished
 * pictures are kept in Cached under a text key or in function statics, and composed badges layer
 * several of them with Over.
 */
#include "content/ui/ui_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "content/models/creatures.h"
#include "content/models/picture.h"
#include "engine/ui/sprite_art.h"

namespace pe::content::ui_art {

namespace {

using Dist = std::function<float(float, float)>;  // pixels from the centre; negative inside

// Fill and outline for Paint. The default is plain white without a band, because an outlineWidth
// of 0 skips the outline step. OfferBadge fills it by position, so the field order matters.
struct Style {
    Color top = Color::white(), bottom = Color::white();
    Color outline = Color::clear();
    float outlineWidth = 0;
};

// Paints a shape given by a signed distance (pixels), soft one-pixel edge, a
// vertical gradient inside and an outline band along the inside of the edge.
TexturePtr Paint(int w, int h, const std::string& name, const Dist& dist, const Style& s) {
    // Made when first drawn or read.
    return Texture::CreateLazy(w, h, name, [w, h, dist, s](Texture& t) {
        // This body may run long after Paint has returned, which is why the distance function and
        // the style are captured by copy and not by reference.
        for (int y = 0; y < h; ++y) {
            // Dividing by h - 1 makes the first row exactly `top` and the last exactly `bottom`; a
            // picture one row high takes `top` and avoids dividing by zero.
            const float v = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
            const Color fill = Color::Lerp(s.top, s.bottom, v);
            for (int x = 0; x < w; ++x) {
                // Samples at pixel centres, so the grid is symmetric about the middle: with w = 4
                // the columns lie at -1.5, -0.5, 0.5 and 1.5.
                const float d = dist(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f);
                // Coverage falls from 1 to 0 across the edge: d = -0.5 gives 1, d = 0 gives 0.5, d
                // = 0.5 gives 0.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color c = fill;
                // The same ramp is moved inwards by outlineWidth. With a width of 4, d = -2 clamps
                // to 0 and shows pure outline, d = -4 is an even mix, and d = -6 clamps to 1 and
                // shows pure fill.
                if (s.outlineWidth > 0)
                    c = Color::Lerp(s.outline, fill, std::clamp(0.5f - (d + s.outlineWidth), 0.0f, 1.0f));
                // Coverage scales the alpha alone and leaves the colour whole, so edge pixels
                // don't darken when blended.
                t.SetPixel(x, y, c.WithAlpha(c.a * cover));
            }
        }
    });
}

// Distance from point p to the segment a-b. The projection t is clamped to the ends: for
// (0,0)-(10,0) and the point (13,4), t = 1.3 becomes 1 and the distance is 5. A segment of zero
// length gives the distance to a, which Strokes uses for dots.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0;
    const float qx = px - (ax + t * dx), qy = py - (ay + t * dy);
    return std::sqrt(qx * qx + qy * qy);
}

using Stroke = std::vector<std::array<float, 2>>;

/// Distance to a set of polylines given in a 0..1 box (y down) of w x h pixels,
/// made thick by `half` pixels.
Dist Strokes(std::vector<Stroke> strokes, float w, float h, float half) {
    // The returned function owns the strokes, as it outlives this call inside a lazy texture.
    return [strokes = std::move(strokes), w, h, half](float x, float y) {
        // Callers pass coordinates about the centre, but strokes are measured from the box's upper
        // left corner, so half the box is added.
        const float px = x + w * 0.5f, py = y + h * 0.5f;
        float best = 1e9f;
        for (const auto& s : strokes) {
            // A stroke of one point has no segment for the loop below; treating it as a segment
            // from the point to itself draws a round dot, such as the one on the "i" icon.
            if (s.size() == 1)
                best = std::min(best, Segment(px, py, s[0][0] * w, s[0][1] * h, s[0][0] * w, s[0][1] * h));
            for (size_t i = 1; i < s.size(); ++i)
                best = std::min(best,
                                Segment(px, py, s[i - 1][0] * w, s[i - 1][1] * h, s[i][0] * w, s[i][1] * h));
        }
        // Taking `half` off the centre-line distance makes it negative within the stroke, with
        // round ends and joints. With no strokes the result stays huge and nothing is painted.
        return best - half;
    };
}

/// A circle outline of radius r (0..1 box units of the height) at (cx, cy) as a stroke.
Stroke Circle(float cx, float cy, float rx, float ry, float from = 0, float to = 360, int steps = 28) {
    // rx and ry are separate because Strokes scales x by the width and y by the height: in the 60
    // x 84 digit box, 0.27 and 0.38 become about 16 and 32 pixels. `steps` must be above zero,
    // since it divides.
    Stroke s;
    // Runs to `steps` inclusive, so an arc gets steps + 1 points and a full turn ends where it
    // began, closing the ring. Angle 0 points right and angles grow clockwise on screen, as y
    // points down.
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * i / steps) * 3.14159265f / 180.0f;
        s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return s;
}

// Centre lines of one glyph in the unit box, for Strokes to thicken. Any value outside 0 to 9
// yields the plus sign; DigitSprites passes -1 for it.
std::vector<Stroke> DigitStrokes(int d) {
    switch (d) {
        case 0:
            return {Circle(0.5f, 0.5f, 0.27f, 0.38f)};
        case 1:
            return {{{0.3f, 0.27f}, {0.53f, 0.12f}, {0.53f, 0.88f}}};
        case 2:
            return {{{0.24f, 0.3f},
                     {0.4f, 0.13f},
                     {0.62f, 0.13f},
                     {0.77f, 0.3f},
                     {0.72f, 0.5f},
                     {0.24f, 0.87f},
                     {0.8f, 0.87f}}};
        case 3:
            return {{{0.24f, 0.14f},
                     {0.76f, 0.14f},
                     {0.48f, 0.44f},
                     {0.7f, 0.52f},
                     {0.77f, 0.7f},
                     {0.62f, 0.87f},
                     {0.38f, 0.87f},
                     {0.22f, 0.77f}}};
        case 4:
            return {{{0.64f, 0.88f}, {0.64f, 0.12f}, {0.2f, 0.64f}, {0.82f, 0.64f}}};
        case 5:
            return {{{0.77f, 0.13f},
                     {0.3f, 0.13f},
                     {0.26f, 0.46f},
                     {0.56f, 0.42f},
                     {0.76f, 0.56f},
                     {0.76f, 0.74f},
                     {0.58f, 0.87f},
                     {0.36f, 0.87f},
                     {0.22f, 0.79f}}};
        case 6: {
            // The open curve is the stem and ends on the left of the ellipse, so the two strokes
            // merge once thickened.
            Stroke s{{0.72f, 0.13f}, {0.46f, 0.2f}, {0.28f, 0.42f}, {0.25f, 0.66f}};
            return {s, Circle(0.5f, 0.67f, 0.25f, 0.2f)};
        }
        case 7:
            return {{{0.2f, 0.13f}, {0.8f, 0.13f}, {0.42f, 0.88f}}};
        case 8:
            return {Circle(0.5f, 0.3f, 0.2f, 0.17f), Circle(0.5f, 0.68f, 0.25f, 0.2f)};
        case 9: {
            // This is the 6 turned by half a circle: each x and y is 1 minus its counterpart, for
            // example (0.72, 0.13) becomes (0.28, 0.87). Change both digits together to keep them
            // matching.
            Stroke s{{0.28f, 0.87f}, {0.54f, 0.8f}, {0.72f, 0.58f}, {0.75f, 0.34f}};
            return {s, Circle(0.5f, 0.33f, 0.25f, 0.2f)};
        }
        default:
            return {{{0.5f, 0.24f}, {0.5f, 0.76f}}, {{0.22f, 0.5f}, {0.78f, 0.5f}}};  // the plus sign
    }
}

// The name goes to both texture and sprite and plays no part in sharing: two calls give two
// pictures unless the caller caches the result.
SpritePtr Make(int w, int h, const std::string& name, const Dist& dist, const Style& s) {
    return Sprite::Create(Paint(w, h, name, dist, s), name);
}

Style White() {
    return Style{};
}

float StarDistance(float x, float y, float outer, float inner) {
    // Distance to a five-pointed star made of its ten edges (negative inside).
    std::array<std::array<float, 2>, 10> pts;
    // Even corners are the tips and odd ones the notches, 36 degrees apart. Starting at -90
    // degrees puts the first tip at the top, because y points down.
    for (int i = 0; i < 10; ++i) {
        const float a = (-90.0f + 36.0f * i) * 3.14159265f / 180.0f;
        const float r = i % 2 == 0 ? outer : inner;
        pts[i] = {r * std::cos(a), r * std::sin(a)};
    }
    float best = 1e9f;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the first round handles the closing
    // edge.
    for (int i = 0, j = 9; i < 10; j = i++) {
        best = std::min(best, Segment(x, y, pts[i][0], pts[i][1], pts[j][0], pts[j][1]));
        // Even-odd test: each edge crossed by a ray going right from the point flips `inside`. The
        // first condition demands ends on opposite sides of y, which also rules out level edges
        // and so a zero divisor in the second.
        if ((pts[i][1] > y) != (pts[j][1] > y) &&
            x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
            inside = !inside;
    }
    return inside ? -best : best;
}

/// Signed distance to a closed polygon given in pixels about the centre
/// (negative inside).
float PolygonDistance(float x, float y, const std::vector<std::array<float, 2>>& pts) {
    // Same method as StarDistance, for any list of corners. The winding direction doesn't matter,
    // and the last corner joins the first without being repeated.
    float best = 1e9f;
    bool inside = false;
    // For an empty list, size() - 1 wraps round, but the loop ends before j is used and the point
    // counts as far outside.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        best = std::min(best, Segment(x, y, pts[i][0], pts[i][1], pts[j][0], pts[j][1]));
        if ((pts[i][1] > y) != (pts[j][1] > y) &&
            x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
            inside = !inside;
    }
    return inside ? -best : best;
}

// The entry that follows the creatures, drawn as a five-pointed star. Gold and grey share one
// shape and differ in colours alone; lengths scale with `size`, except the fixed 2 pixels by which
// the distance is lowered to swell the star and round its tips.
SpritePtr CrownPicture(int size, bool grey) {
    const float outer = size * 0.44f;
    Style s;
    s.top = grey ? Color(0.62f, 0.62f, 0.64f, 1) : Color(1.0f, 0.92f, 0.45f, 1);
    s.bottom = grey ? Color(0.38f, 0.38f, 0.40f, 1) : Color(0.95f, 0.55f, 0.12f, 1);
    s.outline = grey ? Color(0.2f, 0.2f, 0.22f, 1) : Color(0.55f, 0.25f, 0.05f, 1);
    s.outlineWidth = size * 0.035f;
    return Make(
        size, size, grey ? "species_19_grey" : "species_19",
        [outer](float x, float y) { return StarDistance(x, y + outer * 0.08f, outer, outer * 0.45f) - 2; },
        s);
}

// Names a button by its size and both colours. Colours are written to three decimals, so two that
// round alike share one picture.
std::string ButtonKey(int w, int h, const Color& a, const Color& b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "button%dx%d:%.3f,%.3f,%.3f,%.3f:%.3f,%.3f,%.3f,%.3f", w, h, a.r, a.g, a.b,
                  a.a, b.r, b.g, b.b, b.a);
    return buf;
}

}  // namespace

// Keys share one map across all callers, so each kind of picture needs its own prefix plus
// everything that changes its look. Entries are never removed, and a null result would be kept as
// well.
SpritePtr Cached(const std::string& key, const std::function<SpritePtr()>& make) {
    static std::map<std::string, SpritePtr> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // `make` may itself call Cached, as AdOfferInvincible does through IconShield. That works
    // because the new entry is added only afterwards and `it` is not used again.
    SpritePtr s = make();
    cache.emplace(key, s);
    return s;
}

std::string SpeciesPicturePath(int level) {
    return "Textures/Species/species_" + std::to_string(level) + ".png";
}

std::vector<uint8_t> RenderSpeciesPicture(int level) {
    Image img = RenderCreaturePicture(BuildPlayerModel(level), kSpeciesPictureSize, false);
    // A rendering of another size is replaced by a fully transparent picture of 160 x 160 x 4 =
    // 102400 bytes. SpeciesPictureTexture puts the result straight into its texture, so the byte
    // count has to fit.
    if (img.width != kSpeciesPictureSize || img.height != kSpeciesPictureSize)
        return std::vector<uint8_t>(static_cast<size_t>(kSpeciesPictureSize) * kSpeciesPictureSize * 4, 0);
    // The explicit move is needed: a member of a local is not moved on return by itself, and the
    // pixels would be copied.
    return std::move(img.rgba);
}

TexturePtr SpeciesPictureTexture(int level) {
    // The build renders the pictures into the resources (tools/pictures): a
    // picture is read from there, and rendered here only without one.
    return Texture::CreateBuilt(kSpeciesPictureSize, kSpeciesPictureSize, "species_" + std::to_string(level),
                                SpeciesPicturePath(level),
                                [level](Texture& t) { t.MutablePixels() = RenderSpeciesPicture(level); });
}

const std::vector<SpritePtr>& SpeciesPictures(bool grey) {
    static std::vector<SpritePtr> sets[2];
    // Both sets are filled in the same pass, so testing one is enough. They don't change
    // afterwards, and the returned reference stays valid.
    if (sets[0].empty()) {
        // Each picture is made when first drawn or read (from the build's
        // picture, or rendered); the grey one is toned from the bright one.
        constexpr int kSize = kSpeciesPictureSize, kLevels = kSpeciesPictures;
        for (int level = 0; level < kLevels; ++level) {
            auto bright = SpeciesPictureTexture(level);
            const std::string& name = bright->name();
            // Holding `bright` by value keeps the source texture alive until the grey one is made;
            // reading its pixels then causes it to be produced first if need be.
            auto greyTex = Texture::CreateLazy(kSize, kSize, name + "_grey", [bright](Texture& t) {
                Image img;
                img.width = bright->width();
                img.height = bright->height();
                img.rgba = bright->pixels();
                Image toned = GreyPicture(img);
                // Pixels are taken over only when the sizes agree; otherwise the grey texture
                // keeps its initial contents.
                if (toned.width == t.width() && toned.height == t.height())
                    t.MutablePixels() = std::move(toned.rgba);
            });
            sets[0].push_back(Sprite::Create(bright, name));
            sets[1].push_back(Sprite::Create(greyTex, name + "_grey"));
        }
        // Must come after the loop: callers index by level, and the star has to land at entry 19,
        // behind levels 0 to 18.
        sets[0].push_back(CrownPicture(kSize, false));
        sets[1].push_back(CrownPicture(kSize, true));
    }
    return sets[grey ? 1 : 0];
}

const std::vector<SpritePtr>& DigitSprites(bool high) {
    static std::vector<SpritePtr> sets[2];
    // Each set is built on its own first request, so asking for the low digits doesn't create the
    // high ones.
    auto& out = sets[high ? 1 : 0];
    if (out.empty()) {
        constexpr int kW = 60, kH = 84;
        Style s;
        if (high) {
            s.top = Color(1.0f, 0.95f, 0.55f, 1);
            s.bottom = Color(1.0f, 0.58f, 0.12f, 1);
            s.outline = Color(0.45f, 0.12f, 0.04f, 1);
        } else {
            s.top = Color(1, 1, 1, 1);
            s.bottom = Color(0.72f, 0.96f, 0.74f, 1);
            s.outline = Color(0.04f, 0.32f, 0.16f, 1);
        }
        // The strokes below are 19 pixels wide (2 x 9.5); a band of 4 on either side leaves about
        // 11 pixels of gradient.
        s.outlineWidth = 4;
        const std::string prefix = high ? "digit_high_" : "digit_low_";
        // Starting at -1 puts the plus sign first and gives 11 entries, so digit 7 is found at
        // index 8.
        for (int i = -1; i <= 9; ++i)
            out.push_back(Make(kW, kH, prefix + (i < 0 ? std::string("plus") : std::to_string(i)),
                               Strokes(DigitStrokes(i), kW, kH, 9.5f), s));
    }
    return out;
}

SpritePtr Orb() {
    static SpritePtr orb = [] {
        // A bright bead that reads against both maps' floors: a white-hot core,
        // a saturated green body with a crisp pale rim, and a soft halo.
        constexpr int kSize = 64;
        auto t = Texture::Create(kSize, kSize, "expPoint");
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Maps pixel centres to -1..1, so r is 1 at the middle of each side and the
                // corners beyond it are skipped. One pixel is 1/32 in these units.
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                if (r >= 1) continue;
                constexpr float kBody = 0.55f;
                Color c;
                if (r < kBody) {
                    // White-hot at the centre and gone at r = 0.32; r = 0.16 gives an even mix
                    // with the green.
                    const float core = std::clamp((0.32f - r) / 0.32f, 0.0f, 1.0f);
                    c = Color::Lerp(Color(0.3f, 0.95f, 0.4f, 1), Color(1, 1, 0.92f, 1), core);
                    // The pale rim grows from r = 0.45 to the body's edge at 0.55. It is blended
                    // after the core, and the two ranges don't overlap.
                    const float rim = std::clamp((r - (kBody - 0.1f)) / 0.1f, 0.0f, 1.0f);
                    c = Color::Lerp(c, Color(0.85f, 1, 0.75f, 1), rim);
                    // Full alpha up to about r = 0.52, then down to 0 at 0.55, a distance of one
                    // pixel.
                    c.a = std::clamp((kBody - r) * kSize * 0.5f, 0.0f, 1.0f);  // soft one-pixel edge
                    // Sets a floor under the fading edge, about 0.1 at r = 0.55, so the body's
                    // alpha doesn't drop to zero there.
                    const float halo = (1 - r) * (1 - r) * 0.5f;
                    c.a = std::max(c.a, halo);
                } else {
                    // Runs from 1 at the body's edge to 0 at the picture's, and squaring it makes
                    // the fall soft: r = 0.775 gives 0.5 and an alpha of about 0.14.
                    const float halo = (1 - r) / (1 - kBody);
                    c = Color(0.55f, 1, 0.6f, halo * halo * 0.55f);
                }
                t->SetPixel(x, y, c);
            }
        return Sprite::Create(t, "expPoint");
    }();
    return orb;
}

SpritePtr Panel(int width, int height) {
    return Cached("panel" + std::to_string(width) + "x" + std::to_string(height), [=] {
        art::PanelStyle s;
        s.fill = kPanel;
        s.outline = kPanelRim;
        s.outlineWidth = 5;
        s.radius = 36;
        s.shadeTop = Color(1.25f, 1.25f, 1.25f, 1);
        s.shadeBottom = Color(0.8f, 0.8f, 0.85f, 1);
        return art::RoundedPanel(width, height, s, "panel");
    });
}

SpritePtr Button(int width, int height, const Color& top, const Color& bottom) {
    // The colours belong in the key: with the size alone, a second button of equal size would come
    // back in the first one's colours.
    return Cached(ButtonKey(width, height, top, bottom), [=] {
        art::PanelStyle s;
        // White fill, so that the gradient comes from the two shade colours alone.
        s.fill = Color::white();
        s.outline = Color(1, 1, 1, 0.9f);
        s.outlineWidth = 3;
        // A radius of half the height makes both ends semicircles.
        s.radius = height * 0.5f;
        s.shadeTop = top;
        s.shadeBottom = bottom;
        return art::RoundedPanel(width, height, s, "button");
    });
}

SpritePtr IconPlay(int size) {
    return Cached("IconPlay" + std::to_string(size), [=] {
        const float r = size * 0.34f;
        return Make(
            size, size, "icon_play",
            [r](float x, float y) {
                // A rounded triangle pointing right.
                const float ax = -r * 0.6f, ay = -r, bx = -r * 0.6f, by = r, cx = r, cy = 0;
                const float d = std::min({Segment(x, y, ax, ay, bx, by), Segment(x, y, bx, by, cx, cy),
                                          Segment(x, y, cx, cy, ax, ay)});
                // Right of the left edge, the allowed half-height shrinks from r to 0 at the tip;
                // at x = 0 it is 1 / 1.6 = 0.625 r. Beyond the tip it turns negative, so nothing
                // there counts as inside.
                const bool inside = x > ax && std::abs(y) < (cx - x) / (cx - ax) * r;
                // Lowering the distance by 3 pixels swells the triangle and rounds its corners.
                return (inside ? -d : d) - 3;
            },
            White());
    });
}

SpritePtr IconRestart(int size) {
    return Cached("IconRestart" + std::to_string(size), [=] {
        // A ring open at the top, ending at the upper right in a solid arrowhead
        // as wide as three strokes, pointing on round the circle into the gap.
        constexpr float kPi = 3.14159265f;
        const float r = 0.3f, end = -55.0f * kPi / 180.0f;
        const Dist ring = Strokes({Circle(0.5f, 0.5f, r, r, -25, 240, 30)}, size, size, size * 0.065f);
        const float ex = std::cos(end) * r,
                    ey = std::sin(end) * r;                   // the arc's end, box units about the centre
        const float tx = std::sin(end), ty = -std::cos(end);  // on round the circle, backwards
        const float nx = std::cos(end), ny = std::sin(end);   // outwards
        const float half = 0.16f, length = 0.2f;
        // The head is worked out in box units about the centre and scaled to pixels here, since
        // PolygonDistance, unlike Strokes, neither scales nor shifts its points.
        auto px = [size](float v) { return v * size; };
        const std::vector<std::array<float, 2>> head{
            {px(ex + nx * half - tx * 0.03f), px(ey + ny * half - ty * 0.03f)},
            {px(ex - nx * half - tx * 0.03f), px(ey - ny * half - ty * 0.03f)},
            {px(ex + tx * length), px(ey + ty * length)}};
        return Make(
            size, size, "icon_restart",
            [ring, head](float x, float y) {
                // The smaller of two distances joins the shapes; the 1.5 pixels round the head's
                // corners.
                return std::min(ring(x, y), PolygonDistance(x, y, head) - 1.5f);
            },
            White());
    });
}

SpritePtr IconHome(int size) {
    return Cached("IconHome" + std::to_string(size), [=] {
        // A house: a roof wider than the walls, the walls, and a door cut out.
        const float s = size / 100.0f;
        // Coordinates are written for a picture 100 pixels a side and scaled by s. The roof's base
        // at -4 lies below the walls' top at -6, so no seam shows between them.
        const std::vector<std::array<float, 2>> roof{{-38 * s, -4 * s}, {0, -38 * s}, {38 * s, -4 * s}};
        return Make(
            size, size, "icon_home",
            [roof, s](float x, float y) {
                // A box is the larger of its two axis distances. At size 100 the walls span x -25
                // to 25 and y -6 to 34.
                const float walls = std::max(std::abs(x) - 25 * s, std::abs(y - 14 * s) - 20 * s);
                // The door spans y 9 to 35, one unit past the walls' bottom at 34, so the cut is
                // open at the floor.
                const float door = std::max(std::abs(x) - 8 * s, std::abs(y - 22 * s) - 13 * s);
                // min joins roof and walls, and max with the negated door cuts it out. At size 100
                // the point (0, 20) is -14 for the walls and -8 for the door, giving 8: outside,
                // hence transparent.
                return std::max(std::min(PolygonDistance(x, y, roof) - 2 * s, walls), -door);
            },
            White());
    });
}

SpritePtr IconHeart(int size) {
    return Cached("IconHeart" + std::to_string(size), [=] {
        const float s = size * 0.3f;
        return Make(
            size, size, "icon_heart",
            [s](float x, float y) {
                const float l =
                    std::sqrt((x + s * 0.5f) * (x + s * 0.5f) + (y + s * 0.25f) * (y + s * 0.25f)) -
                    s * 0.62f;
                const float r =
                    std::sqrt((x - s * 0.5f) * (x - s * 0.5f) + (y + s * 0.25f) * (y + s * 0.25f)) -
                    s * 0.62f;
                // The point below: a wedge bounded by two lines.
                const float w = std::max(std::abs(x) * 0.8f + (y - s * 1.05f) * 0.6f, -(y + s * 0.2f));
                // Joins two round lobes and the wedge. The wedge's factors 0.8 and 0.6 form a unit
                // vector, so its slanted sides are true pixel distances; it comes to a point at y
                // = 1.05 s and is cut off above y = -0.2 s.
                return std::min({l, r, w});
            },
            White());
    });
}

SpritePtr IconShield(int size) {
    return Cached("IconShield" + std::to_string(size), [=] {
        // A heater shield: a gently arched top, straight sides, a pointed base,
        // with a band cut inside its rim.
        const float s = size * 0.44f;
        static const std::vector<std::array<float, 2>> kUnit = {
            {-0.8f, -0.78f}, {-0.4f, -0.88f}, {0.0f, -0.93f}, {0.4f, -0.88f},
            {0.8f, -0.78f},  {0.8f, -0.1f},   {0.68f, 0.3f},  {0.42f, 0.64f},
            {0.0f, 0.96f},   {-0.42f, 0.64f}, {-0.68f, 0.3f}, {-0.8f, -0.1f}};
        std::vector<std::array<float, 2>> outer, inner;
        // The inner outline is the same shape at 72 percent, raised by 0.02 s; it serves as the
        // centre line of the band.
        for (const auto& p : kUnit) {
            outer.push_back({p[0] * s, p[1] * s});
            inner.push_back({p[0] * s * 0.72f, (p[1] * 0.72f - 0.02f) * s});
        }
        return Make(
            size, size, "icon_shield",
            [outer, inner, s](float x, float y) {
                const float o = PolygonDistance(x, y, outer);
                // The absolute value measures from the inner outline to either side, making a band
                // 0.09 s wide, about 4 pixels at size 100. The area within it stays filled.
                const float band = std::abs(PolygonDistance(x, y, inner)) - s * 0.045f;
                return std::max(o, -band);
            },
            White());
    });
}

SpritePtr IconStar(int size) {
    return Cached("IconStar" + std::to_string(size), [=] {
        const float outer = size * 0.45f;
        return Make(
            size, size, "icon_star",
            [outer](float x, float y) { return StarDistance(x, y + outer * 0.08f, outer, outer * 0.45f); },
            White());
    });
}

SpritePtr IconInfo(int size) {
    return Cached("IconInfo" + std::to_string(size), [=] {
        return Make(size, size, "icon_info",
                    Strokes({{{0.5f, 0.26f}},
                             {{0.42f, 0.44f}, {0.52f, 0.44f}, {0.52f, 0.76f}},
                             {{0.4f, 0.76f}, {0.62f, 0.76f}}},
                            size, size, size * 0.07f),
                    White());
    });
}

namespace {

// Draws `top` over `base` (both the same size), `top` tinted by `tint`.
void Over(Texture& base, const Texture& top, const Color& tint, int dx = 0, int dy = 0) {
    // Walks `top` and writes at an offset, so a smaller picture changes just its own rectangle,
    // whose upper left corner is (dx, dy) in `base`.
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x) {
            const Color t = top.GetPixel(x, y) * tint;
            if (t.a <= 0) continue;
            const Color b = base.GetPixel(x + dx, y + dy);
            // Blending for colours not multiplied by alpha: weighted colours are summed, then
            // divided by the joint alpha. Half-opaque over half-opaque gives 0.5 + 0.25 = 0.75,
            // with the top counting for two thirds. The weighting also disturbs the sum's own
            // alpha, so WithAlpha sets it again.
            const float a = t.a + b.a * (1 - t.a);
            const Color c =
                a > 0 ? (Color(t.r, t.g, t.b) * t.a + Color(b.r, b.g, b.b) * (b.a * (1 - t.a))) * (1 / a)
                      : Color::clear();
            base.SetPixel(x + dx, y + dy, c.WithAlpha(a));
        }
}

// A round badge: a glowing halo, a shaded disc with a rim, an emblem and a play mark.
SpritePtr OfferBadge(int size, const std::string& name, const Color& top, const Color& bottom,
                     const TexturePtr& emblem, const Color& emblemTint) {
    // Composed when first drawn or read.
    auto t = Texture::CreateLazy(size, size, name, [=](Texture& badge) {
        // Layers go from back to front: halo, disc, emblem, play mark. Each call covers what is
        // already there, so the order can't be changed.
        Over(badge, *Glow(size)->texture, top.WithAlpha(0.7f));
        // At size 100 the disc is 78 wide and starts at 11, leaving a margin for the halo to show.
        const int d = static_cast<int>(size * 0.78f), off = (size - d) / 2;
        const float r = d * 0.5f;
        Style st{top, bottom, Color(1, 0.95f, 0.7f, 1), std::max(3.0f, d * 0.05f)};
        auto disc = Paint(
            d, d, name, [r](float x, float y) { return std::sqrt(x * x + y * y) - r; }, st);
        Over(badge, *disc, Color::white(), off, off);
        Over(badge, *emblem, emblemTint, (size - emblem->width()) / 2, (size - emblem->height()) / 2);
        // The play mark at the lower right: a video to watch.
        const int pd = static_cast<int>(size * 0.3f);
        const float pr = pd * 0.5f;
        auto mark = Paint(
            pd, pd, "play", [pr](float x, float y) { return std::sqrt(x * x + y * y) - pr; },
            Style{Color(0.98f, 0.3f, 0.25f, 1), Color(0.75f, 0.1f, 0.12f, 1), Color::white(), 2.5f});
        // The triangle goes onto the small disc first, and the finished mark then goes onto the
        // badge; at size 100 it is 30 wide and starts at 63, inside the badge.
        Over(*mark, *IconPlay(pd)->texture, Color::white());
        Over(badge, *mark, Color::white(), size - pd - size / 14, size - pd - size / 14);
    });
    return Sprite::Create(t, name);
}

}  // namespace

SpritePtr AdOfferInvincible(int size) {
    return Cached("AdOfferInvincible" + std::to_string(size), [=] {
        return OfferBadge(size, "ad_invincible", Color(0.45f, 0.9f, 1, 1), Color(0.1f, 0.38f, 0.8f, 1),
                          IconShield(static_cast<int>(size * 0.62f))->texture, Color(1, 0.92f, 0.55f, 1));
    });
}

SpritePtr AdOfferDoubleExp(int size) {
    return Cached("AdOfferDoubleExp" + std::to_string(size), [=] {
        // A star with "x2" written across its lower half.
        const int e = static_cast<int>(size * 0.6f);
        // The emblem carries its own colours, a pale star with dark orange strokes, which is why
        // it is passed on with a white tint that leaves them alone.
        auto emblem = Texture::CreateLazy(e, e, "x2", [e](Texture& star) {
            Over(star, *IconStar(e)->texture, Color(1, 0.98f, 0.85f, 1));
            auto x2 = Make(e, e, "x2",
                           Strokes({{{0.3f, 0.56f}, {0.46f, 0.78f}},
                                    {{0.46f, 0.56f}, {0.3f, 0.78f}},
                                    {{0.53f, 0.6f},
                                     {0.58f, 0.54f},
                                     {0.66f, 0.53f},
                                     {0.72f, 0.58f},
                                     {0.7f, 0.65f},
                                     {0.54f, 0.8f},
                                     {0.74f, 0.8f}}},
                                   e, e, e * 0.045f),
                           White());
            Over(star, *x2->texture, Color(0.75f, 0.25f, 0.02f, 1));
        });
        return OfferBadge(size, "ad_doubleexp", Color(1.0f, 0.82f, 0.3f, 1), Color(0.92f, 0.42f, 0.06f, 1),
                          emblem, Color::white());
    });
}

SpritePtr Vignette(int size) {
    return Cached("Vignette" + std::to_string(size), [=] {
        // A soft band along the edges only: the middle, where the creature is,
        // stays clear, and even the corners stay see-through.
        auto t = Texture::CreateLazy(size, size, "vignette", [size](Texture& tex) {
            constexpr float kBand = 0.17f, kPeak = 0.62f;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
                    // Distance to the nearer side, measured in bands: 0 at the edge, 1 or more in
                    // the clear middle.
                    const float du = std::min(u, 1 - u) / kBand, dv = std::min(v, 1 - v) / kBand;
                    const float a = std::clamp(1 - du, 0.0f, 1.0f), b = std::clamp(1 - dv, 0.0f, 1.0f);
                    // Joins both directions and caps the corners at 1, so alpha stays within 0.62.
                    // Halfway into one band, a = 0.5 and b = 0 give 0.62 x 0.25 = 0.155.
                    const float edge = std::min(1.0f, std::sqrt(a * a + b * b));
                    tex.SetPixel(x, y, Color(1, 1, 1, kPeak * edge * edge));
                }
        });
        return Sprite::Create(t, "vignette");
    });
}

const HealthBar& HealthBarTextures() {
    // 110 x 26 pixels: with the label style's margins the bar is about 30 high,
    // the height of the level label drawn above it.
    static const HealthBar bar = [] {
        constexpr int kW = 110, kH = 26;
        art::PanelStyle back;
        back.fill = Color(0.05f, 0.04f, 0.05f, 0.92f);
        back.outline = Color(1, 0.97f, 0.86f, 0.95f);
        back.outlineWidth = 2.5f;
        back.radius = kH * 0.5f;
        // The fills are red: the GUI pass draws them with a yellow tint, which
        // keeps red and drops the highlight's blue.
        auto fill = [](int w, const char* name) {
            art::PanelStyle s;
            s.fill = Color(1, 1, 1, 1);
            s.shadeTop = Color(1.0f, 0.42f, 0.36f, 1);
            s.shadeBottom = Color(0.78f, 0.04f, 0.06f, 1);
            s.outline = Color(0.45f, 0.02f, 0.03f, 1);
            s.outlineWidth = 2;
            s.radius = kH * 0.5f - 3;
            // Inset by 3 pixels top and bottom so the background's rim stays visible.
            auto inner = art::RoundedPanel(w, kH - 6, s, name)->texture;
            // All fills get the background's full height, with the 20-pixel bar copied to rows 3
            // to 22, so they line up when drawn from the same upper left corner.
            return Texture::CreateLazy(w, kH, name, [w, inner](Texture& t) {
                for (int y = 0; y < kH - 6; ++y)
                    for (int x = 0; x < w; ++x) t.SetPixel(x, y + 3, inner->GetPixel(x, y));
            });
        };
        HealthBar b;
        b.background = art::RoundedPanel(kW, kH, back, "blood_black")->texture;
        b.full = fill(kW, "blood_red");
        // Whole-number division gives widths of 73 here and 36 for the last third, against 110 for
        // the full bar.
        b.twoThirds = fill(kW * 2 / 3, "blood_red_1");
        b.oneThird = fill(kW / 3, "blood_red_2");
        return b;
    }();
    return bar;
}

TexturePtr LevelLabelBackground() {
    static const TexturePtr t = [] {
        art::PanelStyle style;
        style.fill = Color(1.0f, 0.97f, 0.86f, 0.92f);
        style.outline = Color(0.35f, 0.22f, 0.12f, 1);
        style.outlineWidth = 3;
        style.radius = 14;
        return art::RoundedPanel(64, 30, style, "leveBg")->texture;
    }();
    return t;
}

SpritePtr Glow(int size) {
    return Cached("Glow" + std::to_string(size), [=] {
        auto t = Texture::CreateLazy(size, size, "glow", [size](Texture& tex) {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    // Squaring flattens the fade near the rim, so no edge shows: r = 0.5 gives
                    // 0.25. The colour is white so that users such as OfferBadge can tint it.
                    if (r < 1) tex.SetPixel(x, y, Color(1, 1, 1, (1 - r) * (1 - r)));
                }
        });
        return Sprite::Create(t, "glow");
    });
}

}  // namespace pe::content::ui_art
