// Writes the interface pictures that carry words, in English and in Chinese:
//   wordart OUTDIR
// English pictures go to OUTDIR/Textures, their Chinese versions (same names)
// to OUTDIR/chinese/UI 2.0/2.0, where the language manager finds them. The
// words are set in the game's font (WenQuanYi Micro Hei) and painted as gold
// lettering with a dark rim and a soft shadow.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/models/picture.h"
#include "desktop/text_font.h"
#include "engine/ui/font.h"

namespace {

struct Word {
    const char* name;     ///< Picture (and sprite) name.
    const char* english;  ///< The words of the English picture.
    const char* chinese;  ///< The words of the Chinese picture.
};

// Every interface picture with words in it.
const Word kWords[] = {
    {"title", "Primordial", "吞噬进化"},
};

constexpr int kPad = 28;
constexpr float kRim = 9;

/// The words' coverage (0..1), `px` pixels high, with room round them for the rim and shadow.
std::vector<float> Coverage(pe::desktop::TtfFont& font, const std::string& utf8, int px, int& w, int& h) {
    const std::u32string text = pe::fonts::DecodeUtf8(utf8);
    std::vector<pe::desktop::GlyphBitmap> glyphs;
    float width = 0;
    int height = 0;
    for (char32_t cp : text) {
        pe::desktop::GlyphBitmap g;
        if (!font.Render(cp, px, true, g)) g.advance = px * 0.5f;
        width += g.advance;
        height = std::max(height, g.height);
        glyphs.push_back(std::move(g));
    }
    w = static_cast<int>(std::ceil(width)) + 2 * kPad;
    h = height + 2 * kPad;
    std::vector<float> c(static_cast<size_t>(w) * h, 0.0f);
    float x = kPad;
    for (const auto& g : glyphs) {
        const int gx = static_cast<int>(std::lround(x));
        for (int y = 0; y < g.height; ++y)
            for (int i = 0; i < g.width; ++i) {
                const int tx = gx + i, ty = kPad + y;
                if (tx < 0 || tx >= w || ty >= h) continue;
                float& v = c[static_cast<size_t>(ty) * w + tx];
                v = std::max(v, g.rgba[(static_cast<size_t>(y) * g.width + i) * 4 + 3] / 255.0f);
            }
        x += g.advance;
    }
    return c;
}

/// The coverage grown by `r` pixels (round brush).
std::vector<float> Dilate(const std::vector<float>& c, int w, int h, float r) {
    std::vector<std::pair<int, int>> brush;
    const int ri = static_cast<int>(std::ceil(r));
    for (int dy = -ri; dy <= ri; ++dy)
        for (int dx = -ri; dx <= ri; ++dx)
            if (dx * dx + dy * dy <= r * r) brush.emplace_back(dx, dy);
    std::vector<float> out(c.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (auto [dx, dy] : brush) {
                const int sx = x + dx, sy = y + dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, c[static_cast<size_t>(sy) * w + sx]);
                if (best >= 1) break;
            }
            out[static_cast<size_t>(y) * w + x] = best;
        }
    return out;
}

struct Rgba {
    float r, g, b, a;
};

Rgba Over(Rgba dst, Rgba src) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

pe::content::Image Paint(pe::desktop::TtfFont& font, const std::string& words, int px) {
    int w = 0, h = 0;
    const std::vector<float> fill = Coverage(font, words, px, w, h);
    const std::vector<float> rim = Dilate(fill, w, h, kRim);
    const std::vector<float> shadow = Dilate(rim, w, h, 4);
    pe::content::Image img(w, h);
    // The letters' top and bottom rows, for the gradient.
    int top = h, bottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (fill[static_cast<size_t>(y) * w + x] > 0.5f)
                top = std::min(top, y), bottom = std::max(bottom, y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            Rgba c{0, 0, 0, 0};
            const int sx = x - 5, sy = y - 8;  // the shadow falls down and left of the light
            if (sx >= 0 && sy >= 0)
                c = Over(c, {0.0f, 0.02f, 0.06f, 0.45f * shadow[static_cast<size_t>(sy) * w + sx]});
            c = Over(c, {0.22f, 0.09f, 0.02f, rim[i]});
            const float v =
                bottom > top ? std::clamp(static_cast<float>(y - top) / (bottom - top), 0.0f, 1.0f) : 0;
            const float shine = v < 0.45f ? 0.25f * (1 - v / 0.45f) : 0;
            c = Over(c, {std::min(1.0f, 1.0f + shine), std::min(1.0f, 0.93f - 0.33f * v + shine),
                         std::min(1.0f, 0.55f - 0.42f * v + shine), fill[i]});
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
        }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wordart OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    auto font = pe::desktop::TtfFont::Open(pe::desktop::FindFontFile());
    if (!font) {
        std::fprintf(stderr, "wordart: the game's font (WenQuanYi Micro Hei) was not found\n");
        return 1;
    }
    const std::filesystem::path english = out / "Textures", chinese = out / "chinese" / "UI 2.0" / "2.0";
    std::error_code ec;
    std::filesystem::create_directories(english, ec);
    // Every folder the language manager reads exists, even those with nothing in them yet.
    for (const char* folder :
         {"chinese/Textures", "chinese/Textures/LevelIcon", "chinese/UI 2.0", "chinese/UI 2.0/2.0"})
        std::filesystem::create_directories(out / folder, ec);
    for (const Word& w : kWords) {
        const std::pair<std::filesystem::path, const char*> pictures[] = {{english, w.english},
                                                                          {chinese, w.chinese}};
        for (const auto& [dir, words] : pictures) {
            const pe::content::Image img = Paint(*font, words, 200);
            const std::string path = (dir / (std::string(w.name) + ".png")).string();
            if (!pe::content::WritePng(path, img)) return 1;
            std::printf("wordart: %s (%dx%d)\n", path.c_str(), img.width, img.height);
        }
    }
    return 0;
}
