/*
 * Passes a button press to the advert manager as an interstitial request.
 */
#include "game/ads/newad.h"

#include "game/ads/ADManager.h"

namespace pe {

void newad::newAd() {
    ADManager::_instance->showInsert();
}

}  // namespace pe
