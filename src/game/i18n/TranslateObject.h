// TranslateObject: on its first frame, translates the interface branch under
// its own object into the display language.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class TranslateObject : public Behaviour<TranslateObject> {
    PE_COMPONENT(TranslateObject)
  public:
    void Start() override;
};

}  // namespace pe
