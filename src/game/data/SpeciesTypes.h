// SpeciesTypes: the two creature template tables of the game scene: the
// creature the player is at each level, and the creature of each enemy species.
// The templates belong to the scene; the tables only refer to them.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/data/Species.h"

namespace pe {

class SpeciesTypes : public pe::Behaviour<SpeciesTypes> {
    PE_COMPONENT(SpeciesTypes)
  public:
    /// The component of the current scene, set when it is created.
    static inline pe::Ref<SpeciesTypes> _instance;

    /// Entry n: template of the enemy species whose EnemySpecies value is n.
    std::vector<pe::Ref<pe::Object>> speciesTypes_Enemy;
    /// Entry L: template of the creature the player is at level L.
    std::vector<pe::Ref<pe::Object>> speciesTypes_Player;

    void Awake() override;
    /// Player template of a level; IndexOutOfRangeError outside the table.
    pe::Ref<pe::Object> GetTemplateByPlayerType(Species type) const;
    /// Enemy template of a species number; IndexOutOfRangeError outside the table.
    pe::Ref<pe::Object> GetTemplateByEnemyType(Species type) const;
};

}  // namespace pe
