// Text measurement. Headless runs use a deterministic approximation of the
// game's font (widths by character class); the desktop backend installs
// metrics from the real font so that measured sizes match what is drawn.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace pe {

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    /// Advance width of one code point at a pixel size.
    virtual float Advance(char32_t codepoint, float pixelSize, bool bold) = 0;
    /// Distance between baselines at a pixel size.
    virtual float LineHeight(float pixelSize) = 0;
};

/// Widths by character class: CJK and full-width forms one em, Latin capitals
/// and digits 0.6 em, other Latin 0.5 em, spaces 0.3 em; bold adds 5 percent;
/// lines are 1.25 em apart.
class ApproximateFontMetrics : public FontMetrics {
  public:
    float Advance(char32_t cp, float pixelSize, bool bold) override;
    float LineHeight(float pixelSize) override { return pixelSize * 1.25f; }
};

namespace fonts {
/// The metrics in use: the running engine's (Engine::SetFontMetrics), else the approximation.
FontMetrics& Metrics();

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

/// One laid-out line: its text range in code points and its width.
struct Line {
    size_t begin = 0, end = 0;
    float width = 0;
};
/// Breaks text into lines: at '\n', and (with maxWidth > 0) before the word or
/// CJK character that would overflow.
std::vector<Line> BreakLines(const std::u32string& text, float pixelSize, bool bold, float maxWidth);
/// Size of the text's block (widest line, lines x line height).
Vec2 Measure(std::string_view utf8, float pixelSize, bool bold, float maxWidth = 0);
}  // namespace fonts

}  // namespace pe
