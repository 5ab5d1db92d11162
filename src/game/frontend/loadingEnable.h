// loadingEnable: hides its own object two seconds after its first frame.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class loadingEnable : public Behaviour<loadingEnable> {
    PE_COMPONENT(loadingEnable)
  public:
    void Start() override;
    /// Hides the object.
    void dispear();
};

}  // namespace pe
