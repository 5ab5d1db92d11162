// Pictures of a resource folder as sprites: every PNG, JPEG or WebP file
// directly inside the folder (across the resource roots, first root first),
// decoded by the installed picture decoder and named after its file.
#pragma once
#include <string_view>
#include <vector>

#include "engine/ui/texture.h"

namespace pe {

/// Every picture of `folder` ("chinese/Textures"), sorted by name within a root.
/// A file that cannot be decoded is skipped with one log line; a missing
/// folder (or no decoder) gives an empty list with one log line.
std::vector<SpritePtr> LoadAllSprites(std::string_view folder);

}  // namespace pe
