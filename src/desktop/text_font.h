// The game's font through SDL2_ttf: WenQuanYi Micro Hei (Chinese and Latin),
// found through fontconfig unless a path is given (or PRIMORDIAL_FONT is set).
// Glyphs are rasterised at the pixel size they are drawn at, so text stays
// crisp at every window size. The same font answers the engine's text
// measurements once installed.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font.h"

typedef struct _TTF_Font TTF_Font;

namespace pe::desktop {

/// The font file to use: `override`, else $PRIMORDIAL_FONT, else fontconfig's
/// WenQuanYi Micro Hei; empty when none is found.
std::string FindFontFile(const std::string& override = "");
/// The display face for titles and numbers: $PRIMORDIAL_DISPLAY_FONT, else
/// fontconfig's League Spartan Bold (Debian's fonts-league-spartan); empty when none is found.
std::string FindDisplayFontFile();

struct GlyphBitmap {
    int width = 0, height = 0;  ///< Bitmap size (height is the font's line height).
    std::vector<uint8_t> rgba;  ///< White with coverage in alpha, rows from the top.
    float advance = 0;
};

class TtfFont : public FontMetrics {
  public:
    /// Loads the font file into memory; nullptr with one log line on failure.
    static std::shared_ptr<TtfFont> Open(const std::string& path);
    ~TtfFont() override;

    float Advance(char32_t cp, float pixelSize, bool bold) override;
    float LineHeight(float pixelSize) override;
    /// Distance from a line's top to its baseline.
    float Ascent(float pixelSize);
    /// Rasterises one glyph (white, coverage in alpha); with `outline` pixels the
    /// glyph's outline instead, `outline` pixels larger on every side.
    bool Render(char32_t cp, int pixelSize, bool bold, GlyphBitmap& out, int outline = 0);
    /// True when the face has a glyph of its own for `cp`.
    bool HasGlyph(char32_t cp);

  private:
    TtfFont() = default;
    TTF_Font* At(int pixelSize, bool bold, int outline = 0);
    std::vector<uint8_t> data_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    std::map<std::tuple<char32_t, int, bool>, float> advances_;
};

}  // namespace pe::desktop
