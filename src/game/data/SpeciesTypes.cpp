/*
 * Publishes the scene's component through _instance and finds templates by using the Species value
 * as a table index; pe::At rejects an index outside the table.
 */
#include "game/data/SpeciesTypes.h"

#include "engine/core/errors.h"

namespace pe {

void SpeciesTypes::Awake() {
    _instance = this;
}

pe::Ref<pe::Object> SpeciesTypes::GetTemplateByPlayerType(Species type) const {
    return pe::At(speciesTypes_Player, static_cast<int>(type));
}

pe::Ref<pe::Object> SpeciesTypes::GetTemplateByEnemyType(Species type) const {
    return pe::At(speciesTypes_Enemy, static_cast<int>(type));
}

}  // namespace pe
