/*
 * Stores an image as rows of four-byte RGBA pixels and converts between those bytes and float
 * colours. Reads outside the image give a clear colour and writes there are ignored.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace pe {

namespace {
// Clamps before scaling so out-of-range colours cannot wrap, then rounds: 0.5 becomes 127.5 and is
// stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Negative sizes become 0, leaving no pixels.
void Texture::Resize(int w, int h, Color fill) {
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.resize(static_cast<size_t>(width) * height * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(px, px + 4, pixels.begin() + i);
    ++version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

}  // namespace pe
