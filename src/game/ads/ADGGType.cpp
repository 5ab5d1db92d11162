/*
 * Checks the advert mode only when the delayed call fires, not at activation.
 */
#include "game/ads/ADGGType.h"

#include "game/ads/ADManager.h"

namespace pe {

void ADGGType::OnEnable() {
    Invoke("HideWithoutAdverts", 0.01f, [this] {
        if (ADManager::_instance->ggtype == 0) gameObject()->SetActive(false);
    });
}

}  // namespace pe
