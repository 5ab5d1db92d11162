// YszcScripte: the button that opens the host's "yszc" page (the privacy
// policy); it shows only in domestic builds.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class YszcScripte : public Behaviour<YszcScripte> {
    PE_COMPONENT(YszcScripte)
  public:
    void Start() override;
    /// Opens the host's "yszc" page.
    void clickMore();
};

}  // namespace pe
