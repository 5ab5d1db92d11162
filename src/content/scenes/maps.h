// The two maps of the game scene, each a bounded arena around the spawn point
// on the swimming plane: the cell world (levels 0 to 8), a soft agar floor
// with plasma blobs inside a membrane, and the sea floor (levels 9 to 18),
// sand with rocks, coral and kelp inside a ring of cliffs. Walls are tagged
// "Wall" and carry solid box colliders.
#pragma once
#include "engine/core/object.h"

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

}  // namespace pe::content
