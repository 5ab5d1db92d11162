/*
 * Start sets the visibility of its object and of loading from ADManager's isGuoNei flag; the
 * static hasshow is shared by all instances, so one showing of loading counts for all.
 */
#include "game/i18n/guoneishow.h"

#include "game/ads/ADManager.h"

namespace pe {

void guoneishow::Start() {
    if (ADManager::_instance->isGuoNei) {
        gameObject()->SetActive(true);
        if (Object* l = loading.TryGet(); l && !hasshow) {
            hasshow = true;
            l->SetActive(true);
        }
    } else {
        gameObject()->SetActive(false);
        if (Object* l = loading.TryGet()) l->SetActive(false);
    }
}

}  // namespace pe
