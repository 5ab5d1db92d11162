/*
 * Hides the button at start if any one of three manager flags rules it out, and forwards its click
 * to the bridge.
 */
#include "game/ads/MoreScript.h"

#include "game/ads/ADManager.h"

namespace pe {

void MoreScript::Start() {
    ADManager& m = *ADManager::_instance;
    if (!m.isGuoNei) gameObject()->SetActive(false);
    if (!m.hasMore) gameObject()->SetActive(false);
    if (m.isApplication) gameObject()->SetActive(false);
}

void MoreScript::clickMore() {
    ADManager::_instance->more();
}

}  // namespace pe
