// MoreScript: the button that opens the host's "more" page. It shows only in a
// domestic build whose host offers the page and that is not the application build.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class MoreScript : public Behaviour<MoreScript> {
    PE_COMPONENT(MoreScript)
  public:
    void Start() override;
    /// Opens the host's "more" page.
    void clickMore();
};

}  // namespace pe
