// newad: a button target that asks for an interstitial.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class newad : public Behaviour<newad> {
    PE_COMPONENT(newad)
  public:
    /// Asks the advert manager for an interstitial (one second later, through its gate).
    void newAd();
};

}  // namespace pe
