// ADGGType: hides its scene object, 0.01 seconds after activation, when the
// game runs without adverts (advert mode 0). Scenes put it on advert controls.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class ADGGType : public Behaviour<ADGGType> {
    PE_COMPONENT(ADGGType)
  public:
    void OnEnable() override;
};

}  // namespace pe
