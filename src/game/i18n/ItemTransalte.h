// ItemTransalte: replaces one object's text and picture with the values set
// in the scene, when the display language is not the authoring language.
#pragma once
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/texture.h"

namespace pe {

class ItemTransalte : public Behaviour<ItemTransalte> {
    PE_COMPONENT(ItemTransalte)
  public:
    /// The replacement text (scene).
    std::string transstr;
    /// The replacement picture (scene).
    SpritePtr trancsprite;

    void Start() override;
};

}  // namespace pe
