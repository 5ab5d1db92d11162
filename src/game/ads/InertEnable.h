// InertEnable: asks for an interstitial whenever its object is activated, once
// the activations of all InertEnable objects together have reached the advert
// manager's `startAdtime`. Scenes put it on panels that open often.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class InertEnable : public Behaviour<InertEnable> {
    PE_COMPONENT(InertEnable)
  public:
    /// Act 0.01 seconds after activation instead of at once (editor).
    bool isdelay = false;
    /// Activations of all InertEnable objects since start-up; never reset.
    static int intime;

    void OnEnable() override;

  private:
    void AskForInterstitial();
};

}  // namespace pe
