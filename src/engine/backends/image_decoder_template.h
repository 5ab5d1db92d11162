// Template of a picture decoder: what a new platform must provide to turn
// picture files (PNG, JPEG, WebP) into pixels. Install it with
// Engine::SetImageDecoder.
#pragma once
#include "engine/core/backends.h"

namespace pe::backend_template {

/// Must fill `width` and `height` (pixels, above 0) and `rgba` (width * height * 4 bytes, rows
/// from the top, straight alpha) and return true, or return false when the bytes are no picture
/// it reads. Must be safe to call from a worker thread (downloaded pictures decode there).
inline ImageDecoder TemplateImageDecoder() {
    return [](const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba) {
        return false;
    };
}

}  // namespace pe::backend_template
