/*
 * Paints PNG pictures in memory from signed-distance shapes and describes three adverts that name
 * them by path. A picture function makes its own Canvas, lays a gradient, fills shapes from back
 * to front and returns the encoded bytes, so the order of the fills decides what covers what.
 * MakeNativeAdverts hands out these functions without running them, and they share no state.
 * NativeAdAnswer later joins a base address to an advert's paths. Coordinates are pixels, with y
 * growing downward.
 */
#include "host/native_ad_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/ui/png_encoder.h"

namespace host {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

using Sdf = std::function<float(float, float)>;

/// A shape: its signed distance (negative inside, in pixels) and the box it
/// lies in, so that painting it touches only those pixels.
struct Shape {
    Sdf sdf;
    // The default box is far larger than the canvases here but still fits an int, so Fill can cast
    // it before cutting it down.
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};

/// A shape over the whole picture (backgrounds, hills, waves).
Shape Everywhere(Sdf sdf) {
    return {std::move(sdf)};
}

// A float RGBA canvas painted with shapes given by signed distance, which
// gives smooth edges for free.
class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}
    int w() const { return w_; }
    int h() const { return h_; }

    void Gradient(Rgb top, Rgb bottom) {
        // Dividing by h_ - 1 makes the last row exactly `bottom`, so the height must be at least
        // 2.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) Put(x, y, Mix(top, bottom, y / float(h_ - 1)), 1);
    }
    /// Paints `color` at `alpha` inside the shape, with a one-pixel soft edge.
    void Fill(const Shape& shape, Rgb color, float alpha = 1) {
        // The margin of 2 leaves room for the soft edge outside the box. Shapes may hang over the
        // canvas: a box from x -20 to 740 is painted over 0 to 720 when the width is 720.
        const int x0 = std::max(0, static_cast<int>(std::floor(shape.x0)) - 2);
        const int y0 = std::max(0, static_cast<int>(std::floor(shape.y0)) - 2);
        const int x1 = std::min(w_, static_cast<int>(std::ceil(shape.x1)) + 2);
        const int y1 = std::min(h_, static_cast<int>(std::ceil(shape.y1)) + 2);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // The distance is taken at the pixel's centre: -0.5 or less covers it fully, 0
                // covers half, 0.2 gives 0.3, and 0.5 or more leaves it alone.
                const float cover = std::clamp(0.5f - shape.sdf(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                if (cover > 0) Put(x, y, color, cover * alpha);
            }
    }
    /// Keeps only what lies inside the shape (a mask on the alpha channel).
    void Clip(const Shape& shape) {
        // Visits the whole canvas rather than the shape's box, because the pixels outside are the
        // ones to lose their alpha. A later Fill could raise it again, so the logos clip last.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                px_[Index(x, y) + 3] *= std::clamp(0.5f - shape.sdf(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
    }
    PictureServer::File Png() const {
        std::vector<uint8_t> rgba(px_.size());
        for (size_t i = 0; i < px_.size(); ++i)
            rgba[i] = static_cast<uint8_t>(std::clamp(px_[i], 0.0f, 1.0f) * 255 + 0.5f);
        return {"image/png", pe::EncodePng(w_, h_, rgba.data())};
    }

  private:
    size_t Index(int x, int y) const { return (static_cast<size_t>(y) * w_ + x) * 4; }
    // Moves the colour toward `c` and the alpha toward 1 by the same share: two layers of 0.5 give
    // alpha 0.5, then 0.75. Untouched pixels are transparent black, which a partial layer would
    // mix in; painting the gradient first prevents that.
    void Put(int x, int y, Rgb c, float a) {
        float* p = &px_[Index(x, y)];
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
        p[3] += (1 - p[3]) * a;
    }
    int w_, h_;
    std::vector<float> px_;
};

Shape Disc(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}
Shape RingAt(float cx, float cy, float r, float width) {
    const float out = r + width / 2;
    return {[=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; }, cx - out,
            cy - out, cx + out, cy + out};
}
Shape Ellipse(float cx, float cy, float a, float b) {
    return {[=](float x, float y) {
                // k is 1 on the outline, so the sign is right, but the result is a true distance
                // along the shorter axis and too small along the longer one, where the edge
                // becomes softer.
                const float k = std::hypot((x - cx) / a, (y - cy) / b);
                return (k - 1) * std::min(a, b);
            },
            cx - a, cy - b, cx + a, cy + b};
}
Shape RoundedRect(float x0, float y0, float x1, float y1, float r) {
    return {[=](float x, float y) {
                const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
                // Measures to a rectangle shrunk by r, then takes r off; r must not exceed half
                // the shorter side. For 0 to 160 with r 36, the point (0, 80) gives 36 - 36 = 0,
                // on the edge, and the corner (0, 0) gives 50.9 - 36 = 14.9, outside.
                const float qx = std::abs(x - cx) - ((x1 - x0) / 2 - r),
                            qy = std::abs(y - cy) - ((y1 - y0) / 2 - r);
                return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                       r;
            },
            x0, y0, x1, y1};
}
/// A convex polygon, corners in either turning order.
Shape Convex(std::vector<std::pair<float, float>> pts) {
    Shape shape;
    shape.x0 = shape.y0 = 1e9f;
    shape.x1 = shape.y1 = -1e9f;
    for (auto [x, y] : pts) {
        shape.x0 = std::min(shape.x0, x);
        shape.y0 = std::min(shape.y0, y);
        shape.x1 = std::max(shape.x1, x);
        shape.y1 = std::max(shape.y1, y);
    }
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % pts.size()];
        area += ax * by - bx * ay;
    }
    // The sum is twice the signed area, and its sign tells the turning order. Corners (78, 28),
    // (78, 112), (130, 112) give -4368 and are reversed; otherwise points inside would get a
    // positive distance and stay unpainted.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    shape.sdf = [pts](float x, float y) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [ax, ay] = pts[i];
            auto [bx, by] = pts[(i + 1) % pts.size()];
            const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
            // Positive outside: the interior lies left of every edge.
            d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
        }
        return d;
    };
    return shape;
}
Shape Star(float cx, float cy, float outer, float inner) {
    Sdf sdf = [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float angle = std::atan2(dy, dx) + 1.5707963f;
        const float sector = 6.2831853f / 5;
        // fmod keeps the sign of its argument, so whole sectors are added to make it positive.
        // Midway between two tips t is 0.
        const float t = std::abs(std::fmod(angle + 100 * sector, sector) / sector - 0.5f) * 2;  // 1 at a tip
        // Squaring t narrows the tips: with outer 58 and inner 25, t = 0.5 gives a radius of
        // 33.25. This is the gap along the ray from the centre, not the nearest distance.
        return std::hypot(dx, dy) - (inner + (outer - inner) * t * t);
    };
    return {std::move(sdf), cx - outer, cy - outer, cx + outer, cy + outer};
}
/// `a` without `b`.
Shape Minus(Shape a, Shape b) {
    // The result cannot reach beyond `a`, so the box copied from it still holds. max() is negative
    // where the point is inside `a` and outside `b`.
    Shape out = a;
    out.sdf = [sa = a.sdf, sb = b.sdf](float x, float y) { return std::max(sa(x, y), -sb(x, y)); };
    return out;
}

// --- the three adverts -------------------------------------------------------------

void Fish(Canvas& c, float x, float y, float s, Rgb body, Rgb fin) {
    // The fish faces right and spans x - 1.55s to x + s, with (x, y) the middle of its body. The
    // tail goes first so that the body covers its tip.
    c.Fill(Convex({{x - 0.9f * s, y}, {x - 1.55f * s, y - 0.55f * s}, {x - 1.55f * s, y + 0.55f * s}}), fin);
    c.Fill(Ellipse(x, y, s, 0.58f * s), body);
    c.Fill(
        Convex({{x - 0.1f * s, y - 0.5f * s}, {x + 0.35f * s, y - 0.5f * s}, {x - 0.25f * s, y - 0.9f * s}}),
        fin);
    c.Fill(Disc(x + 0.55f * s, y - 0.12f * s, 0.13f * s), {1, 1, 1});
    c.Fill(Disc(x + 0.58f * s, y - 0.12f * s, 0.07f * s), {0.05f, 0.05f, 0.1f});
}

PictureServer::File DeepSeaMain() {
    Canvas c(720, 360);
    c.Gradient({0.10f, 0.45f, 0.70f}, {0.02f, 0.08f, 0.20f});
    for (int i = 0; i < 4; ++i) {
        const float x = 90.0f + i * 170;
        c.Fill(Convex({{x, 0}, {x + 60, 0}, {x + 200, 360}, {x + 110, 360}}), {0.7f, 0.9f, 1.0f}, 0.07f);
    }
    // Puzzle pieces resting on the sea floor.
    c.Fill(RoundedRect(-20, 300, 740, 400, 30), {0.85f, 0.72f, 0.45f});
    const Rgb pieces[] = {{0.95f, 0.35f, 0.35f}, {0.35f, 0.8f, 0.5f}, {0.98f, 0.8f, 0.25f}};
    // The right-hand knob reaches x + 97, 2 pixels into the next piece at x + 95, which is painted
    // later and covers the overlap.
    for (int i = 0; i < 3; ++i) {
        const float x = 420.0f + i * 95, y = 255.0f + (i % 2) * 12;
        c.Fill(RoundedRect(x, y, x + 78, y + 62, 10), pieces[i]);
        c.Fill(Disc(x + 39, y - 6, 14), pieces[i]);
        c.Fill(Disc(x + 84, y + 31, 13), pieces[i]);
    }
    for (auto [x, y, r] :
         {std::tuple{80.0f, 90.0f, 16.0f}, {120, 150, 10}, {640, 70, 20}, {600, 140, 12}, {90, 230, 8}})
        c.Fill(RingAt(x, y, r, 3), {0.85f, 0.95f, 1.0f}, 0.8f);
    Fish(c, 270, 160, 90, {1.0f, 0.55f, 0.15f}, {1.0f, 0.82f, 0.35f});
    Fish(c, 560, 120, 40, {0.3f, 0.85f, 0.95f}, {0.7f, 0.95f, 1.0f});
    return c.Png();
}

PictureServer::File DeepSeaLogo() {
    Canvas c(160, 160);
    c.Gradient({0.2f, 0.85f, 0.85f}, {0.05f, 0.4f, 0.6f});
    Fish(c, 92, 82, 46, {1, 1, 1}, {0.85f, 0.97f, 1.0f});
    c.Clip(RoundedRect(0, 0, 160, 160, 36));
    return c.Png();
}

PictureServer::File StarGardenMain() {
    Canvas c(720, 360);
    c.Gradient({0.16f, 0.08f, 0.36f}, {0.45f, 0.2f, 0.5f});
    const float stars[][3] = {{60, 50, 6},   {150, 110, 4}, {230, 40, 5}, {330, 90, 3}, {420, 30, 6},
                              {480, 120, 4}, {690, 150, 4}, {30, 160, 3}, {380, 170, 3}};
    for (auto& s : stars) c.Fill(Star(s[0], s[1], s[2] * 2.2f, s[2]), {1.0f, 0.95f, 0.7f});
    c.Fill(Minus(Disc(600, 80, 50), Disc(625, 65, 45)), {1.0f, 0.92f, 0.6f});
    // Inside (negative) below the wavy line.
    auto hill = [](float base, float amp, float freq, float phase) -> Sdf {
        // Gives the vertical gap to the line, close to the true distance on slopes this gentle.
        // The values are copied because the function outlives the call to `hill`.
        return [=](float x, float y) { return base - amp * std::sin(x * freq + phase) - y; };
    };
    c.Fill(Everywhere(hill(260, 30, 0.012f, 0.5f)), {0.2f, 0.55f, 0.35f});
    c.Fill(Everywhere(hill(300, 22, 0.018f, 2.0f)), {0.15f, 0.7f, 0.4f});
    const Rgb petals[] = {{1.0f, 0.45f, 0.6f}, {1.0f, 0.85f, 0.3f}, {0.6f, 0.7f, 1.0f}};
    for (int i = 0; i < 9; ++i) {
        const float x = 50.0f + i * 78, y = 320.0f + (i % 3) * 10;
        c.Fill(Star(x, y, 16, 9), petals[i % 3]);
        c.Fill(Disc(x, y, 5), {1.0f, 0.95f, 0.8f});
    }
    return c.Png();
}

PictureServer::File StarGardenLogo() {
    Canvas c(160, 160);
    c.Gradient({0.55f, 0.35f, 0.95f}, {0.25f, 0.1f, 0.5f});
    c.Fill(Star(80, 84, 58, 25), {1.0f, 0.85f, 0.3f});
    c.Fill(Star(80, 84, 30, 13), {1.0f, 0.97f, 0.75f});
    c.Clip(RoundedRect(0, 0, 160, 160, 36));
    return c.Png();
}

PictureServer::File CoralRacersMain() {
    Canvas c(720, 360);
    c.Gradient({1.0f, 0.55f, 0.35f}, {1.0f, 0.8f, 0.55f});
    c.Fill(Disc(520, 190, 80), {1.0f, 0.95f, 0.7f});
    // Painted after the sun, whose disc reaches down to y 270, so the water from y 230 hides its
    // lower part.
    c.Fill(Everywhere([](float, float y) { return 230 - y; }), {0.05f, 0.5f, 0.6f});
    for (int i = 0; i < 4; ++i) {
        const float y = 250.0f + i * 28;
        // The box must hold the whole wave: a swing of 6 plus half the thickness, 2.5, makes 8.5,
        // within the 10 allowed.
        c.Fill({[y](float x, float py) { return std::abs(py - (y + 6 * std::sin(x * 0.05f + y))) - 2.5f; }, 0,
                y - 10, 720, y + 10},
               {0.6f, 0.9f, 0.95f}, 0.6f);
    }
    // A racing boat with a striped sail.
    c.Fill(Convex({{150, 235}, {380, 235}, {345, 275}, {180, 275}}), {0.95f, 0.95f, 1.0f});
    c.Fill(Convex({{260, 80}, {260, 225}, {360, 225}}), {1.0f, 0.35f, 0.4f});
    c.Fill(Convex({{252, 100}, {252, 225}, {180, 225}}), {1.0f, 1.0f, 1.0f});
    c.Fill(RoundedRect(254, 70, 262, 236, 3), {0.35f, 0.2f, 0.15f});
    for (float x : {60.0f, 640.0f}) c.Fill(Ellipse(x, 300, 45, 16), {1.0f, 0.45f, 0.5f});
    return c.Png();
}

PictureServer::File CoralRacersLogo() {
    Canvas c(160, 160);
    c.Gradient({1.0f, 0.5f, 0.45f}, {0.8f, 0.2f, 0.35f});
    c.Fill(Convex({{78, 28}, {78, 112}, {130, 112}}), {1, 1, 1});
    c.Fill(Convex({{72, 42}, {72, 112}, {34, 112}}), {1.0f, 0.85f, 0.8f});
    c.Fill(Convex({{28, 118}, {134, 118}, {118, 138}, {44, 138}}), {1, 1, 1});
    c.Clip(RoundedRect(0, 0, 160, 160, 36));
    return c.Png();
}

}  // namespace

NativeAdverts MakeNativeAdverts(bool domestic) {
    // The picture server matches these keys exactly, so they must agree with the advert paths
    // below. The path with the extra suffix gets a 404 if requested without taking it off.
    NativeAdverts out;
    out.files["/native/deep-sea.png"] = DeepSeaMain;
    out.files["/native/deep-sea-logo.png"] = DeepSeaLogo;
    out.files["/native/star-garden.png"] = StarGardenMain;
    out.files["/native/star-garden-logo.png"] = StarGardenLogo;
    out.files["/native/coral-racers.png"] = CoralRacersMain;
    out.files["/native/coral-racers-logo.png"] = CoralRacersLogo;
    auto say = [domestic](const char* zh, const char* en) { return std::string(domestic ? zh : en); };
    // Networks often name their pictures "*.short.webp"; the game takes that off.
    out.adverts = {
        {say("立即试玩", "Play now"), "/native/deep-sea-logo.png", "/native/deep-sea.png", ""},
        {say("免费下载", "Get it free"), "/native/star-garden-logo.png", "/native/star-garden.png.short.webp",
         ""},
        {say("马上体验", "Race now"), "/native/coral-racers-logo.png", "", "/native/coral-racers.png"},
    };
    return out;
}

// An empty path gives an empty value instead of the bare base, so an advert without `imgPath` has
// "img,;icon," in its answer. Nothing is escaped: a ';' or ',' in a caption would look like a
// separator.
std::string NativeAdAnswer(const NativeAdvert& ad, const std::string& base) {
    auto url = [&](const std::string& path) { return path.empty() ? std::string() : base + path; };
    return "clickBnText," + ad.caption + ";logo," + url(ad.logoPath) + ";img," + url(ad.imgPath) + ";icon," +
           url(ad.iconPath);
}

}  // namespace host
