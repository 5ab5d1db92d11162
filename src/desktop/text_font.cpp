/*
 * Finds the font files and serves measurements and glyph bitmaps from them through SDL_ttf. A font
 * file is read into memory once, and At opens a face from those bytes for each pixel size, weight
 * and outline asked for, and keeps it. Measuring, glyph lookup and rasterising all go through At,
 * so they share the same faces. The bytes must stay in place as long as a face is open.
 */
#include "desktop/text_font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace pe::desktop {

namespace {

// Faces exist only at whole pixel sizes of at least 1: 13.4 becomes 13 and 0.2 becomes 1.
int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

/// The file of fontconfig's best match for `pattern`, when its family contains
/// `family` (fontconfig falls back to any font: take the match only when it is ours).
std::string MatchFontFile(const char* pattern, const char* family) {
    std::string found;
    if (!FcInit()) return found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* matched = nullptr;
        FcChar8* file = nullptr;
        // The family test is a case-sensitive search in the match's first family name. `file`
        // points into the match, so it is copied into `found` before the match is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(matched)).find(family) != std::string::npos)
            found = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return found;
}

}  // namespace

// A given path is returned unchecked; Open reports it when it cannot be read. An environment
// variable that is set but empty counts as unset.
std::string FindFontFile(const std::string& override) {
    if (!override.empty()) return override;
    if (const char* env = std::getenv("PRIMORDIAL_FONT"); env && *env) return env;
    return MatchFontFile("WenQuanYi Micro Hei", "WenQuanYi");
}

std::string FindDisplayFontFile() {
    if (const char* env = std::getenv("PRIMORDIAL_DISPLAY_FONT"); env && *env) return env;
    return MatchFontFile("League Spartan:style=Bold", "League Spartan");
}

std::shared_ptr<TtfFont> TtfFont::Open(const std::string& path) {
    if (path.empty()) {
        Log::Warning(
            "font: WenQuanYi Micro Hei not found (install fonts-wqy-microhei or set PRIMORDIAL_FONT); texts "
            "are not drawn");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("font: cannot read " + path + "; texts are not drawn");
        return nullptr;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Warning(std::string("font: SDL_ttf cannot start: ") + TTF_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<TtfFont> f(new TtfFont());
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Opening one face shows whether the bytes are a usable font. The 16-pixel face stays cached,
    // and HasGlyph uses it again.
    if (!f->At(16, false)) {
        Log::Warning("font: " + path + " is not a font SDL_ttf can read; texts are not drawn");
        return nullptr;
    }
    return f;
}

TtfFont::~TtfFont() {
    // After SDL_ttf has shut down its fonts may no longer be closed. The faces close here, before
    // the member data_ they read from is destroyed.
    if (TTF_WasInit())
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TtfFont::At(int px, bool bold, int outline) {
    auto key = std::make_tuple(px, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // This reads data_ in place without a copy, so data_ must not change once a face is open.
    SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failure is stored as null too, so a size that cannot be opened is not tried again.
    fonts_[key] = f;
    return f;
}

float TtfFont::Advance(char32_t cp, float size, bool bold) {
    if (cp == U'\n' || cp == U'\r') return 0;
    const int px = PixelSize(size);
    auto key = std::make_tuple(cp, px, bold);
    // The cache holds the advance at the whole pixel size, scaled to the exact size on the way
    // out. With size 13.4, px 13 and a stored 7, the result is 7 * 13.4 / 13, about 7.22.
    if (auto it = advances_.find(key); it != advances_.end()) return it->second * size / px;
    // Half the size stands in when there is no face or no metrics for the character.
    float adv = size * 0.5f;
    if (TTF_Font* f = At(px, bold)) {
        int minx, maxx, miny, maxy, a;
        if (TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &a) == 0)
            adv = static_cast<float>(a);
    }
    advances_[key] = adv;
    return adv * size / px;
}

float TtfFont::LineHeight(float size) {
    TTF_Font* f = At(PixelSize(size), false);
    // Scaled from the whole pixel size as in Advance; without a face, 1.25 times the size is used,
    // such as 25 for 20.
    return f ? static_cast<float>(TTF_FontLineSkip(f)) * size / PixelSize(size) : size * 1.25f;
}

float TtfFont::Ascent(float size) {
    TTF_Font* f = At(PixelSize(size), false);
    return f ? static_cast<float>(TTF_FontAscent(f)) : size;
}

bool TtfFont::HasGlyph(char32_t cp) {
    // Which characters a face covers does not depend on its size, so the face that Open tried will
    // do.
    TTF_Font* f = At(16, false);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

bool TtfFont::Render(char32_t cp, int px, bool bold, GlyphBitmap& out, int outline) {
    TTF_Font* f = At(px, bold, outline);
    if (!f) return false;
    // The advance comes from the face without outline, so an outline and its glyph move the pen
    // equally.
    out.advance = Advance(cp, static_cast<float>(px), bold);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // On little-endian machines this format lies in memory as R, G, B, A bytes, the order OpenGL's
    // GL_RGBA upload expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because a surface row (pitch) may be longer than its pixels, while
    // out.rgba has no gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace pe::desktop
