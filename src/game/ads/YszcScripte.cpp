/*
 * Hides the button at start outside domestic builds and forwards its click.
 */
#include "game/ads/YszcScripte.h"

#include "game/ads/ADManager.h"

namespace pe {

void YszcScripte::Start() {
    if (!ADManager::_instance->isGuoNei) gameObject()->SetActive(false);
}

void YszcScripte::clickMore() {
    ADManager::_instance->yizc();
}

}  // namespace pe
