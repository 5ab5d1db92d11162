// ExpPointFly: one experience orb flying from the place of an eat to the
// experience bar ("ExpBg"); its arrival refreshes the bar.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class ExpPointFly : public Behaviour<ExpPointFly> {
    PE_COMPONENT(ExpPointFly)
  public:
    /// The experience bar's object, found by name when the component is created.
    Ref<Object> endPos;

    void Awake() override;
    /// Starts the flight towards where the bar is now.
    void Fly();
};

}  // namespace pe
