// guoneishow: shows its object in domestic builds only, and once per run a
// further object (`loading`, such as the health notice of the loading scene).
#pragma once
#include "engine/core/engine.h"

namespace pe {

class guoneishow : public Behaviour<guoneishow> {
    PE_COMPONENT(guoneishow)
  public:
    /// Shown once per run in domestic builds (scene; may be absent).
    Ref<Object> loading;
    /// `loading` has been shown in this run.
    inline static bool hasshow = false;

    void Start() override;
};

}  // namespace pe
