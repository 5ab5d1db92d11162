// Templates of the game scene's creatures and effects: the 19 player creatures
// (one per level), the enemy creatures under the names the experience table
// knows, the gain label, bubble, death effect and level-up particle.
//
// Sizes: each creature's skin is scaled so that, once the root takes the scale
// the game gives its species (player by level, enemy by species), a creature
// of rank r on its map is about CellSize(r) or SeaSize(r) long: prey is
// smaller, equals the same and larger creatures bigger than the player.
#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace pe::content {

/// World length of the creature of rank r (0 = smallest) on the cell map.
float CellSize(int rank);
/// World length of the creature of rank r on the sea map.
float SeaSize(int rank);
/// Intended world length of an enemy species (0 to 22) once scaled in play.
float EnemyWorldSize(int species);
/// Intended world length of the player's creature at a level (0 to 18).
float PlayerWorldSize(int level);
/// Template name of an enemy species (0 to 22).
const char* EnemyTemplateName(int species);

/// Builds the 19 player templates (entry L for level L), each with its
/// controller carrying the skins and health bar; the scene sets the
/// controller's gain label, bubble and death effect templates.
std::vector<Object*> BuildPlayerTemplates();
/// Builds the 23 enemy templates (entry n for species n) and the second pellet
/// template "YingYangEnemy_1", which the table does not use.
std::vector<Object*> BuildEnemyTemplates();

/// The rising gain label: an interface element under "ExpParent".
Object* BuildGainLabelTemplate();
/// A cluster of bubbles where a pellet was swallowed.
Object* BuildBubbleTemplate();
/// The burst of a killed enemy (shown 10 units below the kill; its look is raised to match).
Object* BuildDeathEffectTemplate();
/// Glowing sparks circling their anchor (LevelUpParticle).
Object* BuildLevelUpParticleTemplate();
/// The burst of light and sparks where an evolved creature appears (a scene
/// object, inactive until the camera's juice shows it).
Object* BuildEvolveBurst();

}  // namespace pe::content
