// PaoPao: makes an interface element rise like a bubble and start over from
// where it began once it is 600 units up.
#pragma once
#include "engine/core/engine.h"

namespace pe {

class PaoPao : public Behaviour<PaoPao> {
    PE_COMPONENT(PaoPao)
  public:
    /// Wait 3 seconds before rising.
    bool isDelay = false;
    /// The element's local position on its first frame.
    Vec3 startPos{0};
    /// Units per second, drawn on the first frame.
    float speed = 0;
    /// Rising.
    bool isCanMove = false;

    void Start() override;
    void Update() override;
    void OpenMove();
};

}  // namespace pe
