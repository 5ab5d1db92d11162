// EnemyPool: keeps the enemy creatures of the current level alive around the
// player. One pool of copies per enemy species of the level, a first batch in a
// disc around the player, a refill in a ring every 0.05 s up to each species'
// quota, and take-back of enemies left behind or eaten. Rebuilt whole by
// RealeseAllSpace + EnemyTypeDeal at every restart, revival and evolution.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "game/data/CreatureTable.h"
#include "game/data/EnemyTypeData.h"

namespace pe {

/// Per-level placement distances (world units).
struct EnemyDistances {
    int inside = 10;   ///< First-batch disc radius; inner radius of the refill ring.
    int outside = 15;  ///< Outer radius of the refill ring; take-back distance.
    float limit = 3;   ///< Smallest first-batch distance.
};

class EnemyPool : public Behaviour<EnemyPool> {
    PE_COMPONENT(EnemyPool)
  public:
    /// The manager of the scene; set when the component is created.
    inline static Ref<EnemyPool> instance;

    /// Radius around the player of the first placement, and the nearest a refill places (world units).
    int distanceWithPlayer_Inside = 10;
    /// Radius of refills; enemies farther than this are taken back (world units).
    int distanceWithPlayer_Outside = 15;
    /// The nearest a first placement puts an enemy to the player (world units).
    float limitDiatance = 5;
    /// Every enemy placed and not yet taken back, in placement order.
    std::vector<Ref<Object>> enemyList;
    /// Key: position of the entry in the level's "enemyDataArr".
    std::map<int, EnemyTypeData> enemyType;
    /// The player's world position at the most recent placement.
    Vec3 playerPos{0};
    /// Quadrant counter shared by all placements; never reset by a rebuild.
    int createAreaIndex = 0;
    /// Cursor over enemyType for the next refill; never reset by a rebuild.
    int enemyTypeIndex = 0;
    /// World height of every enemy.
    float enemyPosY = 76.19362f;
    /// Pufferfish scale for saved levels 9 to 18.
    std::array<float, 10> heTunScale = CreatureTable::kPufferScale;
    /// Squid scale table; kept for the designers, not applied (the squid keeps 1).
    std::array<float, 9> youYuScale{0.7f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 5};

    void Awake() override;
    void Start() override;

    /// Builds the population of the saved level and starts (another) refill.
    void EnemyTypeDeal();
    /// A copy of the template from the instance pool under this manager.
    Object* GetEnemy(Object* tmpl, const Vec3& pos, const Quat& rotation);
    /// Deactivates and returns a copy to the instance pool.
    void ReleaseEnemy(Object* enemy);
    /// Copies (in use or idle) in the template's pool.
    int GetPoolLength(Object* tmpl);
    /// Copies of the template handed out.
    int GetUsedPoolLength(Object* tmpl);
    /// Takes back every enemy farther than distanceWithPlayer_Outside from the player.
    void JudgeIsOutRange();
    /// Takes back an eaten enemy.
    void JudgeIsDie(Object* enemy);
    /// Throws the whole population away (pools forgotten, copies destroyed).
    void RealeseAllSpace();

    // Internal steps, public for the tests that pin them down.
    /// Sets the three distances from the saved level.
    void SureInside_OutSide();
    /// Warms a pool of `initNum` copies of a species and places half of them around the player.
    void CreateAllEnemy(int enemySpecies, int initNum);
    /// Warms the instance pool with `size` idle copies of the template under this manager.
    void CreateEnemyPool(Object* tmpl, int size);
    /// Places one enemy of the species within `circleRadius` of the player.
    void DistributeEnemy_In(float circleRadius, int enemySpecies);
    /// The refill: places one enemy of the next entry beyond the inside distance, while under its quota.
    void DistributeEnemy_Out();
    /// The scale of an enemy species at the saved level (the creature table's).
    float GetSpeciesScale(int type);

    // Rules as pure functions.
    /// The placement distances of a saved level.
    static EnemyDistances DistancesForLevel(int level);
    /// The planar (x, z) point of one quadrant placement. `counter` has already
    /// been advanced for this attempt (1..4 pick the quadrants +x+z, +x-z, -x-z,
    /// -x+z; 4 and any other value set it back to 0). `u` is the disc point
    /// scaled by the radius; nothing when it is shorter than `minDistance`.
    static std::optional<Vec2> QuadrantPoint(int& counter, const Vec3& centre, const Vec2& u,
                                             float minDistance);

  private:
    /// One quadrant placement with radius R and minimum M.
    void PlaceEnemy(int species, float R, float M);
};

}  // namespace pe
