// Template of text metrics: what a new text backend must provide so that the
// interface measures texts as they are drawn. Install it with
// Engine::SetFontMetrics; without one, the approximation of the game's font serves.
#pragma once
#include "engine/ui/font.h"

namespace pe::backend_template {

class TemplateFontMetrics : public FontMetrics {
  public:
    /// Must give the advance width in pixels of one code point at `pixelSize` (pixels per em), in
    /// the font the overlay pass draws with, bold or not.
    float Advance(char32_t codepoint, float pixelSize, bool bold) override { return pixelSize * 0.5f; }
    /// Must give the distance in pixels between two baselines at `pixelSize`.
    float LineHeight(float pixelSize) override { return pixelSize * 1.25f; }
};

}  // namespace pe::backend_template
