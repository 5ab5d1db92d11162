/*
 * Hides its object and flips the reward index that UIManager holds.
 */
#include "game/ads/SetLookAdActive.h"

#include "game/ui/UIManager.h"

namespace pe {

void SetLookAdActive::SetActive() {
    gameObject()->SetActive(false);
    UIManager& ui = *UIManager::_instance;
    ui.effectIndex = ui.effectIndex == 0 ? 1 : 0;
}

}  // namespace pe
