// A PNG encoder for RGBA pictures: filtered scanlines in stored (uncompressed)
// deflate blocks, simple and exact. Used for picture files written by our
// tools and for pictures served to the game (the desktop host's adverts).
#pragma once
#include <cstdint>
#include <vector>

namespace pe {

/// The PNG bytes of a width x height RGBA picture (rows from the top).
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba);

}  // namespace pe
