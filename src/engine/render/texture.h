// CPU-side textures: RGBA8 pixels, rows bottom to top (as OpenGL reads them).
// Backends upload a texture once per version.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace pe {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes, RGBA, first row at the bottom.
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    /// Increased whenever the pixels change, so a backend re-uploads them.
    uint64_t version = 1;

    Texture() = default;
    Texture(int w, int h, Color fill = Color::white()) { Resize(w, h, fill); }
    /// Resizes and fills every pixel.
    void Resize(int w, int h, Color fill = Color::white());
    /// The pixel at (x, y), y from the bottom; out-of-range reads give clear.
    Color GetPixel(int x, int y) const;
    /// Sets one pixel (out-of-range writes are ignored). Call Apply() when done.
    void SetPixel(int x, int y, const Color& c);
    /// Marks the pixels changed.
    void Apply() { ++version; }
    bool empty() const { return width <= 0 || height <= 0; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace pe
