// TranslateObject_enable: each time its object is activated, logs the text of
// its own text component and translates the branch under it. Translating
// twice is harmless: a text already in the display language matches no row.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class TranslateObject_enable : public Behaviour<TranslateObject_enable> {
    PE_COMPONENT(TranslateObject_enable)
  public:
    void OnEnable() override;
};

}  // namespace pe
