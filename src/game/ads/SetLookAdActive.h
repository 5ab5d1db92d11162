// SetLookAdActive: ends the flying reward advert of the game scene when it was
// not tapped. SetActive hides its own object (the flying advert button) and
// switches the interface's offer, so the next flight offers the other reward.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class SetLookAdActive : public Behaviour<SetLookAdActive> {
    PE_COMPONENT(SetLookAdActive)
  public:
    /// Hides the flying advert and flips UIManager's effectIndex (0 becomes 1, anything else 0).
    void SetActive();
};

}  // namespace pe
