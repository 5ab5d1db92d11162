/*
 * Start queues dispear through Invoke, which deactivates the owning object once the delay ends.
 */
#include "game/frontend/loadingEnable.h"

namespace pe {

void loadingEnable::Start() {
    Invoke("dispear", 2.0f, [this] { dispear(); });
}

void loadingEnable::dispear() {
    gameObject()->SetActive(false);
}

}  // namespace pe
