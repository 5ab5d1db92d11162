// The two maps of the game scene, each a bounded arena around the spawn point
// on the swimming plane: the cell world (levels 0 to 8), a soft agar floor
// with plasma blobs inside a membrane, and the sea floor (levels 9 to 18),
// sand with rocks, coral and kelp inside a ring of cliffs. Walls are tagged
// "Wall" and carry solid box colliders.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/texture.h"

namespace pe::content {

/// Centre of both arenas (the player's spawn point, on the ground plan).
inline constexpr float kArenaCentreX = 295.0f;
inline constexpr float kArenaCentreZ = 275.0f;
/// Half the side of the walled square (world units).
inline constexpr float kArenaHalfSize = 130.0f;
/// Height of the floor surface below the swimming plane.
inline constexpr float kFloorY = 73.4f;

/// Builds the cell world under a new object named "map_1" and returns it.
Object* BuildCellWorld();
/// Builds the sea floor under a new object named "map_2" and returns it.
Object* BuildSeaFloor();

/// A seamless tile of a map's floor, as the build writes it into the
/// resources (tools/floors) and the game draws it.
struct FloorTile {
    const char* name;
    int size;                         ///< Pixels a side.
    Vec4 (*paint)(float u, float v);  ///< The colour at (u, v), both 0 to 1.
};
/// Every floor tile of the two maps.
const std::vector<FloorTile>& FloorTiles();
/// Where the build's picture of a tile lies among the resources.
std::string FloorTilePath(const FloorTile& tile);
/// The tile of that name, made when first drawn: the build's picture when the
/// resources have one of its size that decodes, else painted; nullptr for a
/// name that is no tile.
TexturePtr FloorTileTexture(std::string_view name);

}  // namespace pe::content
