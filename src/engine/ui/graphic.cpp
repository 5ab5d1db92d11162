/*
 * Turns images and text into draw-list commands in screen pixels. An image appends triangles in
 * its rectangle's local units to the batch for its texture, and ToScreen then moves just those
 * vertices through the object's world matrix. Text skips the triangles: it passes a world
 * rectangle and already scaled sizes for the backend to lay out. Image shapes are built in a 0..1
 * space over the rectangle, which Emitter maps to positions and texture coordinates.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace pe {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends triangles to out without clearing it. Tri and Quad use one point for both position and
// texture coordinate, so a partial shape crops the sprite instead of squeezing it.
struct Emitter {
    const Sprite* sprite;
    Rect local;
    Color color;
    std::vector<UIVertex>& out;
    // A vertex at a point given in the rectangle's 0..1 space, with its own uv point.
    UIVertex At(Vec2 n, Vec2 uvn) const {
        const Vec2 p{local.x + n.x * local.width, local.y + n.y * local.height};
        return {p, sprite ? sprite->UV(uvn) : uvn, color};
    }
    void Tri(Vec2 a, Vec2 b, Vec2 c) { out.insert(out.end(), {At(a, a), At(b, b), At(c, c)}); }
    void Quad(Vec2 lo, Vec2 hi) {
        Tri(lo, {hi.x, lo.y}, hi);
        Tri(lo, hi, {lo.x, hi.y});
    }
};

// Where a ray from the centre at angle theta leaves the unit square (0..1 space).
Vec2 SquareExit(float theta) {
    const Vec2 d{std::cos(theta), std::sin(theta)};
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    // Scaling the larger component to 0.5 puts the point on the square's edge: 0 degrees gives (1,
    // 0.5), 45 degrees gives (1, 1).
    return Vec2(0.5f) + d * (0.5f / m);
}

// Fills a pie slice as a fan of triangles from the centre to the rim: the start point, the corners
// passed on the way, and the end point. Amount 0.25 counterclockwise from the bottom runs (0.5,
// 0), (1, 0), (1, 0.5), which is two triangles covering a quarter of the square.
void RadialFill(Emitter& e, int origin, bool clockwise, float amount) {
    static const float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 2 * kPi;
    const float dir = clockwise ? -1.0f : 1.0f;
    std::vector<Vec2> rim{SquareExit(start)};
    // Corners lie at 45 + k * 90 degrees; add those strictly inside the sweep, in sweep order.
    std::vector<std::pair<float, Vec2>> corners;
    for (int k = 0; k < 4; ++k) {
        const float a = kPi / 4 + kPi / 2 * k;
        // Angle travelled from the start to this corner in the sweep's direction. Adding two full
        // turns keeps fmod's argument positive, so the result lies in 0 to 2 pi.
        const float along = std::fmod((a - start) * dir + 4 * kPi, 2 * kPi);
        // A corner at either end of the sweep is left out, as the rim's end points already cover
        // it.
        if (along > 1e-6f && along < sweep - 1e-6f) corners.push_back({along, SquareExit(a)});
    }
    std::sort(corners.begin(), corners.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& c : corners) rim.push_back(c.second);
    rim.push_back(SquareExit(start + dir * sweep));
    const Vec2 c{0.5f, 0.5f};
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        // Equal neighbours would make a triangle without area.
        if (rim[i] == rim[i + 1]) continue;
        // A clockwise sweep visits the rim in reverse, so two points are swapped to keep the same
        // winding.
        if (clockwise)
            e.Tri(c, rim[i + 1], rim[i]);
        else
            e.Tri(c, rim[i], rim[i + 1]);
    }
}

// Draws a 3 x 3 grid whose corners keep their size while the edges and centre stretch. The border
// holds left, bottom, right and top in x, y, z and w.
void SlicedGeometry(Emitter& e, const Sprite& s) {
    // Borders in local units (one sprite pixel each), shrunk when the rectangle is too small.
    float l = s.border.x, b = s.border.y, r = s.border.z, t = s.border.w;
    const float w = e.local.width, h = e.local.height;
    if (l + r > w && l + r > 0) {
        // Both sides shrink by the same factor: borders of 20 and 40 in a width of 30 become 10
        // and 20, leaving no room for the centre.
        const float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > h && b + t > 0) {
        const float k = h / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {0, w > 0 ? l / w : 0, w > 0 ? 1 - r / w : 1, 1};
    const float ys[4] = {0, h > 0 ? b / h : 0, h > 0 ? 1 - t / h : 1, 1};
    const float sw = s.rect.width, sh = s.rect.height;
    // Texture cuts use the full borders, not the shrunk ones, so a small rectangle still shows
    // whole corners, only smaller.
    const float us[4] = {0, sw > 0 ? s.border.x / sw : 0, sw > 0 ? 1 - s.border.z / sw : 1, 1};
    const float vs[4] = {0, sh > 0 ? s.border.y / sh : 0, sh > 0 ? 1 - s.border.w / sh : 1, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cells without area are skipped, such as those of a zero border or a squeezed-out
            // centre.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const Vec2 p0{xs[i], ys[j]}, p1{xs[i + 1], ys[j + 1]};
            const Vec2 q0{us[i], vs[j]}, q1{us[i + 1], vs[j + 1]};
            auto v = [&](Vec2 p, Vec2 q) { return e.At(p, q); };
            e.out.insert(e.out.end(), {v(p0, q0), v({p1.x, p0.y}, {q1.x, q0.y}), v(p1, q1), v(p0, q0),
                                       v(p1, q1), v({p0.x, p1.y}, {q0.x, q1.y})});
        }
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

void Image::SetFillAmount(float f) {
    // clamp would let NaN through, so it is turned into 0 first.
    fillAmount_ = std::clamp(std::isnan(f) ? 0.0f : f, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    auto s = activeSprite();
    if (auto* rt = rectTransform(); rt && s) rt->SetSize(s->size());
}

void Image::BuildLocalGeometry(const Rect& localIn, std::vector<UIVertex>& out) const {
    SpritePtr s = activeSprite();
    Rect local = localIn;
    if (preserveAspect && s && s->rect.width > 0 && s->rect.height > 0 && local.width > 0 &&
        local.height > 0) {
        // Shrinks the longer side to the sprite's aspect and centres the result: a square sprite
        // in 200 x 100 gets a width of 100, moved 50 to the right.
        const float aspect = s->rect.width / s->rect.height;
        if (local.width / local.height > aspect) {
            const float w = local.height * aspect;
            local.x += (local.width - w) * 0.5f;
            local.width = w;
        } else {
            const float h = local.width / aspect;
            local.y += (local.height - h) * 0.5f;
            local.height = h;
        }
    }
    Emitter e{s.get(), local, drawColor(), out};
    switch (type) {
        case Type::Simple:
            e.Quad({0, 0}, {1, 1});
            break;
        case Type::Sliced:
            // Without a sprite or a border there is nothing to slice, so one quad does.
            if (s && s->border != Vec4(0))
                SlicedGeometry(e, *s);
            else
                e.Quad({0, 0}, {1, 1});
            break;
        case Type::Filled: {
            const float f = fillAmount_;
            if (f <= 0) break;
            switch (fillMethod) {
                case FillMethod::Horizontal:
                    if (fillOrigin == Right)
                        e.Quad({1 - f, 0}, {1, 1});
                    else
                        e.Quad({0, 0}, {f, 1});
                    break;
                case FillMethod::Vertical:
                    if (fillOrigin == Top)
                        e.Quad({0, 1 - f}, {1, 1});
                    else
                        e.Quad({0, 0}, {1, f});
                    break;
                case FillMethod::Radial360:
                    // Here fillOrigin counts bottom, right, top, left from 0, and RadialFill
                    // clamps other values into that range.
                    RadialFill(e, fillOrigin, fillClockwise, f);
                    break;
            }
            break;
        }
    }
}

namespace {
// Converts only the vertices from `from` on. Earlier ones in a shared batch belong to other
// graphics and are already in screen pixels, so moving them again would misplace them.
void ToScreen(const Object* o, std::vector<UIVertex>& v, size_t from) {
    const Mat4 m = o->localToWorldMatrix();
    for (size_t i = from; i < v.size(); ++i) {
        const Vec4 p = m * Vec4(v[i].position, 0, 1);
        v[i].position = {p.x, p.y};
    }
}
}  // namespace

void Image::Populate(DrawList& out) const {
    RectTransform* rt = rectTransform();
    // Tested before Triangles is called, so an invisible image neither adds a command nor splits a
    // batch.
    if (!rt || drawColor().a <= 0) return;
    SpritePtr s = activeSprite();
    auto& v = out.Triangles(s ? s->texture : nullptr);
    const size_t from = v.size();
    BuildLocalGeometry(rt->rect(), v);
    ToScreen(gameObject(), v, from);
}

void RawImage::Populate(DrawList& out) const {
    RectTransform* rt = rectTransform();
    if (!rt || drawColor().a <= 0) return;
    auto& v = out.Triangles(texture);
    const size_t from = v.size();
    const Rect r = rt->rect();
    const Color c = drawColor();
    // uvRect has v from the bottom; textures store rows from the top.
    auto vert = [&](float nx, float ny) {
        return UIVertex{{r.x + nx * r.width, r.y + ny * r.height},
                        {uvRect.x + nx * uvRect.width, 1 - (uvRect.y + ny * uvRect.height)},
                        c};
    };
    v.insert(v.end(), {vert(0, 0), vert(1, 0), vert(1, 1), vert(0, 0), vert(1, 1), vert(0, 1)});
    ToScreen(gameObject(), v, from);
}

Vec2 Text::preferredSize() const {
    // No maximum width is passed, so only newlines break the text; the size is in local units,
    // before the object's scale.
    return fonts::Measure(text, static_cast<float>(fontSize), IsBold(fontStyle));
}

void Text::Populate(DrawList& out) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty() || drawColor().a <= 0) return;
    DrawCommand c;
    c.text = text;
    c.rect = rt->GetWorldRect();
    // The backend gets no matrix, so the scale goes into the font size: 24 under a scale of 2/3
    // becomes 16 pixels. The absolute value keeps a mirrored object's size positive.
    c.fontSize = static_cast<float>(fontSize) * std::abs(gameObject()->lossyScale().y);
    c.bold = IsBold(fontStyle);
    c.wrap = wrap;
    c.alignment = alignment;
    c.lineSpacing = lineSpacing;
    c.color = drawColor();
    c.font = font;
    // The outline takes the transition tint, and its alpha is multiplied by the text's drawn alpha
    // so that both fade together.
    c.outlineColor = (outlineColor * transitionTint()).WithAlpha(outlineColor.a * c.color.a);
    c.outlineWidth = outlineWidth * std::abs(gameObject()->lossyScale().y);
    c.tabularDigits = tabularDigits;
    // Text scaled down to half a pixel or less is dropped.
    if (c.fontSize <= 0.5f) return;
    out.AddText(std::move(c));
}

}  // namespace pe
