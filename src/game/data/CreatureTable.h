// CreatureTable: the one table of the game's creatures. Each player level
// (0 to 18) has its creature's scale, its enemy twin (the same creature as an
// enemy species, at the same size), its "LV.n" rank on its map and the levels
// at which the twin is still larger than the player. The enemy-only species
// (pellets, shrimps, the advert squid and pufferfish) and the size-tag rule
// complete it. The player spawner, the enemy population, the enemy tags and
// the creature templates all read it.
#pragma once
#include <array>
#include <string>

#include "game/data/EnemySpecies.h"

namespace pe {

/// Scene tags of an enemy's size next to the player, read by the contact logic.
inline constexpr const char* kTagEnemyLittle = "Enemy_Little";
inline constexpr const char* kTagEnemyEqual = "Enemy_Equal";
inline constexpr const char* kTagEnemyLarger = "Enemy_Larger";
inline constexpr const char* kTagEnemyAD = "Enemy_AD";

/// What an enemy is next to the player at a level.
enum class SizeTag : int {
    None = -1,   ///< No tag: the copy keeps its template's tag.
    Little = 0,  ///< Prey: eaten on contact.
    Equal = 1,   ///< An equal: both bounce.
    Larger = 2,  ///< Hurts the player.
    AD = 3,      ///< Pauses the game for an advert offer.
};

/// The size tag and label of one species at one saved level.
struct EnemyTagRule {
    SizeTag tag = SizeTag::None;  ///< The tag to set.
    const char* label = nullptr;  ///< "LV.n", or nullptr to keep the template's label.
};

class CreatureTable {
  public:
    /// Number of player levels (0 to 18).
    static constexpr int kLevels = 19;
    /// Number of enemy species (0 to 22).
    static constexpr int kEnemySpecies = 23;
    /// The pufferfish's scale at saved levels 9 to 18 (the enemy population's default).
    static constexpr std::array<float, 10> kPufferScale{1, 1, 1.5f, 2, 2.5f, 3, 3, 3, 3, 3.5f};

    /// True for a player level of the table.
    static bool IsLevel(int level) { return level >= 0 && level < kLevels; }
    /// The enemy species that is the player's creature of a level (raises the index error outside 0..18).
    static EnemySpecies TwinOf(int level);
    /// The level whose creature an enemy species is, or -1 for the enemy-only species.
    static int LevelOf(EnemySpecies species);
    /// The player creature's rank label at a level ("LV.1" to "LV.10"); "LV.1" outside the table.
    static std::string LevelLabel(int level);
    /// The uniform scale of the player creature at a level (1 outside the table).
    static float PlayerScale(int level);
    /// The uniform scale of an enemy species at a saved level; `pufferScale` sizes the pufferfish
    /// for levels 9 to 18 (the index error outside them). Unknown species give 1.
    static float EnemyScale(int species, int level, const std::array<float, 10>& pufferScale);
    /// The size tag and label of an enemy species at a saved level.
    static EnemyTagRule TagRule(int species, int level);
    /// The scene tag of a size tag, or nullptr for SizeTag::None.
    static const char* TagName(SizeTag tag);
};

}  // namespace pe
