// The creatures of the game as procedural skinned models: the player's 19 species
// (levels 0 to 18) and the 23 enemy species (0 to 22). Every model faces +z,
// is about one unit long, sits centred on the origin and has a spine of bones
// from the head (bone 0, "spine0") towards the tail; some have extra bones for
// wings, legs, claws or tentacles, children of a spine bone.
#pragma once
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/skeleton.h"

namespace pe::content {

/// Number of player levels and of enemy species.
inline constexpr int kPlayerLevels = 19;
inline constexpr int kEnemySpecies = 23;

/// A creature ready for a skinned renderer.
struct CreatureModel {
    MeshPtr mesh;
    /// The same creature cut coarser (made when first drawn), with the same
    /// bones and placement: for when it covers few pixels.
    MeshPtr farMesh;
    Skeleton skeleton;
    int spineBones = 0;   ///< Bones 0 .. spineBones-1 form the spine, head first.
    Vec3 tint{1};         ///< Main body colour (effects, labels, pictures).
    Vec3 accent{1};       ///< Secondary colour (fin edges, rims).
    float length = 1.0f;  ///< Extent along z in model units.
    std::string name;     ///< Model name, e.g. "player_03" or "enemy_12_sardine".
};

/// The player's creature of a level (0 to 18); levels outside give level 0's.
CreatureModel BuildPlayerModel(int level);
/// The creature of an enemy species (0 to 22); others give species 0's.
CreatureModel BuildEnemyModel(int enemySpecies);
/// English name of an enemy species (for logs and tools).
const char* EnemySpeciesName(int enemySpecies);
/// English name of the player's species at a level.
const char* PlayerSpeciesName(int level);

}  // namespace pe::content
