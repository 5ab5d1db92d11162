// Pictures of creatures drawn by a small CPU rasteriser (z-buffer, smooth
// normals, one key light, fill and rim light, 3x3 supersampling): the species
// pictures of the interface (bright for unlocked, grey for locked) and the
// contact sheets used to look at the models.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/models/creatures.h"

namespace pe::content {

/// An 8-bit RGBA image, rows top to bottom; transparent where nothing was drawn.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// Settings of one view of a model.
struct ViewSettings {
    Vec3 toCamera{-1.0f, 0.75f, 0.4f};  ///< Direction from the model to the camera.
    bool grey = false;                  ///< Locked look: desaturated and darkened.
    float margin = 0.08f;               ///< Empty border as a fraction of the size.
};

/// Draws the model posed in its bind pose into a width x height image.
Image RenderCreatureView(const CreatureModel& model, int width, int height, const ViewSettings& view);
/// The interface's species picture: a square three-quarter view facing right.
Image RenderCreaturePicture(const CreatureModel& model, int size, bool grey);
/// The grey (locked) version of a bright picture, as RenderCreaturePicture(..., true) draws it.
Image GreyPicture(const Image& bright);

/// Copies src onto dst at (x, y) with alpha blending.
void Blit(Image& dst, const Image& src, int x, int y);
/// Writes the image as a PNG file; false (and a log line) when it cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace pe::content
