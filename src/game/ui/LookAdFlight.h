// LookAdFlight: the flight of the flying advert button. Each time its object is
// shown it enters at the right edge of its parent, drifts across to the left
// edge on a gentle wave while it turns slowly, and at the end of the flight, if
// it was not tapped, hands over to SetLookAdActive on the same object.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class LookAdFlight : public Behaviour<LookAdFlight> {
    PE_COMPONENT(LookAdFlight)
  public:
    /// Seconds from the right edge to the left one.
    float flightSeconds = 9;
    /// Height of the flight below the top of the parent, canvas units.
    float height = 330;
    /// Amplitude of the wave, canvas units.
    float wave = 70;
    /// Seconds into the current flight.
    float elapsed = 0;

    void OnEnable() override;
    void Update() override;

  private:
    void Place();
};

}  // namespace pe
